#pragma once
// The player rig as the game ships it (content/templates/player.json with its weapons), the
// weapons' pool, a floor and whatever targets a test adds, stepped with a fixed frame time. The
// audio device records every voice it is asked to play, so tests can read when shots sound.

#include "../kit/PlayerTemplateTypes.hpp"
#include "GameModels.hpp"

#include "npc/NpcTypes.hpp"
#include "weapons/WeaponBehavior.hpp"
#include "weapons/WeaponHits.hpp"

#include "kit/AimZoom.hpp"
#include "kit/Damageable.hpp"
#include "kit/ImpactEffects.hpp"
#include "kit/InputMapper.hpp"
#include "kit/PlayerMotor.hpp"
#include "kit/WeaponInventory.hpp"

#include "platform/audio/AudioClip.hpp"
#include "platform/audio/AudioDevice.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/data/Content.hpp"
#include "platform/data/Reflect.hpp"
#include "platform/input/InputSystem.hpp"
#include "platform/nav/NavSystem.hpp"
#include "platform/physics/PhysicsSystem.hpp"
#include "platform/scene/World.hpp"
#include "platform/ui/UiSystem.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace game::test {

/// Every voice a device was asked to play: the clip, and when on the audio clock it starts.
struct PlayedVoice {
    std::string clip;
    double start = 0.0;
    /// The audio clock when it was asked for.
    double askedAt = 0.0;
};

class RecordingAudioDevice final : public platform::AudioDevice {
public:
    explicit RecordingAudioDevice(std::vector<PlayedVoice>& log) : mLog(log) {}
    std::string_view name() const override { return "recording"; }
    bool isNull() const override { return true; }
    double dspTime() const override { return mInner->dspTime(); }
    void update(double unscaledDt) override { mInner->update(unscaledDt); }
    void addClip(const platform::AudioClip& clip) override { mInner->addClip(clip); }
    platform::VoiceId play(const platform::AudioClip& clip, const platform::VoiceParams& params,
                           double startDspTime) override {
        mLog.push_back(PlayedVoice{clip.name(), std::max(startDspTime, mInner->dspTime()), mInner->dspTime()});
        return mInner->play(clip, params, startDspTime);
    }
    void setParams(platform::VoiceId voice, const platform::VoiceParams& params) override {
        mInner->setParams(voice, params);
    }
    void stop(platform::VoiceId voice) override { mInner->stop(voice); }
    bool isPlaying(platform::VoiceId voice) const override { return mInner->isPlaying(voice); }
    double voiceTime(platform::VoiceId voice) const override { return mInner->voiceTime(voice); }
    double voiceStartTime(platform::VoiceId voice) const override { return mInner->voiceStartTime(voice); }
    float voiceGainNow(platform::VoiceId voice) const override { return mInner->voiceGainNow(voice); }
    void setListener(const platform::ListenerPose& listener) override { mInner->setListener(listener); }
    int activeVoiceCount() const override { return mInner->activeVoiceCount(); }

private:
    std::vector<PlayedVoice>& mLog;
    std::unique_ptr<platform::AudioDevice> mInner = platform::makeNullAudioDevice();
};

/// A receiver that counts the blows it takes (an NPC's body or body part, a prop), and may say
/// it takes no weapon blows now.
class CountingReceiver final : public kit::Damageable, public WeaponHitGate {
public:
    int hits = 0;
    float total = 0.0F;
    bool open = true;
    kit::Hit last;
    void takeDamage(const kit::Hit& hit) override {
        ++hits;
        total += hit.amount;
        last = hit;
    }
    bool takesWeaponHit() const override { return open; }
    static void reflect(platform::TypeBuilder<CountingReceiver>& t) { t.field("open", &CountingReceiver::open); }
};

inline platform::TypeRegistry& rigTypes() {
    static platform::TypeRegistry types = [] {
        platform::TypeRegistry t;
        kit::test::registerPlayerTemplateTypes(t);
        // NPCs as the game ships them, for the blows that reach their body parts.
        platform::registerNavTypes(t);
        game::registerNpcTypes(t);
        platform::registerType<CountingReceiver>(t, "CountingReceiver");
        return t;
    }();
    return types;
}

class WeaponRig : public ::testing::Test {
protected:
    static constexpr float kDt = 0.02F;

