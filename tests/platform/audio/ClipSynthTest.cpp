/*
 * Checks the synthesised sound library against the documented list, against basic rules for audio
 * samples, and against the content that refers to it. The fixture makes the whole library once and
 * shares it, while single clips are made again by name where a test needs a second copy. The last
 * tests need no fixture: one searches the content's JSON for clip names, the other asks for a name
 * that does not exist.
 */
#include "platform/audio/ClipSynth.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace platform::test {
namespace {

using ::testing::FloatNear;

// Root mean square, a measure of loudness over the whole clip. It is summed in double because the
// longest clips have around half a million samples, and an empty clip gives 0 instead of dividing
// by zero.
double rms(const std::vector<float>& s) {
    double sum = 0.0;
    for (float v : s) {
        sum += static_cast<double>(v) * v;
    }
    return s.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(s.size()));
}

/// The names and lengths docs/audio.md promises.
const std::map<std::string, float>& documentedLengths() {
    // Built on first use and then shared. The music lengths are written to four decimals, well
    // inside the 1e-3 the comparisons allow.
    static const std::map<std::string, float> lengths{
        {"shot_pistol", 0.4f},
        {"shot_shotgun", 0.75f},
        {"shot_rifle", 0.35f},
        {"shot_sniper", 1.0f},
        {"shot_bow", 0.45f},
        {"melee_swish", 0.28f},
        {"melee_hit", 0.22f},
        {"explosion", 1.8f},
        {"click_dry", 0.08f},
        {"click_ui", 0.05f},
        {"click_reload", 0.18f},
        {"step_stone_1", 0.2f},
        {"step_stone_2", 0.2f},
        {"step_stone_3", 0.2f},
        {"step_stone_4", 0.2f},
        {"pain_1", 0.45f},
        {"pain_2", 0.4f},
        {"death", 1.1f},
        {"groan_1", 1.2f},
        {"groan_2", 1.0f},
        {"groan_3", 0.8f},
        {"robot_alert", 0.4f},
        {"robot_die", 1.0f},
        {"vorna_taunt", 0.7f},
        {"cash", 0.8f},
        {"door_open", 0.9f},
        {"door_close", 0.5f},
        {"drawer_open", 0.6f},
        {"drawer_close", 0.35f},
        {"static_crackle", 1.2f},
        {"music_menu_1", 8.0f},
        {"music_menu_2", 9.6f},
        {"music_menu_3", 7.2727f},
        {"music_menu_4", 11.4286f},
        // The weapons' own.
        {"shot_smg", 0.3f},
        {"shot_ak", 0.45f},
        {"shot_m4", 0.35f},
        {"shot_minigun", 0.2f},
        {"shot_rocket", 1.4f},
        {"knife_swish", 0.2f},
        {"katana_swish", 0.35f},
        {"throw_whoosh", 0.4f},
        {"bow_draw", 0.5f},
        {"bat_hit", 0.3f},
        {"block_metal", 0.5f},
        {"weapon_ready", 0.25f},
        {"shell_load", 0.2f},
        {"shell_pump", 0.35f},
        {"grenade_pin", 0.3f},
    };
    return lengths;
}

// Making every clip is done once for the suite, not once per test. The tests share the result and
// must only read it.
class SynthesisedClips : public ::testing::Test {
protected:
    static void SetUpTestSuite() { clips = new std::vector<AudioClip>(synthesiseGameClips()); }
    static void TearDownTestSuite() {
        delete clips;
        clips = nullptr;
    }
    static std::vector<AudioClip>* clips;
};

std::vector<AudioClip>* SynthesisedClips::clips = nullptr;

// Adding or removing a recipe means changing the table too, since the counts are compared before
// the names.
TEST_F(SynthesisedClips, are_exactly_the_documented_ones_with_their_lengths) {
    ASSERT_EQ(clips->size(), documentedLengths().size());
    for (const AudioClip& c : *clips) {
        auto it = documentedLengths().find(c.name());
        // An assertion and not an expectation, because the next line reads through the iterator,
        // which must not be the end.
        ASSERT_NE(it, documentedLengths().end()) << c.name();
        EXPECT_THAT(c.length(), FloatNear(it->second, 1e-3f)) << c.name();
        EXPECT_EQ(c.sampleRate(), 44100) << c.name();
    }
    for (const ClipRecipeInfo& info : gameClipRecipes()) {
        // The length a recipe announces is checked separately from the length of the clip it
        // makes. A name missing from the table makes at throw, which fails the test.
        EXPECT_THAT(info.length, FloatNear(documentedLengths().at(std::string(info.name)), 1e-3f)) << info.name;
    }
}

