/*
 * Covers the way a script takes from text to checked commands, without running a game. parseScript
 * splits the text into ScriptLines, each with its line number, command name and arguments;
 * parseRecording makes the same kind of Script from lines that start with a frame number; a
 * CommandTable then checks names and arguments. Every step reports failure by returning false and
 * filling a ScriptError, whose text starts with the file and, where there is one, the line. Most
 * rules are tables of cases, with one parameterized test for each table.
 */
#include "platform/app/Script.hpp"
#include "platform/app/Automation.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::CommandTable;
using platform::Script;
using platform::ScriptError;
using platform::ScriptLine;
using testing::HasSubstr;

// ---- splitting lines into words ---------------------------------------------------------

struct SplitCase {
    // The label becomes the end of the test name, so it must be unique in its table and hold only
    // letters, digits and underscores. The same goes for the other tables here.
    const char* label;
    const char* text;
    std::vector<std::string> words; // empty: no command on the line
};

class ScriptSplitsLines : public testing::TestWithParam<SplitCase> {};

TEST_P(ScriptSplitsLines, intoTheExpectedWords) {
    Script script;
    ScriptError error;
    ASSERT_TRUE(platform::parseScript(GetParam().text, "t.script", script, error)) << error.text();
    std::vector<std::string> words;
    // A blank or comment line adds no ScriptLine at all, rather than one with an empty name, so
    // words stays empty and matches the empty list of its case.
    if (!script.lines.empty()) {
        ASSERT_EQ(script.lines.size(), 1u);
        // Puts the name back in front of the arguments, so that a case can list all its words in
        // one flat list.
        words.push_back(script.lines[0].name);
        words.insert(words.end(), script.lines[0].args.begin(), script.lines[0].args.end());
    }
    EXPECT_EQ(words, GetParam().words);
}

// A # starts a comment only where a word could start: "Door#2" keeps it, and so does a quoted
// "#tag". Quotes hold a word with spaces together, and "" is a real, empty argument. Inside quotes
// a backslash makes the next quote or backslash literal, so \"hi\" gives "hi" with its quotes and
// \\o/ gives \o/. The carriage return of a Windows line ending is dropped.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptSplitsLines,
    testing::Values(SplitCase{"plain", "wait 1", {"wait", "1"}},
                    SplitCase{"extraSpaceAndTabs", "  frames\t3  ", {"frames", "3"}},
                    SplitCase{"crlfEnding", "wait 1\r", {"wait", "1"}}, SplitCase{"blank", "   ", {}},
                    SplitCase{"commentLine", "# wait 5", {}},
                    SplitCase{"trailingComment", "wait 1 # one second", {"wait", "1"}},
                    SplitCase{"hashInsideWordIsKept", "get Door#2", {"get", "Door#2"}},
                    SplitCase{"quotedWordWithSpace", "set \"Bonus Points\" 7", {"set", "Bonus Points", "7"}},
                    SplitCase{"escapedQuoteAndBackslash", R"(get "say \"hi\" \\o/")", {"get", R"(say "hi" \o/)"}},
                    SplitCase{"emptyQuotedWord", "get \"\"", {"get", ""}},
                    SplitCase{"quotedHashIsNoComment", "get \"#tag\"", {"get", "#tag"}}),
    [](const auto& info) { return std::string(info.param.label); });

// A line that cannot be split into words, and the reason that must follow the file and line in the
// error.
struct BadLineCase {
    const char* label;
    const char* text;
    const char* reason;
};

class ScriptRejectsLines : public testing::TestWithParam<BadLineCase> {};

TEST_P(ScriptRejectsLines, namingTheFileLineAndReason) {
    Script script;
    ScriptError error;
    // The bad line is the fourth: a command, an empty line and a comment come before it, so the
    // error must count lines that hold no command. The good line after it must not hide the error.
    const std::string text = std::string("get A\n\n# note\n") + GetParam().text + "\nquit\n";
    ASSERT_FALSE(platform::parseScript(text, "t.script", script, error));
    EXPECT_THAT(error.text(), HasSubstr(std::string("t.script:4: ") + GetParam().reason));
}

