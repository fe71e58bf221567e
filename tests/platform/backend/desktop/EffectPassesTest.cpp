// An image effect's file declares the reduced passes it runs before its full-size one; a
// malformed declaration is refused with its line, and the effect is then skipped.

#include "platform/backend/desktop/GlShaders.hpp"
#include "platform/core/Paths.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using platform::gl::EffectPass;
using platform::gl::effectPasses;

TEST(EffectPasses, are_read_in_order_with_their_divisors) {
    // STALE must be gone afterwards: the call replaces what the vector held instead of adding to
    // it, or the size below would be 4.
    std::vector<EffectPass> passes{{"STALE", 2}};
    std::string error;
    // The source mixes in what the parser has to accept: leading spaces, a double space, a tab
    // between words, a CRLF line end and shader code between the declarations.
    ASSERT_TRUE(
        effectPasses("// a glow\n#pragma pass BRIGHT 4\nuniform float _Threshold;\n  #pragma  pass\tBLUR_X 4\r\n"
                     "#pragma pass Half_2 2\nvoid main() {}\n",
                     passes, error))
        << error;
    ASSERT_EQ(passes.size(), 3u);
    EXPECT_EQ(passes[0].name, "BRIGHT");
    EXPECT_EQ(passes[0].divisor, 4);
    EXPECT_EQ(passes[1].name, "BLUR_X");
    EXPECT_EQ(passes[1].divisor, 4);
    EXPECT_EQ(passes[2].name, "Half_2");
    EXPECT_EQ(passes[2].divisor, 2);

    // A file without declarations is one full-size pass; other pragmas are the compiler's.
    ASSERT_TRUE(effectPasses("#pragma optimize(on)\nvoid main() {}", passes, error));
    // passes still held three entries from the call above, so this also shows that it is cleared
    // when nothing is declared.
    EXPECT_TRUE(passes.empty());
}

TEST(EffectPasses, a_malformed_declaration_names_its_line) {
    struct Case {
        const char* source;
        const char* error;
    };
    for (const Case c : {
             Case{"#pragma pass BRIGHT", "line 1: expected"},
             Case{"\n#pragma pass BRIGHT 0", "line 2: expected"},
             Case{"#pragma pass BRIGHT 17", "DIVISOR from 1 to 16"},
             Case{"#pragma pass BRIGHT 4x", "line 1: expected"},
             Case{"#pragma pass BRIGHT -4", "line 1: expected"},
             Case{"#pragma pass 2D 4", "line 1: expected"},
             Case{"#pragma pass BRIGHT 4 extra", "line 1: expected"},
             Case{"#pragma pass A 2\n#pragma pass A 4", "line 2: the pass A is declared twice"},
             Case{"#pragma pass A 2\n#pragma pass B 2\n#pragma pass C 2\n#pragma pass D 2\n#pragma pass E 2\n"
                  "#pragma pass F 2\n#pragma pass G 2\n#pragma pass H 2\n#pragma pass I 2",
                  "line 9: more than 8 passes"},
         }) {
        std::vector<EffectPass> passes;
        std::string error;
        EXPECT_FALSE(effectPasses(c.source, passes, error)) << c.source;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.source << " gave: " << error;
    }
}

// Reads the real shader from the content directory, so a change to its pass declarations has to be
// matched here. The full-size pass is not listed among them.
TEST(EffectPasses, the_bloom_finds_its_glow_at_a_quarter_of_the_size) {
    std::ifstream in(platform::contentDirectory() / "shaders" / "Custom" / "Bloom.frag");
    ASSERT_TRUE(in.good());
    std::stringstream text;
    text << in.rdbuf();
    std::vector<EffectPass> passes;
    std::string error;
    ASSERT_TRUE(effectPasses(text.str(), passes, error)) << error;
    ASSERT_EQ(passes.size(), 1u);
    EXPECT_EQ(passes[0].name, "GLOW");
    EXPECT_EQ(passes[0].divisor, 4);
}

} // namespace