    /// Loads the rig with `extra` objects (a JSON list of scene objects, comma-led) and draws
    /// weapon `number` at once (a weapon drawn in the level's opening seconds is ready at once).
    /// `overrides` are the player template copy's overrides (a JSON object's members).
    void load(int number, const std::string& extra = "", const std::string& overrides = "") {
        world.clock().setFixedDeltaTime(kDt);
        platform::test::placeGameModels(library);
        const auto scene = nlohmann::json::parse(R"({"objects": [
          {"id": "floor", "name": "Floor", "transform": {"position": [0, -0.5, 0]},
           "components": [{"type": "BoxCollider", "size": [60, 1, 60]}]},
          {"id": "player", "template": "player", "transform": {"position": [0, 0.9, 0]},
           "overrides": {)" + overrides + R"(}},
          {"id": "pool", "template": "weapons/pool"})" +
                                                 extra + "]}");
        platform::ContentError error;
        std::vector<platform::GameObject*> made;
        ASSERT_TRUE(library.loadScene(world, scene, "test", made, error)) << error.text();
        for (platform::GameObject* root : made) {
            world.wake(*root);
        }
        inventory = world.findObjectOfType<kit::WeaponInventory>();
        ASSERT_NE(inventory, nullptr);
        motor = world.findObjectOfType<kit::PlayerMotor>();
        aim = world.findObjectOfType<kit::AimZoom>();
        effects = world.findObjectOfType<kit::ImpactEffects>();
        steps(1);
        draw(number);
    }

    void draw(int number) {
        kit::WeaponLink* w = inventory->weapon(number);
        ASSERT_NE(w, nullptr);
        w->haveWeapon = true;
        inventory->selectWeapon(number);
        steps(20);
        ASSERT_EQ(inventory->currentWeaponNumber, number);
        weapon = dynamic_cast<WeaponBehavior*>(w);
        ASSERT_NE(weapon, nullptr);
    }

    void steps(int n) {
        for (int i = 0; i < n; ++i) {
            world.step(kDt);
        }
    }
    void seconds(float s) { steps(static_cast<int>(s / kDt + 0.5F)); }
    platform::ScriptInputDevice& input() { return inputSystem.script(); }
    /// Presses a button for one frame and lets the next frame run.
    void tap(platform::InputButton b) {
        input().press(b);
        steps(1);
        input().release(b);
        steps(1);
    }
    /// The voices of `clip` asked for so far.
    std::vector<PlayedVoice> played(const std::string& clip) const {
        std::vector<PlayedVoice> out;
        for (const PlayedVoice& v : voices) {
            if (v.clip == clip) {
                out.push_back(v);
            }
        }
        return out;
    }
    float now() const { return world.clock().time(); }

    std::vector<PlayedVoice> voices;
    platform::ContentLibrary library{ESCAPADE_SOURCE_DIR "/content", rigTypes()};
    platform::World world{platform::WorldConfig{.seed = 7, .types = &rigTypes()}};
    platform::InputSystem& inputSystem = world.addSystem(std::make_unique<platform::InputSystem>());
    platform::PhysicsSystem& physics = world.addSystem(std::make_unique<platform::PhysicsSystem>());
    platform::UiSystem& ui = world.addSystem(std::make_unique<platform::UiSystem>(world));
    platform::AudioSystem& audio =
        world.addSystem(std::make_unique<platform::AudioSystem>(std::make_unique<RecordingAudioDevice>(voices)));
    kit::WeaponInventory* inventory = nullptr;
    kit::PlayerMotor* motor = nullptr;
    kit::AimZoom* aim = nullptr;
    kit::ImpactEffects* effects = nullptr;
    WeaponBehavior* weapon = nullptr;
};

/// A box target `distance` metres in front of the player's eyes.
inline std::string target(const std::string& name, float distance, int layer, const std::string& tag,
                          const std::string& components, float width = 4.0F) {
    return R"(, {"name": ")" + name + R"(", "layer": )" + std::to_string(layer) + R"(, "tag": ")" + tag +
           R"(", "transform": {"position": [0, 1.65, )" + std::to_string(distance) +
           R"(]}, "components": [{"type": "BoxCollider", "size": [)" + std::to_string(width) + ", " +
           std::to_string(width) + R"(, 0.5]})" + components + "]}";
}

} // namespace game::test
