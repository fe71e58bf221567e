// The input and UI commands: what a player's hands do, through the script input device.

#include "platform/app/AutomationSupport.hpp"
#include "platform/input/InputSystem.hpp"
#include "platform/input/ScriptInputDevice.hpp"
#include "platform/scene/World.hpp"
#include "platform/ui/TextAccess.hpp"
#include "platform/ui/UiSystem.hpp"

#include <fmt/format.h>

namespace platform::automation {

namespace {

// Shared by the commands that need the script input device, so they all fail with the same
// message.
constexpr const char* kNoInput = "this run has no input system";

// Gives null when the world has no InputSystem. Each caller tests for that and returns kNoInput
// before touching the device.
ScriptInputDevice* scriptInput(Automation& run) {
    InputSystem* input = run.world().system<InputSystem>();
    return input != nullptr ? &input->script() : nullptr;
}

// Reads a[0] without testing the size, so it relies on the minimum of one argument set in its
// table rows. The check functions see only the words, not the run, so they can judge spelling and
// form but not whether an object exists.
Status checkInputName(const Words& a) {
    return findInput(a[0])
               ? Status::ok()
               : Status::error(fmt::format("unknown input \"{}\" (inputs are listed in docs/controls.md)", a[0]));
}

// The argument count picks the meaning. One word is an object name and passes unparsed, even if it
// looks like a number; two words must both be numbers. So "click 120 45" passes as a pixel
// position, while "click Main Menu" is refused.
Status checkClick(const Words& a) {
    return a.size() == 1 || (parseFloat(a[0]) && parseFloat(a[1]))
               ? Status::ok()
               : Status::error("expected an object name, or pixel coordinates X Y from the bottom left");
}

Status runClick(Automation& run, const ScriptLine& line) {
    if (line.args.size() == 2) {
        ScriptInputDevice* input = scriptInput(run);
        if (input == nullptr) {
            return Status::error(kNoInput);
        }
        // The parse results are dereferenced untested, here and in the other run functions, which
        // holds only because the paired check function has accepted the same words. Loosening a
        // check means adding tests here.
        input->click({*parseFloat(line.args[0]), *parseFloat(line.args[1])});
        return {};
    }
    UiSystem* ui = run.world().system<UiSystem>();
    if (ui == nullptr) {
        return Status::error("this run has no UI system");
    }
    // Whether a named object can be clicked depends on the UI at this moment, so it is decided
    // here and not in checkClick. Each refusal gets its own message, telling a script writer
    // whether the name, the element's state or something on top of it is the cause.
    switch (ui->clickObject(line.args[0])) {
    case ClickResult::clicked:
        return {};
    case ClickResult::notFound:
        return Status::error(fmt::format("no button or clickable element named \"{}\" is shown", line.args[0]));
    case ClickResult::notClickable:
        return Status::error(fmt::format(
            "\"{}\" is shown but does not take clicks (hidden, disabled or not interactable)", line.args[0]));
    case ClickResult::covered:
        return Status::error(fmt::format("\"{}\" is covered by another element", line.args[0]));
    }
    return {};
}

Status runText(Automation& run, const ScriptLine& line) {
    // Looks among active objects only, so naming an inactive one ends in the look-up's error.
    const Result<GameObject*> object = findActiveObject(run.world(), line.args[0]);
    if (!object) {
        return object.status();
    }
    const std::string* text = shownText(**object);
    if (text == nullptr) {
        return Status::error(fmt::format("\"{}\" shows no text", line.args[0]));
    }
    // Echoes the word from the script, so an object given by path is printed by path: "text Score"
    // showing 12 gives "Score=12". An empty text still prints the name and "="; only a null
    // pointer counts as showing none. std::endl flushes, so the line is out before the next
    // command runs.
    run.out() << line.args[0] << '=' << *text << std::endl;
    return {};
}

Status runPress(Automation& run, const ScriptLine& line) {
    ScriptInputDevice* input = scriptInput(run);
    // The comma operator calls the device and then yields ok, which gives both branches the type
    // Status.
    return input == nullptr ? Status::error(kNoInput) : (input->press(line.args[0]), Status::ok());
}

Status runRelease(Automation& run, const ScriptLine& line) {
    ScriptInputDevice* input = scriptInput(run);
    return input == nullptr ? Status::error(kNoInput) : (input->release(line.args[0]), Status::ok());
}

Status checkHold(const Words& a) {
    if (Status s = checkInputName(a); !s) {
        return s;
    }
    // The size test comes first so that a[1] is not read when SECONDS is left out.
    return a.size() == 1 || parseSeconds(a[1]) ? Status::ok() : Status::error("expected seconds (0 or more)");
}

Status runHold(Automation& run, const ScriptLine& line) {
    ScriptInputDevice* input = scriptInput(run);
    if (input == nullptr) {
        return Status::error(kNoInput);
    }
    // Leaving out SECONDS is the same as writing 0.
    const double s = line.args.size() == 2 ? *parseSeconds(line.args[1]) : 0.0;
    input->hold(line.args[0], static_cast<float>(s));
    return {};
}

Status checkAxis(const Words& a) {
    if (a[0] != "move" && a[0] != "look") {
        return Status::error(fmt::format("unknown axis \"{}\" (expected move or look)", a[0]));
    }
    return parseFloat(a[1]) && parseFloat(a[2]) ? Status::ok() : Status::error("expected numbers X Y");
}

Status runAxis(Automation& run, const ScriptLine& line) {
    ScriptInputDevice* input = scriptInput(run);
    if (input == nullptr) {
        return Status::error(kNoInput);
    }
    input->setAxis(line.args[0], Vec2{*parseFloat(line.args[1]), *parseFloat(line.args[2])});
    return {};
}

// The table row can only bound the count to 2 to 4, so the exact count for each action is settled
// here: "up" takes two words, "down" and "move" four. Three words fail for every action.
Status checkTouch(const Words& a) {
    if (a[0] != "down" && a[0] != "move" && a[0] != "up") {
        return Status::error(fmt::format("unknown touch action \"{}\" (expected down, move or up)", a[0]));
    }
    const auto id = parseInt32(a[1]);
    if (!id || *id < 0) {
        return Status::error(fmt::format("expected a finger number (0 or more), got \"{}\"", a[1]));
    }
    if (a[0] == "up") {
        return a.size() == 2 ? Status::ok() : Status::error("touch up takes only the finger number");
    }
    // The size is tested before a[2] and a[3] are read, as "touch down 0" arrives with only two
    // words.
    return a.size() == 4 && parseFloat(a[2]) && parseFloat(a[3])
               ? Status::ok()
               : Status::error("expected pixel coordinates X Y from the bottom left");
}

Status runTouch(Automation& run, const ScriptLine& line) {
    ScriptInputDevice* input = scriptInput(run);
    if (input == nullptr) {
        return Status::error(kNoInput);
    }
    const int id = *parseInt32(line.args[1]);
    if (line.args[0] == "up") {
        input->touchUp(id);
        return {};
    }
    // Built only after "up" has returned, because that form has no coordinate words to read.
    const Vec2 p{*parseFloat(line.args[2]), *parseFloat(line.args[3])};
    if (line.args[0] == "down") {
        input->touchDown(id, p);
    } else if (input->touchIsDown(id)) {
        input->touchMove(id, p);
    } else {
        // Depends on which fingers earlier commands put down, so checkTouch cannot catch it.
        // Moving finger 2 too early reports "finger 2 is not down (touch down 2 X Y first)".
        return Status::error(fmt::format("finger {} is not down (touch down {} X Y first)", id, id));
    }
    return {};
}

Status checkLook(const Words& a) {
    return parseFloat(a[0]) && parseFloat(a[1]) ? Status::ok() : Status::error("expected degrees DX DY");
}

Status runLook(Automation& run, const ScriptLine& line) {
    ScriptInputDevice* input = scriptInput(run);
    if (input == nullptr) {
        return Status::error(kNoInput);
    }
    input->look(Vec2{*parseFloat(line.args[0]), *parseFloat(line.args[1])});
    return {};
}

// Every reachable button lies on the screen and under no other: what a player at this window
// size could not press.
Status problemsStatus(const std::vector<std::string>& problems) {
    // Gathers all the problems into one error, so a single run shows the whole list: "A" and "B"
    // become "A; B". An empty list gives ok.
    std::string joined;
    for (const std::string& problem : problems) {
        joined += (joined.empty() ? "" : "; ") + problem;
    }
    return joined.empty() ? Status::ok() : Status::error(joined);
}

Status runExpectLayout(Automation& run, const ScriptLine&) {
    UiSystem* ui = run.world().system<UiSystem>();
    return ui != nullptr ? problemsStatus(ui->layoutProblems()) : Status::error("this run has no UI system");
}

Status runAllowOverlap(Automation& run, const ScriptLine& line) {
    UiSystem* ui = run.world().system<UiSystem>();
    if (ui == nullptr) {
        return Status::error("this run has no UI system");
    }
    // The two names are passed on without a look-up here, so this command reports ok whenever
    // there is a UI system.
    ui->allowOverlap(line.args[0], line.args[1]);
    return Status::ok();
}

// Everything the screen shows lies on it and over nothing else but what allow-overlap allowed.
Status runExpectScreenLayout(Automation& run, const ScriptLine&) {
    UiSystem* ui = run.world().system<UiSystem>();
    return ui != nullptr ? problemsStatus(ui->screenLayoutProblems()) : Status::error("this run has no UI system");
}

// Columns follow CommandEntry: name, usage, fewest and most arguments, check, run. The bounds must
// fit the indexes the functions read, since those rarely test the size. A null check means the
// words get no test of their own beyond the count. The last field, recorded, is left out and so is
// true in every row.
constexpr CommandEntry kInputCommands[] = {
    {"click", "click NAME | click X Y", 1, 2, checkClick, runClick},
    {"text", "text OBJECT", 1, 1, nullptr, runText},
    {"expect-layout", "expect-layout", 0, 0, nullptr, runExpectLayout},
    {"allow-overlap", "allow-overlap OBJECT OBJECT", 2, 2, nullptr, runAllowOverlap},
    {"expect-screen-layout", "expect-screen-layout", 0, 0, nullptr, runExpectScreenLayout},
    {"press", "press INPUT", 1, 1, checkInputName, runPress},
    {"release", "release INPUT", 1, 1, checkInputName, runRelease},
    {"hold", "hold INPUT [SECONDS]", 1, 2, checkHold, runHold},
    {"axis", "axis move|look X Y", 3, 3, checkAxis, runAxis},
    {"touch", "touch down|move ID X Y | touch up ID", 2, 4, checkTouch, runTouch},
    {"look", "look DX DY", 2, 2, checkLook, runLook},
};

} // namespace

// A new command needs only a row in kInputCommands; this loop turns each row into a Command and
// puts it in the table.
void addInputCommands(CommandTable& table) {
    for (const CommandEntry& entry : kInputCommands) {
        table.set(toCommand(entry));
    }
}

} // namespace platform::automation
