/*
 * Runs a state machine over named parameters and states and drives clip playback from it.
 * rebuild() turns the names in the data into indices and copies the initial parameter values into
 * mValues; the setters write there and conditionsHold() reads there. advance() moves the time on,
 * picks a transition and, when mEntered is set, lets showState() start the clip. Values set before
 * rebuild() has run are lost, since it fills mValues afresh.
 */
#include "platform/anim/Animator.hpp"

#include "platform/anim/Animation.hpp"
#include "platform/anim/AnimationSystem.hpp"
#include "platform/data/Reflect.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/World.hpp"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

constexpr std::string_view kAnyState = "*";

} // namespace

// Leaves the system here as well as in onDisable() and onDestroy(), each time only when mSystem is
// set, so a component that never joined has nothing to undo.
Animator::~Animator() {
    if (mSystem != nullptr) {
        mSystem->leave(*this);
    }
}

void Animator::awake() {
    rebuild();
}

void Animator::onEnable() {
    if (AnimationSystem* system = world().system<AnimationSystem>()) {
        system->join(*this);
    }
}

void Animator::onDisable() {
    if (mSystem != nullptr) {
        mSystem->leave(*this);
    }
}

void Animator::onDestroy() {
    if (mSystem != nullptr) {
        mSystem->leave(*this);
    }
}

