/*
 * Builds one game loop configuration from the prepared RunSetup and runs it with or without a
 * window. The headless backend goes straight to the loop; the desktop one first opens its window,
 * then swaps in a working screenshot command and a fuller prepareWorld hook that ties the new
 * world to the window. Scripts are checked against backendCommands before the run, and the loop
 * starts from the same table. The window must outlive the loop, and its pointers into the world
 * are cleared once the loop returns.
 */
#include "app/Backend.hpp"

#include "app/RegisterTypes.hpp"
#include "kit/KitCommands.hpp"
#include "platform/app/AppServices.hpp"
#include "platform/app/GameLoop.hpp"
#include "platform/app/Settings.hpp"
#include "platform/backend/desktop/DesktopWindow.hpp"
#include "platform/backend/desktop/SdlInputDevice.hpp"
#include "platform/core/Log.hpp"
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
    // Without a default label, compilers can warn when a new backend is not handled here; the last
    // return serves only values outside the enum.
    switch (backend) {
    case Backend::headless:
    case Backend::desktop:
        return {}; // both are built in
    }
    return "unknown backend";
}

namespace {

// The window's screenshot command: draws the world as it is and saves a PNG.
platform::Command screenshotCommand(platform::DesktopWindow* window) {
    // With a null window the command keeps its name and argument limits, which is enough for
    // checking a script, but running it reports an error. The lambda holds the raw pointer, so the
    // window must outlive any table with this command.
    platform::Command c;
    c.name = "screenshot";
    c.usage = "screenshot FILE";
    c.minArgs = 1;
    c.maxArgs = 1;
    c.run = [window](platform::Automation& run, const platform::ScriptLine& line) {
        if (window == nullptr) {
            return platform::Status::error("screenshots need the window (run without --headless)");
        }
        std::string error;
        // Reading args[0] relies on the limit of exactly one argument set above.
        if (!window->screenshot(run.world(), line.args[0], error)) {
            return platform::Status::error(error);
        }
        return platform::Status::ok();
    };
    return c;
}

// The advertising simulations: identifiers and mode from the settings, the mode from --ads when
// given (the command line has checked it), the random mode seeded by the run's seed.
platform::AdConfig adConfig(const Options& o, const nlohmann::json* settings) {
    std::vector<std::string> problems;
    platform::AdConfig ads =
        settings != nullptr ? platform::adConfigFromSettings(*settings, problems) : platform::AdConfig{};
    for (const std::string& problem : problems) {
        platform::log::warning("settings: {}", problem);
    }
    // A mode that does not parse leaves the one from the settings in place.
    if (o.ads) {
        if (const std::optional<platform::AdMode> mode = platform::parseAdMode(*o.ads)) {
            ads.mode = *mode;
        }
    }
    ads.seed = o.seed;
    return ads;
}

} // namespace

platform::CommandTable backendCommands(Backend backend) {
    platform::CommandTable table = platform::standardCommands();
    kit::addKitCommands(table);
    if (backend == Backend::desktop) {
        // No window exists yet when scripts are checked, so this stands in until runBackend sets
        // the command again with the real one.
        table.set(screenshotCommand(nullptr));
    }
    return table;
}

int runBackend(Backend backend, RunSetup setup) {
    // The options stay with the caller; `setup` itself is taken by value so that its larger parts
    // can be moved into the config.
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
    config.notice = std::move(setup.notice);
    config.benchFrames = o.benchFrames;
    config.out = setup.out;
    config.err = setup.err;
    // The program's services: the settings document, and the player's file its changes go to.
    platform::AppServicesConfig services;
    if (setup.settings != nullptr) {
        // A copy, which the hooks below can carry by value.
        services.settings = *setup.settings;
    }
    services.userFile = platform::userSettingsPath();
    services.events = setup.out;
    const platform::AdConfig ads = adConfig(o, setup.settings);
    // Captured by value, and installSystems takes its arguments by value too, so each call starts
    // from the same settings.
    config.prepareWorld = [backend, services, ads](platform::World& world) {
        installSystems(world, backend == Backend::desktop, services, ads);
    };
    if (backend == Backend::headless) {
        return platform::runGameLoop(std::move(config));
    }
    platform::WindowOptions window;
    window.width = o.width.value_or(1280);
    window.height = o.height.value_or(720);
    // --fullscreen, or the player's fullscreen setting (the settings page writes it).
    window.fullscreen =
        o.fullscreen || (services.settings.contains(nlohmann::json::json_pointer("/video/fullscreen")) &&
                         services.settings.at(nlohmann::json::json_pointer("/video/fullscreen")) == true);
    // With vsync on, a 60 Hz display would hold frames to about 16.7 ms however fast they were
    // drawn, and the timings would measure the display.
    window.vsync = !o.benchFrames;
    window.screenshotDirectory = platform::dataDirectory(o.dataDir) / "screenshots";
    std::string error;
    std::unique_ptr<platform::DesktopWindow> desktop = platform::DesktopWindow::open(window, error);
    if (!desktop) {
        *setup.err << "escapade: " << error << '\n';
        return 1;
    }
    config.presenter = desktop.get();
    // Replaces the windowless command that backendCommands put in the table.
    config.commands.set(screenshotCommand(desktop.get()));
    platform::DesktopWindow* w = desktop.get();
    // Points into the caller's document, not into the copy in `services`. The contains() test must
    // come first, because operator[] on a const document requires the key to exist.
    const nlohmann::json* bindings = nullptr;
    if (setup.settings != nullptr && setup.settings->contains("bindings")) {
        bindings = &(*setup.settings)["bindings"];
    }
    // Replaces the hook set earlier, so it has to install the systems itself before it can look
    // them up.
    config.prepareWorld = [w, bindings, services, ads](platform::World& world) {
        installSystems(world, true, services, ads);
        if (auto* app = world.system<platform::AppServices>()) {
            app->setFullscreenHook([w](bool fullscreen) { w->setFullscreen(fullscreen); });
            // The window now holds a pointer to a system that the world owns, which is why the
            // listener is cleared after the loop.
            w->setBackgroundListener([app](bool background) { app->setInBackground(background); });
        }
        if (auto* input = world.system<platform::InputSystem>()) {
            // The cast is sound because the device returned is the one just created; the window
            // gets a plain pointer and does not own it.
            auto& device = static_cast<platform::SdlInputDevice&>(
                input->addDevice(std::make_unique<platform::SdlInputDevice>(bindings)));
            w->setInputDevice(&device);
        }
        if (auto* ui = world.system<platform::UiSystem>()) {
            ui->setTextMeasure(w->makeTextMeasure());
        }
        // The world owns its listeners, so the one it calls never outlives it.
        world.scenes().addListener([w, &world](const std::string& /*scene*/) { w->warmUp(world); });
    };
    const int status = platform::runGameLoop(std::move(config));
    desktop->setInputDevice(nullptr); // the world and its devices are gone
    // Its lambda captured a system of that same world.
    desktop->setBackgroundListener(nullptr);
    return status;
}

} // namespace escapade
