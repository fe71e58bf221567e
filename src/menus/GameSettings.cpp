/*
 * Backs the settings page: a button press changes one stored value, hands it to whatever uses it,
 * then redraws the labels. Number settings go through stepFloat, the render scale has its own
 * stepping because 0 means automatic, and the switches flip a stored boolean. refresh reads
 * everything back from storage instead of taking the new value, so storing has to come first. The
 * music track is the exception, kept in the world's key store and not in the settings file.
 * applyStartupSettings reads through the same clamped readers as the page.
 */
#include "menus/GameSettings.hpp"

#include "kit/AimZoom.hpp"
#include "kit/MouseLook.hpp"
#include "kit/PlayerCameraRig.hpp"
#include "menus/MenuFlow.hpp"
#include "menus/SelectMus.hpp"
#include "platform/app/AppServices.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/data/Reflect.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/scene/World.hpp"
#include "platform/ui/TextAccess.hpp"
#include "state/ProgressKeys.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// Each switch is read with the default false both in its toggle and in refresh; a different
// default in one place would make the label disagree with what the next press does.
constexpr std::string_view kInvertY = "/controls/invertY";
constexpr std::string_view kFullscreen = "/video/fullscreen";
constexpr std::string_view kVhs = "/video/vhs";

// An empty handle is skipped, so a page may leave out labels.
void show(const platform::Handle<platform::GameObject>& target, std::string text) {
    if (platform::GameObject* o = target.get()) {
        platform::setText(*o, std::move(text));
    }
}

// Rounded because a plain cast truncates: a product that lands just below 70 would show as 69%.
std::string percent(float v) {
    return fmt::format("{}%", static_cast<int>(std::lround(v * 100.0f)));
}

std::string onOff(bool on) {
    return on ? "ON" : "OFF";
}

// A stored number outside 0 to 3 shows a dash; 3 is the silent choice, not a fourth track.
std::string trackName(std::int32_t track) {
    switch (track) {
    case 0:
        return "TRACK 1";
    case 1:
        return "TRACK 2";
    case 2:
        return "TRACK 3";
    case 3:
        return "NO MUSIC";
    default:
        return "-";
    }
}

// "jump: Space     crouch: C / Left Ctrl", two actions a line.
std::string bindingsList(const platform::AppServices* app) {
    // No services, no "bindings", no "keys", or one of these that is not an object all give an
    // empty string, and start then blanks the label.
    if (app == nullptr) {
        return {};
    }
    const nlohmann::json& settings = app->settings();
    const auto bindings = settings.find("bindings");
    if (bindings == settings.end() || !bindings->is_object()) {
        return {};
    }
    const auto keys = bindings->find("keys");
    if (keys == bindings->end() || !keys->is_object()) {
        return {};
    }
    std::string out;
    int column = 0;
    // nlohmann::json keeps object keys sorted by default, so the actions come out in alphabetical
    // order, not in file order.
    for (auto it = keys->begin(); it != keys->end(); ++it) {
        std::string names;
        // Entries that are not strings are passed over; an action left without names, or whose
        // value is not an array, is listed with a dash.
        if (it->is_array()) {
            for (const auto& k : *it) {
                if (k.is_string()) {
                    names += (names.empty() ? "" : " / ") + k.get<std::string>();
                }
            }
        }
        // Column 0 starts a line and column 1 continues it after five spaces; no newline goes
        // before the very first action. Three actions a, b and c give a and b on the first line
        // and c on the second.
        out += fmt::format("{}{}: {}", column == 0 ? (out.empty() ? "" : "\n") : "     ", it.key(),
                           names.empty() ? "-" : names);
        column = (column + 1) % 2;
    }
    return out;
}

} // namespace

// A number outside the range is pulled to the nearest limit when read: a mouse sensitivity of 9
// comes back as 5. Stepping, labels and startup share this reader, so they agree.
float GameSettings::value(platform::World& world, const Range& range) {
    const platform::AppServices* app = appServices(world);
    const float v = app != nullptr ? app->settingFloat(range.pointer, range.fallback) : range.fallback;
    return std::clamp(v, range.min, range.max);
}

// Zero has to bypass the clamp, which would otherwise lift it to the smallest scale and lose the
// automatic mode. A stored 0.1 becomes the renderer's minimum and 1.5 becomes 1.
float GameSettings::renderScale(platform::World& world) {
    const platform::AppServices* app = appServices(world);
    const float v = app != nullptr ? app->settingFloat(kRenderScale, 0.0f) : 0.0f;
    // `!(v > 0)` also takes a NaN as automatic.
    return !(v > 0.0f) ? 0.0f : std::clamp(v, platform::RenderSystem::kMinRenderScale, 1.0f);
}