// Searches in data order, so of two parameters with the same name only the first can be reached.
// The index also addresses mValues, which rebuild() fills in the same order.
int Animator::findParameter(std::string_view name) const {
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int Animator::findState(std::string_view name) const {
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void Animator::rebuild() {
    mBuilt = true;
    // Clearing first keeps mValues exactly as long as `parameters`; advance() compares the two
    // sizes to notice edited data.
    mValues.clear();
    for (const AnimatorParameter& p : parameters) {
        mValues.push_back(p.value);
    }
    mTransitions.clear();
    for (std::size_t i = 0; i < transitions.size(); ++i) {
        const AnimatorTransition& t = transitions[i];
        Runtime r;
        // Both "*" and an unknown name end up as -1 in `from`, so the check below looks at the
        // text again to tell them apart. Without it, a misspelt source state would act as a
        // transition from any state.
        r.from = t.from == kAnyState ? -1 : findState(t.from);
        r.to = findState(t.to);
        r.transition = i;
        if ((r.from < 0 && t.from != kAnyState) || r.to < 0) {
            continue; // validate() refuses such data in scenes; code-built machines just skip it
        }
        // One unknown parameter drops the whole transition. conditionsHold() can therefore use the
        // stored indices without testing for -1.
        bool known = true;
        for (const AnimatorCondition& c : t.conditions) {
            r.parameters.push_back(findParameter(c.parameter));
            known = known && r.parameters.back() >= 0;
        }
        if (known) {
            mTransitions.push_back(std::move(r));
        }
    }
    const int start = findState(defaultState);
    // With no match for the default name the machine starts in state 0. That index is also kept
    // when there are no states at all, which is why the readers test states.empty() first.
    mCurrent = start >= 0 ? start : 0;
    mTime = 0.0f;
    // Forgets which clip was shown and marks the state as entered, so the next advance() calls
    // showState() even without a transition.
    mShown = -1;
    mEntered = true;
}

// Does nothing for an unknown name, a parameter of another type, or one that has no slot in
// mValues yet because rebuild() has not run since it was added.
void Animator::setTrigger(std::string_view name) {
    const int i = findParameter(name);
    if (i >= 0 && parameters[static_cast<std::size_t>(i)].type == AnimatorParameterType::trigger &&
        static_cast<std::size_t>(i) < mValues.size()) {
        mValues[static_cast<std::size_t>(i)] = 1.0f;
    }
}

void Animator::resetTrigger(std::string_view name) {
    const int i = findParameter(name);
    if (i >= 0 && parameters[static_cast<std::size_t>(i)].type == AnimatorParameterType::trigger &&
        static_cast<std::size_t>(i) < mValues.size()) {
        mValues[static_cast<std::size_t>(i)] = 0.0f;
    }
}

bool Animator::isTriggerSet(std::string_view name) const {
    const int i = findParameter(name);
    return i >= 0 && parameters[static_cast<std::size_t>(i)].type == AnimatorParameterType::trigger &&
           static_cast<std::size_t>(i) < mValues.size() && mValues[static_cast<std::size_t>(i)] != 0.0f;
}

void Animator::setBool(std::string_view name, bool value) {
    const int i = findParameter(name);
    if (i >= 0 && parameters[static_cast<std::size_t>(i)].type == AnimatorParameterType::boolean &&
        static_cast<std::size_t>(i) < mValues.size()) {
        mValues[static_cast<std::size_t>(i)] = value ? 1.0f : 0.0f;
    }
}

bool Animator::getBool(std::string_view name) const {
    const int i = findParameter(name);
    return i >= 0 && parameters[static_cast<std::size_t>(i)].type == AnimatorParameterType::boolean &&
           static_cast<std::size_t>(i) < mValues.size() && mValues[static_cast<std::size_t>(i)] != 0.0f;
}

void Animator::setFloat(std::string_view name, float value) {
    const int i = findParameter(name);
    // NaN is refused because each comparison with it is false, so neither a greater nor a less
    // condition could hold until the next write.
    if (i >= 0 && parameters[static_cast<std::size_t>(i)].type == AnimatorParameterType::number &&
        static_cast<std::size_t>(i) < mValues.size() && !std::isnan(value)) {
        mValues[static_cast<std::size_t>(i)] = value;
    }
}

float Animator::getFloat(std::string_view name) const {
    const int i = findParameter(name);
    if (i >= 0 && parameters[static_cast<std::size_t>(i)].type == AnimatorParameterType::number &&
        static_cast<std::size_t>(i) < mValues.size()) {
        return mValues[static_cast<std::size_t>(i)];
    }
    return 0.0f;
}

std::string_view Animator::currentState() const {
    // The view points into `states`, so it is valid only until that vector or the name in it
    // changes.
    return states.empty() ? std::string_view{} : std::string_view(states[static_cast<std::size_t>(mCurrent)].name);
}

std::string_view Animator::currentClip() const {
    return states.empty() ? std::string_view{} : std::string_view(states[static_cast<std::size_t>(mCurrent)].clip);
}

float Animator::normalizedTime() const {
    if (states.empty()) {
        return 0.0f;
    }
    const float length = states[static_cast<std::size_t>(mCurrent)].length;
    // Not limited to 1 for a looping state: with a length of 2 and a time of 5 this gives 2.5, so
    // an exit time of 1 stays satisfied after the first pass.
    return length > 0.0f ? mTime / length : 0.0f;
}

bool Animator::play(std::string_view stateName) {
    const int i = findState(stateName);
    if (i < 0) {
        return false;
    }
    // Only records the jump; the clip starts in the next advance(). mShown is left alone so that
    // showState() still knows which clip to fade out. Playing the current state restarts it.
    mCurrent = i;
    mTime = 0.0f;
    mEntered = true;
    return true;
}

// All conditions must hold, so a transition without conditions passes at once and only its exit
// time can hold it back. The caller checks beforehand that the transition has as many parameter
// indices as conditions.
bool Animator::conditionsHold(const Runtime& t) const {
    const auto& conditions = transitions[t.transition].conditions;
    for (std::size_t c = 0; c < conditions.size(); ++c) {
        const float v = mValues[static_cast<std::size_t>(t.parameters[c])];
        bool holds = false;
        switch (conditions[c].mode) {
        case AnimatorConditionMode::trigger:
        // Both modes make the same test here; they differ in advance(), which clears the value
        // only for the trigger mode.
        case AnimatorConditionMode::isTrue:
            holds = v != 0.0f;
            break;
        case AnimatorConditionMode::isFalse:
            holds = v == 0.0f;
            break;
        case AnimatorConditionMode::greater:
            // Strict in both directions: a value equal to the threshold satisfies neither greater
            // nor less.
            holds = v > conditions[c].threshold;
            break;
        case AnimatorConditionMode::less:
            holds = v < conditions[c].threshold;
            break;
        }
        if (!holds) {
            return false;
        }
    }
    return true;
}

void Animator::advance(float dt) {
    // Data edited in code without a rebuild: start again rather than read past the ends.
    if (!mBuilt || mValues.size() != parameters.size() ||
        static_cast<std::size_t>(mCurrent) >= std::max<std::size_t>(states.size(), 1) ||
        (!mTransitions.empty() && mTransitions.back().transition >= transitions.size())) {
        rebuild();
    }
    if (states.empty()) {
        return;
    }
    if (dt > 0.0f) {
        const AnimatorStateData& s = states[static_cast<std::size_t>(mCurrent)];
        mTime += dt * s.speed;
        if (!s.loop) {
            // A finished state rests at its length: with length 0.5 and two steps of 0.4 the time
            // goes 0.4, then 0.8 cut to 0.5, so normalizedTime() is 1 and an exit time of 1 is
            // met.
            mTime = std::clamp(mTime, 0.0f, s.length);
        }
    }
    for (const Runtime& t : mTransitions) {
        // A transition from "*" into the current state is skipped, or it would restart that state
        // on each frame its conditions hold. One that names the current state as both source and
        // target is allowed and does restart it.
        if (t.from >= 0 ? t.from != mCurrent : t.to == mCurrent) {
            continue;
        }
        const AnimatorTransition& data = transitions[t.transition];
        // The small allowance lets a time summed from rounded frame steps count as arrived when it
        // falls a hair short of the exit time.
        if (data.exitTime >= 0.0f && normalizedTime() + 1e-6f < data.exitTime) {
            continue;
        }
        if (data.conditions.size() != t.parameters.size() || !conditionsHold(t)) {
            continue;
        }
        // Triggers are cleared only once the transition is certain to be taken, so one that waits
        // for its exit time or another condition keeps them set.
        for (std::size_t c = 0; c < data.conditions.size(); ++c) {
            if (data.conditions[c].mode == AnimatorConditionMode::trigger) {
                mValues[static_cast<std::size_t>(t.parameters[c])] = 0.0f;
            }
        }
        mCurrent = t.to;
        mTime = 0.0f;
        mEntered = true;
        // Going on with the loop would test later transitions against the new state and could pass
        // through several states in one call.
        break;
    }
    // Runs after the transitions, so when play() is followed by a transition in the same call only
    // the final state's clip starts.
    if (mEntered) {
        showState();
    }
}

void Animator::showState() {
    // The players are gathered once and kept, also across rebuild(); an Animation added below the
    // object later is not picked up.
    if (!mPlayersFound) {
        mPlayersFound = true;
        for (Animation* a : gameObject().getAllInChildren<Animation>(true)) {
            mPlayers.emplace_back(a);
        }
    }
    const AnimatorStateData& s = states[static_cast<std::size_t>(mCurrent)];
    // Must be read before mShown is overwritten. The range test covers a `states` vector that has
    // shrunk since the clip was shown.
    const std::string* before = mShown >= 0 && static_cast<std::size_t>(mShown) < states.size()
                                    ? &states[static_cast<std::size_t>(mShown)].clip
                                    : nullptr;
    mShown = mCurrent;
    mEntered = false;
    for (const Handle<Animation>& handle : mPlayers) {
        Animation* a = handle.get();
        // The handle may outlive its player, so one that is gone is passed over and the rest still
        // play.
        if (a == nullptr) {
            continue;
        }
        AnimationState* clip = s.clip.empty() ? nullptr : a->state(s.clip);
        if (clip == nullptr) {
            if (before != nullptr && !before->empty()) {
                a->fadeOut(*before, clipFade);
            }
            continue;
        }
        clip->layer = clipLayer;
        clip->wrapMode = s.loop ? WrapMode::loop : WrapMode::clampForever;
        clip->speed = s.speed;
        // Rewinds before the cross-fade, so entering a state whose clip is still playing starts
        // that clip over.
        clip->time = 0.0f;
        a->crossFade(s.clip, clipFade, PlayMode::stopSameLayer);
    }
}

// Returns the first problem found, or an empty string when the names all resolve. Transitions come
// before the default state, and an empty default is accepted because rebuild() then falls back to
// state 0.
std::string Animator::validate() const {
    for (const AnimatorTransition& t : transitions) {
        if (t.from != kAnyState && findState(t.from) < 0) {
            return "a transition starts from the unknown state \"" + t.from + "\"";
        }
        if (findState(t.to) < 0) {
            return "a transition leads to the unknown state \"" + t.to + "\"";
        }
        for (const AnimatorCondition& c : t.conditions) {
            if (findParameter(c.parameter) < 0) {
                return "a condition names the unknown parameter \"" + c.parameter + "\"";
            }
        }
    }
    if (!defaultState.empty() && findState(defaultState) < 0) {
        return "the default state \"" + defaultState + "\" is not one of the states";
    }
    return {};
}

void Animator::reflect(TypeBuilder<Animator>& t) {
    t.field("parameters", &Animator::parameters)
        .field("states", &Animator::states)
        .field("transitions", &Animator::transitions)
        .field("defaultState", &Animator::defaultState)
        .field("clipLayer", &Animator::clipLayer)
        .field("clipFade", &Animator::clipFade);
}

} // namespace platform