TEST_F(SynthesisedClips, are_not_silent_and_stay_within_full_scale) {
    for (const AudioClip& c : *clips) {
        EXPECT_GT(rms(c.samples()), 0.03) << c.name();
        float peak = 0.0f;
        for (float v : c.samples()) {
            peak = std::max(peak, std::abs(v));
            // The peak alone would miss a NaN: std::max keeps the old peak when the comparison
            // with NaN is false.
            ASSERT_TRUE(std::isfinite(v)) << c.name();
        }
        EXPECT_LE(peak, 1.0f) << c.name();
    }
}

// Samples must match exactly, not nearly. The first set was made in one go and these are made
// singly, so no state, such as a running random sequence, may carry over from one clip to the
// next.
TEST_F(SynthesisedClips, come_out_the_same_every_time) {
    for (const AudioClip& c : *clips) {
        const AudioClip again = synthesiseClip(c.name());
        EXPECT_EQ(again.samples(), c.samples()) << c.name();
    }
}

TEST_F(SynthesisedClips, differ_from_one_another) {
    for (std::size_t i = 1; i <= 4; ++i) {
        const std::string name = "step_stone_" + std::to_string(i);
        // Wraps round, so 1 is compared with 2, 2 with 3, 3 with 4, and 4 with 1.
        const std::string next = "step_stone_" + std::to_string(i % 4 + 1);
        EXPECT_NE(synthesiseClip(name).samples(), synthesiseClip(next).samples()) << name;
    }
}

TEST_F(SynthesisedClips, music_loops_join_without_a_jump) {
    for (const ClipRecipeInfo& info : gameClipRecipes()) {
        if (!info.loop) {
            continue;
        }
        const AudioClip c = synthesiseClip(info.name);
        // The first and last samples and at least one step between neighbours are needed below.
        ASSERT_GT(c.frameCount(), 2u);
        // The step across the seam is no larger than the steps the music itself makes.
        float largest = 0.0f;
        for (std::size_t i = 1; i < c.frameCount(); ++i) {
            largest = std::max(largest, std::abs(c.samples()[i] - c.samples()[i - 1]));
        }
        // A loop goes from the last sample straight to the first, so this difference is the step
        // heard at the seam.
        const float seam = std::abs(c.samples().front() - c.samples().back());
        EXPECT_LE(seam, largest) << info.name;
        // The bound above is relative and grows with the roughest step in the clip; this one holds
        // however rough the music is.
        EXPECT_LT(seam, 0.1f) << info.name;
    }
}

// A clip name the library does not make plays nothing, so a misspelt one is a silent sound in the game.
TEST(ClipSynth, the_shipped_content_names_only_clips_the_library_makes) {
    std::set<std::string, std::less<>> made;
    for (const ClipRecipeInfo& info : gameClipRecipes()) {
        made.emplace(info.name);
    }
    // The quotes are part of the pattern, so a reference counts only when it is the whole JSON
    // string. The named raw-string delimiter is needed because the pattern itself contains a
    // closing bracket followed by a quote.
    const std::regex reference(R"re("clip:([A-Za-z0-9_]+)")re");
    int found = 0;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(std::filesystem::path(ESCAPADE_SOURCE_DIR) / "content")) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") {
            continue;
        }
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        // Kept in a named variable because the regex iterator and its matches point into this
        // text.
        const std::string body = text.str();
        for (std::sregex_iterator it(body.begin(), body.end(), reference), end; it != end; ++it) {
            ++found;
            EXPECT_TRUE(made.contains((*it)[1].str()))
                << entry.path().string() << " names \"clip:" << (*it)[1] << "\", which no recipe makes";
        }
    }
    // Without this the test would also pass if the folder held no JSON or the pattern matched
    // nothing.
    EXPECT_GT(found, 100) << "the content's clip references were not found";
}

// An unknown name is not an error, and the length of a clip with no frames is a plain 0.
TEST(ClipSynth, an_unknown_recipe_gives_an_empty_clip) {
    const AudioClip c = synthesiseClip("no_such_sound");
    EXPECT_EQ(c.frameCount(), 0u);
    EXPECT_FLOAT_EQ(c.length(), 0.0f);
}

} // namespace
} // namespace platform::test
