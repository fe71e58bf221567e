#include "app/Backend.hpp"

#include "app/RegisterTypes.hpp"
#include "platform/app/GameLoop.hpp"
#include "platform/backend/desktop/DesktopWindow.hpp"
#include "platform/backend/desktop/SdlInputDevice.hpp"
#include "platform/core/Paths.hpp"
#include "platform/input/InputSystem.hpp"
#include "platform/scene/World.hpp"
#include "platform/ui/UiSystem.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace escapade {

Backend chooseBackend(const Options& options) {
    return options.headless ? Backend::headless : Backend::desktop;
}

std::string backendUnavailable(Backend backend) {
    switch (backend) {
    case Backend::headless:
        return {};
    case Backend::desktop:
        return {};
    }
    return "unknown backend";
}

namespace {

// The window's screenshot command: draws the world as it is and saves a PNG.
platform::Command screenshotCommand(platform::DesktopWindow* window) {
    platform::Command c;
    c.name = "screenshot";
    c.usage = "screenshot FILE";
    c.minArgs = 1;
    c.maxArgs = 1;
    c.run = [window](platform::Automation& run, const platform::ScriptLine& line) -> std::string {
        if (window == nullptr) {
            return "screenshots need the window (run without --headless)";
        }
        std::string error;
        if (!window->screenshot(run.world(), line.args[0], error)) {
            return error;
        }
        return {};
    };
    return c;
}

} // namespace

platform::CommandTable backendCommands(Backend backend) {
    platform::CommandTable table = platform::standardCommands();
    if (backend == Backend::desktop) {
        table.set(screenshotCommand(nullptr));
    }
    return table;
}

int runBackend(Backend backend, RunSetup setup) {
    const Options& o = *setup.options;
    platform::GameLoopConfig config;
    config.seed = o.seed;
    config.dt = o.dt;
    config.frames = o.frames;
    config.types = setup.types;
    config.store = setup.store;
    config.loader = std::move(setup.loader);
    config.scenes = std::move(setup.scenes);
    config.startScene = std::move(setup.startScene);
    config.script = std::move(setup.script);
    config.commands = backendCommands(backend);
    config.record = setup.record;
    config.benchFrames = o.benchFrames;
    config.out = setup.out;
    config.err = setup.err;
    config.prepareWorld = [backend](platform::World& world) { installSystems(world, backend == Backend::desktop); };
    if (backend == Backend::headless) {
        return platform::runGameLoop(std::move(config));
    }
    platform::WindowOptions window;
    window.width = o.width.value_or(1280);
    window.height = o.height.value_or(720);
    window.fullscreen = o.fullscreen;
    window.vsync = !o.benchFrames;
    window.screenshotDirectory = platform::dataDirectory(o.dataDir) / "screenshots";
    std::string error;
    std::unique_ptr<platform::DesktopWindow> desktop = platform::DesktopWindow::open(window, error);
    if (!desktop) {
        *setup.err << "escapade: " << error << '\n';
        return 1;
    }
    config.presenter = desktop.get();
    config.commands.set(screenshotCommand(desktop.get()));
    platform::DesktopWindow* w = desktop.get();
    const nlohmann::json* bindings = nullptr;
    if (setup.settings != nullptr && setup.settings->contains("bindings")) {
        bindings = &(*setup.settings)["bindings"];
    }
    config.prepareWorld = [w, bindings](platform::World& world) {
        installSystems(world, true);
        if (auto* input = world.system<platform::InputSystem>()) {
            auto& device = static_cast<platform::SdlInputDevice&>(
                input->addDevice(std::make_unique<platform::SdlInputDevice>(bindings)));
            w->setInputDevice(&device);
        }
        if (auto* ui = world.system<platform::UiSystem>()) {
            ui->setTextMeasure(w->makeTextMeasure());
        }
    };
    const int status = platform::runGameLoop(std::move(config));
    desktop->setInputDevice(nullptr); // the world and its devices are gone
    return status;
}

} // namespace escapade
