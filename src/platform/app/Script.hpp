#pragma once
// Automation scripts as text: one command a line, words separated by spaces, "double quotes"
// around a word with spaces (\" and \\ inside them), `#` starting a comment outside quotes.
// Recordings are the same commands, each line prefixed with the frame it ran on.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct ScriptLine {
    /// 1-based line in the file the command came from.
    int line = 0;
    std::string name;
    std::vector<std::string> args;
};

struct Script {
    /// The file as the user named it; messages start with it.
    std::string file;
    std::vector<ScriptLine> lines;
};

/// "FILE:LINE: reason".
struct ScriptError {
    std::string file;
    int line = 0;
    std::string reason;
    std::string text() const;
};

/// Splits `text` into commands. Fails only on a line that cannot be split (an unterminated
/// quote); whether the commands exist is for the command table to say.
bool parseScript(std::string_view text, const std::string& file, Script& out, ScriptError& error);
/// Reads and parses a script file; `file` is also the name used in messages.
bool readScript(const std::string& file, Script& out, ScriptError& error);

/// The command as a script line: words that need them get quotes back.
std::string formatLine(const ScriptLine& line);

/// The first line of every recording.
inline constexpr std::string_view kRecordingHeader = "# escapade recording";

/// A recording ("FRAME command args..." per line, frames never decreasing) as a script that
/// replays it: `frames` commands between the recorded ones make each run on its frame. Every
/// line of the result points at its line in the recording.
bool parseRecording(std::string_view text, const std::string& file, Script& out, ScriptError& error);
bool readRecording(const std::string& file, Script& out, ScriptError& error);

} // namespace platform
