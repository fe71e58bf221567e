// Any bytes as an automation script and as a recording: parsing gives commands or a line and a
// reason. A script the command table accepts survives being written out (as a recording does) and
// read back.

#include "FuzzSupport.hpp"

#include "platform/app/Automation.hpp"
#include "platform/app/Script.hpp"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const platform::CommandTable commands = platform::standardCommands();
    const std::string_view text = fuzz::text(data, size);
    platform::Script script;
    platform::ScriptError error;
    if (platform::parseScript(text, "fuzz.script", script, error) && commands.check(script, error)) {
        for (const platform::ScriptLine& line : script.lines) {
            platform::Script again;
            if (!platform::parseScript(platform::formatLine(line), "again", again, error) || again.lines.size() != 1 ||
                again.lines[0].name != line.name || again.lines[0].args != line.args) {
                std::abort(); // a written command reads back as the same command
            }
        }
    } else if (error.reason.empty()) {
        std::abort(); // a refused script says why
    }
    platform::Script replay;
    if (!platform::parseRecording(text, "fuzz.recording", replay, error) && error.reason.empty()) {
        std::abort();
    }
    return 0;
}