// The bindings cannot be changed on this page, so they are written once here and left out of
// refresh.
void GameSettings::start() {
    refresh();
    show(bindingsText, bindingsList(appServices(world())));
}

// A field of view of 67 stepped up by 5 gives 72; 72 / 5 = 14.4 rounds to 14, so the result is 70.
// The step must not be 0, as its size is the divisor.
void GameSettings::stepFloat(const Range& range, float step) {
    // Rounded to the step so that repeated presses land on round values.
    const float raw = value(world(), range) + step;
    const float rounded = std::round(raw / std::abs(step)) * std::abs(step);
    // Clamped after rounding so that the ends hold: a sensitivity of 0.1 stepped down becomes 0
    // and returns to 0.1.
    const float next = std::clamp(rounded, range.min, range.max);
    if (platform::AppServices* app = appServices(world())) {
        // Rounded again as a double because the float 0.7 widens to about 0.69999999, which would
        // end up in the settings.
        app->storeSetting(range.pointer, std::round(static_cast<double>(next) * 100.0) / 100.0);
    }
    apply(range, next);
    refresh();
}

// Counts in quarters from 0 to 4, with 0 as automatic. A scale of 0.6 is 2.4 steps: up gives
// floor(2.401) + 1 = 3, or 75%, and down gives ceil(2.399) - 1 = 2, or 50%.
void GameSettings::stepRenderScale(int direction) {
    // From a value between two steps (0.6 from a file) the next step in the pressed direction.
    const float steps = renderScale(world()) / kRenderScaleStep;
    // Lets a value a hair off a step count as that step. Without it 2.9999 would step up to 3,
    // which the label already shows, and the press would seem to do nothing.
    constexpr float kSlack = 1e-3f;
    const float next = direction > 0 ? std::floor(steps + kSlack) + 1.0f : std::ceil(steps - kSlack) - 1.0f;
    // The ends do not wrap: down from automatic gives -1 and returns to 0, up from 100% gives 5
    // and returns to 4.
    const float scale = std::clamp(next, 0.0f, 1.0f / kRenderScaleStep) * kRenderScaleStep;
    if (platform::AppServices* app = appServices(world())) {
        // Quarters are exact in binary, so the rounding that stepFloat does before storing is not
        // needed.
        app->storeSetting(kRenderScale, static_cast<double>(scale));
    }
    if (auto* render = world().system<platform::RenderSystem>()) {
        render->setRenderScale(scale);
    }
    refresh();
}

// The setting is recognised by its path, so a new Range needs a branch here to take effect at
// once; without one it is only stored. Targets that the running world does not have are skipped.
void GameSettings::apply(const Range& range, float v) {
    platform::World& w = world();
    if (range.pointer == kMaster.pointer) {
        if (auto* audio = w.system<platform::AudioSystem>()) {
            audio->setVolume(v);
        }
    } else if (range.pointer == kMusic.pointer) {
        if (auto* music = w.findObjectOfType<SelectMus>()) {
            music->applyMusicVolume(v);
        }
    } else if (range.pointer == kSensitivity.pointer) {
        // ReloadSettings is given no value, so stepFloat must store the new one before it calls
        // apply.
        if (auto* look = w.findObjectOfType<kit::MouseLook>()) {
            look->ReloadSettings();
        }
    } else if (range.pointer == kFieldOfView.pointer) {
        // The angle goes to the rig, to the zoom's defaultFov and to the camera itself, so that
        // none of them is left with the old one.
        if (auto* rig = w.findObjectOfType<kit::PlayerCameraRig>()) {
            rig->fieldOfView = v;
        }
        if (auto* zoom = w.findObjectOfType<kit::AimZoom>()) {
            zoom->defaultFov = v;
        }
        if (auto* render = w.system<platform::RenderSystem>()) {
            if (platform::Camera* camera = render->mainCamera()) {
                camera->setFov(v);
            }
        }
    }
    // The audio system has one volume of its own (the master); the effects volume is stored for
    // the game's effect sounds to read.
}

void GameSettings::ToggleInvertY() {
    platform::AppServices* app = appServices(world());
    // Without app services there is nothing to flip, so the switch stops before touching the game
    // or the label.
    if (app == nullptr) {
        return;
    }
    app->storeSetting(kInvertY, !app->settingBool(kInvertY, false));
    if (auto* look = world().findObjectOfType<kit::MouseLook>()) {
        look->ReloadSettings();
    }
    refresh();
}

void GameSettings::ToggleFullscreen() {
    platform::AppServices* app = appServices(world());
    if (app == nullptr) {
        return;
    }
    // Worked out once and used for both the stored value and the applied one, so the two cannot
    // differ.
    const bool on = !app->settingBool(kFullscreen, false);
    app->storeSetting(kFullscreen, on);
    app->applyFullscreen(on);
    refresh();
}

