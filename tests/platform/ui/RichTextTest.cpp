// Colour tags split a text into coloured runs; line breaks split runs into lines.

#include "UiTestSupport.hpp"

#include "platform/ui/RichText.hpp"

#include <string>
#include <vector>

namespace platform::ui_test {
namespace {

// Checks how colour markup becomes runs, first straight from the parser and then in the draw list
// of a laid out UiText. The parser tests go through runsOf, which turns the parser's offsets into
// pieces of text that can be compared with a table. The draw list tests step the world once and
// then read a text's runs, where a new run starts at a colour change or at a line break. The last
// one swaps in its own text measure, so that widths are known numbers.
struct ColoredRun {
    std::string text;
    Color color;
    friend bool operator==(const ColoredRun&, const ColoredRun&) = default;
};

// GoogleTest finds this by its name and the argument's namespace; without it a failed comparison
// would print the raw bytes of a run.
void PrintTo(const ColoredRun& r, std::ostream* os) {
    *os << '"' << r.text << "\" (" << r.color.r << ", " << r.color.g << ", " << r.color.b << ", " << r.color.a << ")";
}

std::vector<ColoredRun> runsOf(std::string_view text, Color base = Color::white()) {
    std::vector<RichSpan> spans;
    parseRichText(text, base, spans);
    std::vector<ColoredRun> out;
    for (const RichSpan& s : spans) {
        // A span is a half-open range of offsets into the source, tags included. In "Score:
        // <color=red>5</color>!" the 5 is the span 18 to 19 and the exclamation mark 27 to 28.
        // Copying to a string keeps the result independent of the text passed in.
        out.push_back({std::string(text.substr(s.begin, s.end - s.begin)), s.color});
    }
    return out;
}

struct RichCase {
    std::string name;
    std::string text;
    std::vector<ColoredRun> expected;
};

class RichTextRuns : public ::testing::TestWithParam<RichCase> {};

TEST_P(RichTextRuns, split_where_the_colour_changes) {
    EXPECT_EQ(runsOf(GetParam().text), GetParam().expected);
}

const Color kWhite = Color::white();

// The hex pair 80 is 128, hence an alpha of 128 / 255, and a colour without that pair is opaque.
// Tags that are not understood stay inside the surrounding run. Dropped bold tags still cut the
// text: a span is one unbroken range of the source, so "<b>HEAD</b>SHOT" gives two white runs, not
// one.
INSTANTIATE_TEST_SUITE_P(
    RichText, RichTextRuns,
    ::testing::Values(
        RichCase{"plain_text_is_one_run", "Score: 5", {{"Score: 5", kWhite}}},
        RichCase{"a_named_colour",
                 "Score: <color=red>5</color>!",
                 {{"Score: ", kWhite}, {"5", Color::red()}, {"!", kWhite}}},
        RichCase{"a_hex_colour_with_alpha", "<color=#00ff0080>ok</color>", {{"ok", {0, 1, 0, 128.0f / 255.0f}}}},
        RichCase{"a_hex_colour_without_alpha", "<color=#0000ff>x</color>", {{"x", {0, 0, 1, 1}}}},
        RichCase{"nested_tags_restore_the_outer_colour",
                 "<color=red>a<color=yellow>b</color>c</color>",
                 {{"a", Color::red()}, {"b", Color::yellow()}, {"c", Color::red()}}},
        RichCase{"an_unknown_tag_stays_as_written", "<size=3>big", {{"<size=3>big", kWhite}}},
        RichCase{"a_bad_colour_stays_as_written", "<color=nope>x", {{"<color=nope>x", kWhite}}},
        RichCase{"bold_and_italic_tags_are_dropped", "<b>HEAD</b>SHOT", {{"HEAD", kWhite}, {"SHOT", kWhite}}},
        RichCase{"a_closing_tag_without_an_opening_one_stays", "a</color>b", {{"a</color>b", kWhite}}}),
    [](const auto& info) { return info.param.name; });

TEST(RichText, a_tag_colour_keeps_the_texts_fading_alpha) {
    const std::vector<ColoredRun> runs = runsOf("<color=red>5</color>", Color{1, 1, 1, 0.5f});
    ASSERT_EQ(runs.size(), 1u);
    // Red itself is opaque, so the 0.5 can only come from the base colour.
    EXPECT_EQ(runs[0].color, (Color{1, 0, 0, 0.5f}));
}

TEST(RichText, a_ui_text_draws_coloured_runs_placed_one_after_another) {
    UiWorld w;
    Canvas& canvas = w.pixelCanvas();
    UiRect& r = w.element(canvas.gameObject(), "Kills", {0.5f, 0.5f}, {0, 0}, {400, 100});
    UiText& text = r.gameObject().add<UiText>();
    text.text = "Kills: <color=#ff0000ff>12</color>";
    text.fontSize = 20;
    text.color = Color::white();
    w.world.step(kDt);

    const DrawList& list = w.ui.drawList();
    ASSERT_EQ(list.texts().size(), 1u);
    const DrawText& t = list.texts().front();
    // Stops the test here if the count is wrong, since the pointer below carries no length and
    // both of its first two entries are read.
    ASSERT_EQ(t.runCount, 2u);
    const DrawTextRun* runs = list.runsOf(t);
    EXPECT_EQ(list.str(runs[0].text), "Kills: ");
    EXPECT_EQ(list.str(runs[1].text), "12");
    EXPECT_EQ(runs[0].color, Color::white());
    EXPECT_EQ(runs[1].color, Color::red());
    // Upper left alignment: the first run starts at the rect's corner, the second where it ends.
    EXPECT_NEAR(runs[0].position.x, r.screenRect().x, 1e-3f);
    EXPECT_NEAR(runs[0].position.y, r.screenRect().y, 1e-3f);
    // The second run starts where the measured width of the first one ends, so the space after the
    // colon has to count in that width.
    EXPECT_NEAR(runs[1].position.x, runs[0].position.x + runs[0].width, 1e-3f);
    EXPECT_FLOAT_EQ(t.fontSize, 20.0f);
}

TEST(RichText, a_colour_running_over_a_line_break_colours_both_lines) {
    UiWorld w;
    Canvas& canvas = w.pixelCanvas();
    UiRect& r = w.element(canvas.gameObject(), "Target", {0.5f, 0.5f}, {0, 0}, {400, 100});
    UiText& text = r.gameObject().add<UiText>();
    // One colour span holds the line break, so the second run comes from the break alone. The
    // break belongs to neither run, while the space before DAY is kept.
    text.text = "<color=green>Target Score: 10\n DAY 2</color>";
    w.world.step(kDt);

    const DrawList& list = w.ui.drawList();
    const DrawText& t = list.texts().front();
    ASSERT_EQ(t.runCount, 2u);
    const DrawTextRun* runs = list.runsOf(t);
    EXPECT_EQ(list.str(runs[0].text), "Target Score: 10");
    EXPECT_EQ(list.str(runs[1].text), " DAY 2");
    EXPECT_EQ(runs[1].color, Color::green());
    EXPECT_NEAR(runs[1].position.y - runs[0].position.y, t.lineHeight, 1e-3f);
    // The joined text has the line break back between the runs.
    EXPECT_EQ(list.joinedText(t), "Target Score: 10\n DAY 2");
}

TEST(RichText, with_rich_text_off_the_tags_are_shown) {
    UiWorld w;
    Canvas& canvas = w.pixelCanvas();
    UiText& text = w.element(canvas.gameObject(), "Raw", {0.5f, 0.5f}, {0, 0}, {400, 100}).gameObject().add<UiText>();
    text.text = "<color=red>x</color>";
    // Rich text is on unless switched off, as the tests above rely on.
    text.richText = false;
    w.world.step(kDt);
    const DrawList& list = w.ui.drawList();
    EXPECT_EQ(list.joinedText(list.texts().front()), "<color=red>x</color>");
}

TEST(RichText, a_pluggable_measure_decides_the_widths) {
    // Widths ignore the font size: 7 pixels for each char, so "abc" measures 21.
    class Fixed final : public TextMeasure {
    public:
        float width(std::string_view line, float) const override { return 7.0f * static_cast<float>(line.size()); }
        float lineHeight(float) const override { return 30.0f; }
    };
    UiWorld w;
    // The UI system takes ownership of the measure, which has to be in place before the step that
    // lays the text out.
    w.ui.setTextMeasure(std::make_unique<Fixed>());
    Canvas& canvas = w.pixelCanvas();
    UiRect& r = w.element(canvas.gameObject(), "Right", {0.5f, 0.5f}, {0, 0}, {100, 100});
    UiText& text = r.gameObject().add<UiText>();
    text.text = "abc";
    text.alignment = TextAnchor::upperRight;
    w.world.step(kDt);
    const DrawTextRun& run = w.ui.drawList().runs().front();
    EXPECT_FLOAT_EQ(run.width, 21.0f);
    // The run ends on the rect's right edge: the rect starts at x 590, so the text starts at 590 +
    // 100 - 21 = 669.
    EXPECT_NEAR(run.position.x, r.screenRect().x + 100 - 21, 1e-3f);
}

} // namespace
} // namespace platform::ui_test
