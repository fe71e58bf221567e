/*
 * Turns script text into commands and commands back into text. Both parsers go through
 * forEachLine, which cuts the text at newlines, has splitLine break each line into words and
 * leaves their meaning to a callback. A plain script keeps its commands as they stand, while a
 * recording has its frame prefixes turned into waits. The first bad line ends the parse with a
 * ScriptError, and the output script is assigned only on success, so a failed call leaves the
 * caller's script as it was.
 */
#include "platform/app/Script.hpp"

#include <fmt/format.h>

#include <charconv>
#include <fstream>
#include <sstream>

namespace platform {

namespace {

bool isSpace(char c) {
    // Files are read in binary and cut at \n alone, so the \r of a Windows line ending has to
    // count as a space here.
    return c == ' ' || c == '\t' || c == '\r';
}

// Splits one line into words; returns a reason when it cannot.
std::string splitLine(std::string_view line, std::vector<std::string>& words) {
    std::size_t i = 0;
    while (i < line.size()) {
        if (isSpace(line[i])) {
            ++i;
            continue;
        }
        if (line[i] == '#') {
            break;
        }
        std::string word;
        if (line[i] == '"') {
            const std::size_t open = i++;
            bool closed = false;
            while (i < line.size()) {
                const char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                // Only a quote or another backslash can be escaped. A backslash before anything
                // else stays in the word as it is.
                if (c == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
                    word += line[i++];
                } else {
                    word += c;
                }
            }
            if (!closed) {
                return fmt::format("the quote at column {} is not closed", open + 1);
            }
            if (i < line.size() && !isSpace(line[i]) && line[i] != '#') {
                // The index just past the quote equals the quote's own column counted from 1, so
                // nothing is added here, unlike in the other messages.
                return fmt::format("expected a space after the closing quote at column {}", i);
            }
        } else {
            // A # inside a word is an ordinary character: a#b is one word, while a #b is the word
            // a and a comment.
            while (i < line.size() && !isSpace(line[i])) {
                if (line[i] == '"') {
                    return fmt::format("a quote at column {} inside a word (quote the whole word)", i + 1);
                }
                word += line[i++];
            }
        }
        // An empty pair of quotes also arrives here, so an argument can be the empty string.
        words.push_back(std::move(word));
    }
    return {};
}

bool readFile(const std::string& file, std::string& text, ScriptError& error) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream buffer;
    if (in) {
        buffer << in.rdbuf();
    }
    // Tests the file and not the buffer: copying an empty file sets the fail bit on the buffer,
    // yet an empty file is valid input.
    if (!in) {
        error = ScriptError{file, 0, "cannot be read (missing or not readable)"};
        return false;
    }
    text = buffer.str();
    return true;
}

// Calls `each(lineNumber, words)` for every line with words; stops at the first error.
template <typename Each>
bool forEachLine(std::string_view text, const std::string& file, ScriptError& error, Each each) {
    int number = 0;
    std::size_t start = 0;
    // The equal case gives text without a final newline its last line, and text with one a last
    // empty line, which yields no words. When no newline is left, end becomes text.size() and the
    // next start passes it, which ends the loop.
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        ++number;
        std::vector<std::string> words;
        if (std::string reason = splitLine(text.substr(start, end - start), words); !reason.empty()) {
            error = ScriptError{file, number, std::move(reason)};
            return false;
        }
        // A callback that returns false has already filled in the error.
        if (!words.empty() && !each(number, words)) {
            return false;
        }
        start = end + 1;
    }
    return true;
}

// Finds the words that splitLine would not read back as they are: an empty one would vanish, a
// leading # would start a comment, and a space would split the word.
bool needsQuotes(const std::string& word) {
    if (word.empty() || word.front() == '#') {
        return true;
    }
    for (char c : word) {
        if (isSpace(c) || c == '"' || c == '\\') {
            return true;
        }
    }
    return false;
}

} // namespace

std::string ScriptError::text() const {
    return line > 0 ? fmt::format("{}:{}: {}", file, line, reason) : fmt::format("{}: {}", file, reason);
}

bool parseScript(std::string_view text, const std::string& file, Script& out, ScriptError& error) {
    Script script{file, {}};
    const bool ok = forEachLine(text, file, error, [&](int number, std::vector<std::string>& words) {
        ScriptLine line{number, std::move(words.front()), {}};
        line.args.assign(std::make_move_iterator(words.begin() + 1), std::make_move_iterator(words.end()));
        script.lines.push_back(std::move(line));
        return true;
    });
    if (ok) {
        out = std::move(script);
    }
    return ok;
}

bool readScript(const std::string& file, Script& out, ScriptError& error) {
    std::string text;
    return readFile(file, text, error) && parseScript(text, file, out, error);
}

std::string formatLine(const ScriptLine& line) {
    std::string out = line.name;
    for (const std::string& arg : line.args) {
        out += ' ';
        if (!needsQuotes(arg)) {
            out += arg;
            continue;
        }
        out += '"';
        for (char c : arg) {
            if (c == '"' || c == '\\') {
                out += '\\';
            }
            out += c;
        }
        out += '"';
    }
    return out;
}

bool parseRecording(std::string_view text, const std::string& file, Script& out, ScriptError& error) {
    Script script{file, {}};
    std::int64_t current = 0;
    const bool ok = forEachLine(text, file, error, [&](int number, std::vector<std::string>& words) {
        std::int64_t frame = -1;
        const std::string& first = words.front();
        const auto [end, ec] = std::from_chars(first.data(), first.data() + first.size(), frame);
        // from_chars stops at the first character that is not part of the number, so the end check
        // turns away 12x. It accepts a minus sign, which the last test catches.
        if (ec != std::errc{} || end != first.data() + first.size() || frame < 0) {
            error = ScriptError{file, number, "expected a frame number before the command, got \"" + first + "\""};
            return false;
        }
        // Equal frames pass, because several commands can run on the same frame.
        if (frame < current) {
            error = ScriptError{file, number,
                                fmt::format("frame {} comes before frame {} of an earlier line", frame, current)};
            return false;
        }
        if (words.size() < 2) {
            error = ScriptError{file, number, "expected a command after the frame number"};
            return false;
        }
        if (frame > current) {
            // Only the distance from the previous command's frame is written: "0 a", "5 b", "5 c"
            // become a, frames 5, b, c.
            script.lines.push_back(ScriptLine{number, "frames", {std::to_string(frame - current)}});
            current = frame;
        }
        ScriptLine line{number, std::move(words[1]), {}};
        line.args.assign(std::make_move_iterator(words.begin() + 2), std::make_move_iterator(words.end()));
        script.lines.push_back(std::move(line));
        return true;
    });
    if (ok) {
        out = std::move(script);
    }
    return ok;
}

bool readRecording(const std::string& file, Script& out, ScriptError& error) {
    std::string text;
    return readFile(file, text, error) && parseRecording(text, file, out, error);
}

} // namespace platform
