#pragma once

#include "platform/anim/AnimatorData.hpp"
#include "platform/scene/Behaviour.hpp"
#include "platform/scene/Handle.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Animation;
class AnimationSystem;
template <typename T>
class TypeBuilder;

/// A small animation state machine from data (registered as "Animator"): parameters (triggers,
/// booleans, floats), states with a clip, and transitions on conditions (see AnimatorData.hpp).
/// Advanced by the AnimationSystem after update with the scaled frame time: the current state's
/// time moves on, then the first transition (in data order) from the current state or from "*"
/// whose conditions all hold is taken, at most one per frame. Transitions are immediate.
///
/// A trigger stays set until a transition that names it is taken (or resetTrigger). Parameter
/// names the controller does not declare are ignored by every setter; their getters read false
/// or 0. Disabled, nothing advances and no transition is taken.
///
/// Each state plays its clip: on entering a state, every Animation on the object and below it
/// that has the state's clip cross-fades to it over `clipFade` seconds on layer `clipLayer`
/// (above the clips game code plays on layer 0), from its start, at the state's speed, looping
/// for a looping state and holding its last pose otherwise. A state without a clip (or a player
/// without it) fades the clip of the state before out, so the layers below show again. The
/// AnimationSystem advances the Animators before the Animations, so a clip starts in the frame
/// its state does.
///
/// Fields (scene data): parameters, states, transitions, defaultState (empty: the first state),
/// clipLayer (1), clipFade (0.1 s).
/// The machine is built when the component wakes; validate() refuses transitions and conditions
/// that name unknown states or parameters.
class Animator final : public Behaviour {
public:
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorStateData> states;
    std::vector<AnimatorTransition> transitions;
    std::string defaultState;
    /// The Animation layer the states' clips play on.
    int clipLayer = 1;
    /// Seconds a state's clip takes to fade in (and the one before it to fade out).
    float clipFade = 0.1f;

    Animator() = default;
    ~Animator() override;

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);
    bool isTriggerSet(std::string_view name) const;
    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name) const;
    void setFloat(std::string_view name, float value);
    float getFloat(std::string_view name) const;
    bool hasParameter(std::string_view name) const { return findParameter(name) >= 0; }

    /// The current state's name (empty with no states).
    std::string_view currentState() const;
    bool isInState(std::string_view name) const { return !states.empty() && currentState() == name; }
    /// The current state's clip name (empty with no states).
    std::string_view currentClip() const;
    /// Seconds in the current state, times its speed (a loop's time keeps counting).
    float stateTime() const { return mTime; }
    /// stateTime / length of the current state (0 for a length of 0).
    float normalizedTime() const;
    /// Jumps to a state at once (time 0); false when there is no such state.
    bool play(std::string_view stateName);

    /// Advances the current state by `dt` seconds and takes at most one transition.
    void advance(float dt);
    /// Builds the machine again from the data (after code changed parameters, states or
    /// transitions of an awake component): parameters back to their initial values, the default
    /// state at time 0.
    void rebuild();

    std::string validate() const;
    static void reflect(TypeBuilder<Animator>& t);

private:
    friend class AnimationSystem;

    struct Runtime {
        int from = -1; // -1: any state
        int to = 0;
        std::size_t transition = 0;  // index in `transitions`
        std::vector<int> parameters; // index of each condition's parameter
    };

    int findParameter(std::string_view name) const;
    int findState(std::string_view name) const;
    bool conditionsHold(const Runtime& t) const;
    /// Starts the current state's clip on the players (and fades out the one before).
    void showState();

    std::vector<float> mValues;
    std::vector<Runtime> mTransitions;
    /// The clip players the states' clips play on, found when the clips first play.
    std::vector<Handle<Animation>> mPlayers;
    bool mPlayersFound = false;
    /// The state whose clip the players show (-1: none yet), and whether a state has been entered
    /// since (a transition, play(), a rebuild) and its clip is still to start.
    int mShown = -1;
    bool mEntered = true;
    int mCurrent = 0;
    float mTime = 0.0f;
    bool mBuilt = false;
    AnimationSystem* mSystem = nullptr;
};

} // namespace platform