void GameSettings::ToggleVhs() {
    platform::AppServices* app = appServices(world());
    if (app == nullptr) {
        return;
    }
    // Stored before the message goes out, because the message carries no value.
    app->storeSetting(kVhs, !app->settingBool(kVhs, false));
    // The camera's tape pass reads the setting again (it sits in a folder this one cannot see).
    if (auto* render = world().system<platform::RenderSystem>()) {
        if (platform::Camera* camera = render->mainCamera()) {
            world().sendMessage(camera->gameObject(), "ReloadSettings");
        }
    }
    refresh();
}

void GameSettings::NextTrack() {
    if (auto* music = world().findObjectOfType<SelectMus>()) {
        music->SelectTrack();
    }
    // Reads the track back from the key store, so the label shows what SelectTrack left there, or
    // stays the same when there is no SelectMus.
    refresh();
}

// Redraws every label except the bindings, whichever setting changed. Without app services it
// shows the defaults, AUTO and OFF.
void GameSettings::refresh() {
    platform::World& w = world();
    const platform::AppServices* app = appServices(w);
    show(masterText, percent(value(w, kMaster)));
    show(musicText, percent(value(w, kMusic)));
    show(effectsText, percent(value(w, kEffects)));
    show(sensitivityText, fmt::format("{:.1f}x", value(w, kSensitivity)));
    show(fieldOfViewText, fmt::format("{}", static_cast<int>(std::lround(value(w, kFieldOfView)))));
    const float scale = renderScale(w);
    show(renderScaleText, scale > 0.0f ? percent(scale) : "AUTO");
    show(invertYText, onOff(app != nullptr && app->settingBool(kInvertY, false)));
    show(fullscreenText, onOff(app != nullptr && app->settingBool(kFullscreen, false)));
    show(vhsText, onOff(app != nullptr && app->settingBool(kVhs, false)));
    show(trackText, trackName(readKey(w.store(), keys::MusicTrack)));
}

void GameSettings::reflect(platform::TypeBuilder<GameSettings>& t) {
    t.field("masterText", &GameSettings::masterText)
        .field("musicText", &GameSettings::musicText)
        .field("effectsText", &GameSettings::effectsText)
        .field("sensitivityText", &GameSettings::sensitivityText)
        .field("invertYText", &GameSettings::invertYText)
        .field("fieldOfViewText", &GameSettings::fieldOfViewText)
        .field("renderScaleText", &GameSettings::renderScaleText)
        .field("fullscreenText", &GameSettings::fullscreenText)
        .field("vhsText", &GameSettings::vhsText)
        .field("trackText", &GameSettings::trackText)
        .field("bindingsText", &GameSettings::bindingsText);
    t.operation("MasterDown", &GameSettings::MasterDown)
        .operation("MasterUp", &GameSettings::MasterUp)
        .operation("MusicDown", &GameSettings::MusicDown)
        .operation("MusicUp", &GameSettings::MusicUp)
        .operation("EffectsDown", &GameSettings::EffectsDown)
        .operation("EffectsUp", &GameSettings::EffectsUp)
        .operation("SensitivityDown", &GameSettings::SensitivityDown)
        .operation("SensitivityUp", &GameSettings::SensitivityUp)
        .operation("FieldOfViewDown", &GameSettings::FieldOfViewDown)
        .operation("FieldOfViewUp", &GameSettings::FieldOfViewUp)
        .operation("RenderScaleDown", &GameSettings::RenderScaleDown)
        .operation("RenderScaleUp", &GameSettings::RenderScaleUp)
        .operation("ToggleInvertY", &GameSettings::ToggleInvertY)
        .operation("ToggleFullscreen", &GameSettings::ToggleFullscreen)
        .operation("ToggleVhs", &GameSettings::ToggleVhs)
        .operation("NextTrack", &GameSettings::NextTrack);
}

void applyStartupSettings(platform::World& world) {
    const platform::AppServices* app = appServices(world);
    // Without app services the engine keeps its own values and is not given the defaults.
    if (app == nullptr) {
        return;
    }
    if (auto* audio = world.system<platform::AudioSystem>()) {
        audio->setVolume(GameSettings::value(world, GameSettings::kMaster));
    }
    if (auto* render = world.system<platform::RenderSystem>()) {
        // Unlike the two readers, settingInt does not know the range, so the level is clamped
        // here: a stored 7 becomes 2, which is also the default.
        render->setQualityLevel(std::clamp(app->settingInt("/video/quality", 2), 0, 2), true);
        render->setRenderScale(GameSettings::renderScale(world));
    }
}

} // namespace game
