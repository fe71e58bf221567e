#pragma once
// The data of an Animator's state machine, as a scene declares it:
//
//   {"type": "Animator", "defaultState": "Idle",
//    "parameters": [{"name": "Slide", "type": "trigger"}, {"name": "Walk", "type": "bool"},
//                   {"name": "speed", "type": "float", "value": 0}],
//    "states": [{"name": "Idle", "clip": "idle", "length": 1, "loop": true},
//               {"name": "Slide", "clip": "slide", "length": 0.5}],
//    "transitions": [{"from": "Idle", "to": "Slide", "conditions": [{"parameter": "Slide", "mode": "trigger"}]},
//                    {"from": "Slide", "to": "Idle", "exitTime": 1},
//                    {"from": "*", "to": "Idle", "conditions": [{"parameter": "speed", "mode": "less", "threshold":
//                    0.1}]}]}
//
// A condition's mode is "trigger" (set, and consumed when the transition is taken), "true",
// "false" (a boolean), "greater" or "less" (a float against the threshold). A transition's
// "from" is a state name or "*" (any state); "exitTime" (normalised time of the current state,
// optional) holds the transition back until the state has played that far.

#include "platform/data/FieldTraits.hpp"

#include <string>
#include <vector>

namespace platform {

enum class AnimatorParameterType { trigger, boolean, number };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::trigger;
    /// Initial value: 0 or 1 for booleans (and triggers), any number for floats.
    float value = 0.0f;
};

struct AnimatorStateData {
    std::string name;
    /// The clip a renderer plays for this state; may be empty.
    std::string clip;
    float length = 1.0f;
    float speed = 1.0f;
    bool loop = false;
};

enum class AnimatorConditionMode { trigger, isTrue, isFalse, greater, less };

struct AnimatorCondition {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::trigger;
    float threshold = 0.0f;
};

struct AnimatorTransition {
    /// A state name or "*".
    std::string from;
    std::string to;
    std::vector<AnimatorCondition> conditions;
    /// Normalised time the current state must reach first; negative: none.
    float exitTime = -1.0f;
};

template <>
struct FieldTraits<AnimatorParameter> : ValueCopy<AnimatorParameter> {
    static std::string expected() { return "a parameter {\"name\", \"type\", \"value\" (optional)}"; }
    static void read(AnimatorParameter& v, const nlohmann::json& j, LoadContext& ctx);
    static std::string text(const AnimatorParameter& p) { return p.name; }
};

template <>
struct FieldTraits<AnimatorStateData> : ValueCopy<AnimatorStateData> {
    static std::string expected() {
        return "a state {\"name\", \"clip\", \"length\", \"speed\", \"loop\" (all optional but the name)}";
    }
    static void read(AnimatorStateData& v, const nlohmann::json& j, LoadContext& ctx);
    static std::string text(const AnimatorStateData& s) { return s.name; }
};

template <>
struct FieldTraits<AnimatorTransition> : ValueCopy<AnimatorTransition> {
    static std::string expected() {
        return "a transition {\"from\", \"to\", \"conditions\" (optional), \"exitTime\" (optional)}";
    }
    static void read(AnimatorTransition& v, const nlohmann::json& j, LoadContext& ctx);
    static std::string text(const AnimatorTransition& t) { return t.from + "->" + t.to; }
};

} // namespace platform
