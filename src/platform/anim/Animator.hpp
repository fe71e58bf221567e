#pragma once

#include "platform/anim/AnimatorData.hpp"
#include "platform/scene/Behaviour.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace platform {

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
/// Fields (scene data): parameters, states, transitions, defaultState (empty: the first state).
/// The machine is built when the component wakes; validate() refuses transitions and conditions
/// that name unknown states or parameters.
class Animator final : public Behaviour {
public:
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorStateData> states;
    std::vector<AnimatorTransition> transitions;
    std::string defaultState;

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

    std::vector<float> mValues;
    std::vector<Runtime> mTransitions;
    int mCurrent = 0;
    float mTime = 0.0f;
    bool mBuilt = false;
    AnimationSystem* mSystem = nullptr;
};

} // namespace platform