// Columns count from 1. In get "open the quote is the fifth character, and in get a"b it is the
// sixth.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptRejectsLines,
    testing::Values(BadLineCase{"unclosedQuote", "get \"open", "the quote at column 5 is not closed"},
                    BadLineCase{"wordGluedToQuote", "get \"a\"b", "expected a space after the closing quote"},
                    BadLineCase{"quoteInsideWord", "get a\"b",
                                "a quote at column 6 inside a word (quote the whole word)"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(Script, keepsTheLineNumbersOfItsFile) {
    Script script;
    ScriptError error;
    ASSERT_TRUE(platform::parseScript("# head\n\nwait 1\n  \nquit\n", "t.script", script, error));
    // Five lines of text give two commands. They keep their places 3 and 5 in the file, so an
    // error found later, in the check or during the run, still points to the right line.
    ASSERT_EQ(script.lines.size(), 2u);
    EXPECT_EQ(script.lines[0].line, 3);
    EXPECT_EQ(script.lines[1].line, 5);
    EXPECT_EQ(script.file, "t.script");
}

TEST(Script, formattedLinesParseBackToTheSameWords) {
    // Each argument but the last needs care from formatLine: a space, inner quotes, a leading #,
    // an empty word and a backslash. Written without quotes or escapes, most of them would come
    // back split, lost or changed.
    const ScriptLine line{1, "set", {"Bonus Points", "say \"hi\"", "#tag", "", "a\\b", "plain"}};
    Script script;
    ScriptError error;
    ASSERT_TRUE(platform::parseScript(platform::formatLine(line), "t", script, error)) << error.text();
    ASSERT_EQ(script.lines.size(), 1u);
    EXPECT_EQ(script.lines[0].name, "set");
    EXPECT_EQ(script.lines[0].args, line.args);
}

TEST(Script, readingAMissingFileSaysSo) {
    Script script;
    ScriptError error;
    // A file that cannot be read is an ordinary failure with an error text that names its path,
    // not an exception.
    EXPECT_FALSE(platform::readScript("/nonexistent/x.script", script, error));
    EXPECT_THAT(error.text(), HasSubstr("/nonexistent/x.script: cannot be read"));
}

// ---- recordings --------------------------------------------------------------------------

std::vector<std::string> formatted(const Script& script) {
    // Gives each line as its number and its text, such as "3: get A", so that one comparison
    // covers both the words and the line they came from.
    std::vector<std::string> out;
    for (const ScriptLine& line : script.lines) {
        out.push_back(std::to_string(line.line) + ": " + platform::formatLine(line));
    }
    return out;
}

TEST(Recording, becomesAScriptThatWaitsForEachRecordedFrame) {
    Script script;
    ScriptError error;
    ASSERT_TRUE(platform::parseRecording("# escapade recording\n0 set A 1\n60 get A\n60 call T.Op\n90 quit\n", "r",
                                         script, error))
        << error.text();
    EXPECT_EQ(formatted(script), (std::vector<std::string>{"2: set A 1", "3: frames 60", "3: get A", "4: call T.Op",
                                                           "5: frames 30", "5: quit"}));
}

TEST(Recording, rejectsFramesThatGoBack) {
    Script script;
    ScriptError error;
    ASSERT_FALSE(platform::parseRecording("10 get A\n5 get A\n", "r", script, error));
    // Going back from 10 to 5 would need a negative wait. Equal frames are fine, as the test above
    // shows.
    EXPECT_EQ(error.text(), "r:2: frame 5 comes before frame 10 of an earlier line");
}

TEST(Recording, rejectsALineWithoutAFrameNumber) {
    Script script;
    ScriptError error;
    // An ordinary script line is not a recording: without the leading number there is no telling
    // when the command is due.
    ASSERT_FALSE(platform::parseRecording("get A\n", "r", script, error));
    EXPECT_THAT(error.text(), HasSubstr("r:1: expected a frame number"));
}

// ---- checking commands before the run ------------------------------------------------------

struct CheckCase {
    // One command line for the standard table. The same test body serves the Fine and the Refused
    // cases, and the reason decides which outcome it expects.
    const char* label;
    const char* line;
    const char* reason; // empty: the line is fine
};

class CommandsCheck : public testing::TestWithParam<CheckCase> {};

TEST_P(CommandsCheck, eachLineBeforeTheRun) {
    Script script;
    ScriptError error;
    // Parsing has to succeed first, so that a refusal below can only come from the command check.
    ASSERT_TRUE(platform::parseScript(GetParam().line, "t.script", script, error)) << error.text();
    const bool ok = platform::standardCommands().check(script, error);
    if (*GetParam().reason == '\0') {
        EXPECT_TRUE(ok) << error.text();
    } else {
        ASSERT_FALSE(ok);
        // The reason is matched directly after the file and line, so a case must give the start of
        // the message.
        EXPECT_THAT(error.text(), HasSubstr(std::string("t.script:1: ") + GetParam().reason));
    }
}

// The names need not exist, since the check sees only the form of a line: A.Op passes with no such
// type around. "Crate 1 2 3" and "1 2 3 90" are both four words for teleport, so the count alone
// cannot tell an object with a position from a player position with a yaw. In wait-until the
// timeout is the last word and may be 0, and an object name, if given, stands just before it. The
// lowest 32-bit integer is accepted.
INSTANTIATE_TEST_SUITE_P(
    Fine, CommandsCheck,
    testing::Values(
        CheckCase{"wait", "wait 0.25", ""}, CheckCase{"waitZero", "wait 0", ""}, CheckCase{"frames", "frames 10", ""},
        CheckCase{"realtimeOn", "realtime on", ""}, CheckCase{"setLowest", "set K -2147483648", ""},
        CheckCase{"get", "get K", ""}, CheckCase{"fieldOnObject", "field A.b Obj", ""},
        CheckCase{"call", "call A.Op", ""}, CheckCase{"pos", "pos Obj", ""},
        CheckCase{"expectScene", "expect-scene Main", ""}, CheckCase{"expect", "expect K 3", ""},
        CheckCase{"expectField", "expect-field A.b \"1 2 3\" O", ""}, CheckCase{"load", "load Main", ""},
        CheckCase{"quit", "quit", ""}, CheckCase{"teleportObject", "teleport Crate 1 2 3", ""},
        CheckCase{"teleportObjectYaw", "teleport Crate 1 2 3 90", ""},
        CheckCase{"teleportPlayerYaw", "teleport 1 2 3 90", ""}, CheckCase{"teleportTo", "teleport-to Cash00", ""},
        CheckCase{"teleportToYaw", "teleport-to Exit 180", ""},
        CheckCase{"setField", "set-field A.b \"1 2 3\" Obj", ""}, CheckCase{"count", "count A", ""},
        CheckCase{"callWithArgs", "call A.Op 1 x on Obj", ""},
        CheckCase{"untilKey", "wait-until key Gold >= 500 10", ""},
        CheckCase{"untilField", "wait-until field A.b == x Obj 1.5", ""},
        CheckCase{"untilText", "wait-until text Label contains \"DAY 1\" 2", ""},
        CheckCase{"untilCount", "wait-until count A < 3 0", ""}, CheckCase{"untilGone", "wait-until gone Mine 5", ""}),
    [](const auto& info) { return std::string(info.param.label); });

// The limits here are the counterparts of the accepted cases: 2147483648 is one above the largest
// 32-bit integer, and inf reads as a number but would never end. A comparison with == accepts
// text, while < needs a number, so "A.b < x" is refused. Leaving out the timeout gives the usage
// of that condition, because the words no longer add up. A misspelt input or axis is caught here
// too, before the run starts. A known command that cannot be used yet gets a message of its own,
// different from that of an unknown one.
INSTANTIATE_TEST_SUITE_P(
    Refused, CommandsCheck,
    testing::Values(
        CheckCase{"unknownCommand", "dance now", "unknown command \"dance\" (commands: allow-overlap, axis, call,"},
        CheckCase{"negativeWait", "wait -1", "wait: expected seconds (0 or more), got \"-1\""},
        CheckCase{"endlessWait", "wait inf", "wait: expected seconds"},
        CheckCase{"fractionalFrames", "frames 2.5", "frames: expected a frame count"},
        CheckCase{"realtimeMaybe", "realtime maybe", "realtime: expected on or off"},
        CheckCase{"setTooLarge", "set K 2147483648", "set: expected a whole number from -2147483648"},
        CheckCase{"expectNotANumber", "expect K three", "expect: expected a whole number"},
        CheckCase{"fieldWithoutDot", "field DemoCounter", "field: expected Type.field (one dot)"},
        CheckCase{"fieldTwoDots", "field A.b.c", "field: expected Type.field"},
        CheckCase{"callWithoutOperation", "call A.", "call: expected Type.Operation"},
        CheckCase{"quitWithWords", "quit now", "quit: wrong number of words (usage: quit)"},
        CheckCase{"getWithoutKey", "get", "get: wrong number of words (usage: get KEY)"},
        CheckCase{"teleportNotANumber", "teleport 0 up 0", "teleport: expected metres X Y Z"},
        CheckCase{"teleportObjectNotANumber", "teleport Crate 1 up 3", "teleport: expected metres X Y Z"},
        CheckCase{"teleportToBadYaw", "teleport-to Exit north", "teleport-to: expected degrees YAW, got \"north\""},
        CheckCase{"teleportToNothing", "teleport-to", "teleport-to: wrong number of words"},
        CheckCase{"untilUnknown", "wait-until soon 5 1", "wait-until: unknown condition \"soon\""},
        CheckCase{"untilNoTimeout", "wait-until key Gold >= 500", "wait-until: key takes key KEY OP N"},
        CheckCase{"untilBadTimeout", "wait-until gone Mine never",
                  "wait-until: expected a timeout in seconds (0 or more) as the last word"},
        CheckCase{"untilBadOp", "wait-until key Gold => 5 1", "wait-until: expected a comparison"},
        CheckCase{"untilKeyNotANumber", "wait-until key Gold >= lots 1", "wait-until: expected a whole number"},
        CheckCase{"untilOrderText", "wait-until field A.b < x 1", "wait-until: expected a number after <, got \"x\""},
        CheckCase{"untilFieldWithoutDot", "wait-until field Ab == 1 1", "wait-until: expected Type.field (one dot)"},
        CheckCase{"unknownInput", "press jmup", "press: unknown input \"jmup\""},
        CheckCase{"unknownAxis", "axis turn 0 1", "axis: unknown axis \"turn\" (expected move or look)"},
        CheckCase{"clickHalfAPoint", "click 10 x", "click: expected an object name, or pixel coordinates"},
        CheckCase{"screenshotLater", "screenshot a.png", "\"screenshot\" is not available yet"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(CommandTable, aBackendCanMakeALaterCommandAvailable) {
    // This table is the test's own copy, so a backend extends the standard commands by taking them
    // and calling set().
    CommandTable table = platform::standardCommands();
    platform::Command click;
    click.name = "click";
    click.usage = "click NAME";
    // Equal limits mean exactly one word after the name, which "click Play" has.
    click.minArgs = 1;
    click.maxArgs = 1;
    // Only the check is tested, so there is no Automation to pass in and this body just has to be
    // there.
    click.run = [](platform::Automation&, const ScriptLine&) { return platform::Status::ok(); };
    table.set(click);
    Script script;
    ScriptError error;
    ASSERT_TRUE(platform::parseScript("click Play", "t", script, error));
    EXPECT_TRUE(table.check(script, error)) << error.text();
}

} // namespace
