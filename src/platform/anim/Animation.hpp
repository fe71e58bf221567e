#pragma once

#include "platform/anim/AnimationState.hpp"
#include "platform/scene/Behaviour.hpp"
#include "platform/scene/Handle.hpp"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class AnimationSystem;
template <typename T>
class TypeBuilder;

/// The legacy clip player (registered as "Animation"): named clip states played, cross-faded,
/// rewound and stopped by name. Pure state, advanced by the AnimationSystem after update with the
/// scaled frame time (so it is frozen at time scale 0, and while the component is disabled).
/// Renderers read the states to pose their models.
///
/// A name with no state is a no-op everywhere: play and crossFade return false, state() returns
/// null, isPlaying and hasState return false.
///
/// Fields (scene data): clips (a list of {name, length, wrap, events}, see AnimationClip.hpp),
/// clip (the default clip's name), playAutomatically (true: the default clip plays when the
/// component is enabled), wrapMode (for clips whose wrap is "default"; "once" when not set),
/// posesObject (true: the clips' keys move the object; false: they are only read through pose(),
/// by a component that places the object itself and adds them, like the player's camera rig).
/// The states are made from `clips` when the component wakes; addClip adds one later.
class Animation final : public Behaviour {
public:
    std::vector<AnimationClip> clips;
    std::string clip;
    bool playAutomatically = true;
    WrapMode wrapMode = WrapMode::useDefault;
    bool posesObject = true;

    /// The playing clips' keys now, blended by their weights; a channel no playing clip keys is
    /// not set (and keeps its rest value: no offset, no turn, unit scale).
    struct Pose {
        Vec3 position{0.0f};
        Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        Vec3 scale{1.0f};
        bool hasPosition = false;
        bool hasRotation = false;
        bool hasScale = false;
    };

    Animation() = default;
    ~Animation() override;

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    /// Adds a state for the clip, or replaces the clip of the state of that name (keeping its
    /// playback values).
    AnimationState& addClip(AnimationClip clip);

    /// Starts the clip at once at full weight, without blending, and stops the other states of
    /// its layer (or of every layer). A state already playing goes on from its time. False when
    /// there is no such state.
    bool play(std::string_view name, PlayMode mode = PlayMode::stopSameLayer);
    /// Plays the default clip (`clip`); false without one.
    bool play();
    /// Fades the clip in to weight 1 over `fade` seconds and fades the other playing states of its
    /// layer (or of every layer) out to 0, stopping each as it reaches 0. A fade of 0 or less
    /// is a play.
    bool crossFade(std::string_view name, float fade = 0.3f, PlayMode mode = PlayMode::stopSameLayer);
    /// Fades a playing clip out to weight 0 over `fade` seconds and stops it there (at once for a
    /// fade of 0 or less), leaving the other clips alone. False when it is not playing.
    bool fadeOut(std::string_view name, float fade = 0.3f);
    /// Time back to 0 (playing or not).
    void rewind(std::string_view name);
    void rewind();
    /// Stops every state: not playing, weight 0, time 0.
    void stop();
    void stop(std::string_view name);
    bool isPlaying(std::string_view name) const;
    /// Any state playing.
    bool isPlaying() const;
    bool hasState(std::string_view name) const { return state(name) != nullptr; }
    /// The state, or null. Its address stays valid for the component's life.
    AnimationState* state(std::string_view name);
    const AnimationState* state(std::string_view name) const;
    const std::vector<std::unique_ptr<AnimationState>>& states() const { return mStates; }

    void setPlayAutomatically(bool value) { playAutomatically = value; }
    /// Sets the default wrap mode and the wrap mode of every state.
    void setWrapMode(WrapMode mode);

    /// Advances every playing state by `dt` seconds (scaled), moves the fades and collects the
    /// events crossed. Called by the AnimationSystem; events are fired by it afterwards.
    struct FiredEvent {
        int state = 0;
        int event = 0;
    };
    void advance(float dt, std::vector<FiredEvent>& fired);
    /// Fires one collected event: "Type.Operation" through the world's type info, or a message.
    void fire(const FiredEvent& event);
    Pose pose() const;
    /// Poses the object (local position, rotation, scale) from pose(); channels no playing clip
    /// keys are left alone. The AnimationSystem calls it after each advance, so renderers,
    /// colliders and children see the animated pose. False when no playing state moved the object
    /// (always when posesObject is off).
    bool applyPose();
    /// Poses the bones below the object from the playing model clips: layers from the highest
    /// down, each taking what weight the layers above it left (a layer whose weights sum past the
    /// remainder is scaled to it), and the bones' rest pose filling the rest. Bones no playing clip
    /// keys go back to rest. Nothing moves while no model clip plays (a ragdoll or game code may
    /// own the bones then). False when nothing moved. No allocation once bound.
    bool poseBones();
    /// Number of bones the model clips move (bound when the component wakes).
    int boneCount() const { return static_cast<int>(mBones.size()); }

    static void reflect(TypeBuilder<Animation>& t);

private:
    friend class AnimationSystem;

    void ensureStates();
    void stopState(AnimationState& s);
    void startFade(AnimationState& s, float to, float length, bool stopAfter);
    WrapMode resolvedWrap(WrapMode clipWrap) const;
    void collectEvents(int stateIndex, const AnimationState& s, float from, float to,
                       std::vector<FiredEvent>& fired) const;

    void bindBones(AnimationState& s);
    void updateMask(AnimationState& s);

    struct BoneSlot {
        std::string path;
        Handle<Transform> bone;
        Vec3 restPosition{0.0f};
        Quat restRotation{1.0f, 0.0f, 0.0f, 0.0f};
        Vec3 restScale{1.0f};
        // The blend in progress.
        Vec3 position{0.0f};
        Quat rotation{0.0f, 0.0f, 0.0f, 0.0f};
        Vec3 scale{0.0f};
        float remaining = 1.0f;
        float layerSum = 0.0f;
    };
    std::vector<BoneSlot> mBones;
    bool mAwake = false;

    std::vector<std::unique_ptr<AnimationState>> mStates;
    /// Every clip's data, stable for the events the states refer to.
    std::vector<std::unique_ptr<AnimationClip>> mClipData;
    bool mStatesBuilt = false;
    AnimationSystem* mSystem = nullptr;
};

} // namespace platform
