/*
 * Reads the parameters, states and transitions of an Animator from JSON objects. Each read() first
 * refuses unknown keys, then resets its target to the defaults and fills in the keys one by one,
 * stopping at the first failure, which is reported through the LoadContext. Whether a transition's
 * names match a state or parameter is not decided here, because each reader sees a single object;
 * Animator::validate() does that once the lists are complete.
 */
#include "platform/anim/AnimatorData.hpp"

#include "platform/anim/ObjectReader.hpp"
#include "platform/data/Reflect.hpp"

#include <cmath>

namespace platform {

namespace {

// Meant to run after readKey() has succeeded, since that accepts an empty string for a required
// key. The scope makes the error point at the key and not at the object around it.
bool requireName(const std::string& name, const char* key, LoadContext& ctx) {
    if (name.empty()) {
        PointerScope scope(ctx, std::string(key));
        ctx.fail(std::string("\"") + key + "\" may not be empty");
        return false;
    }
    return true;
}

bool readCondition(AnimatorCondition& c, const nlohmann::json& j, LoadContext& ctx) {
    if (!anim::checkObject(j, {"parameter", "mode", "threshold"},
                           "a condition {\"parameter\", \"mode\", \"threshold\" (optional)}", ctx)) {
        return false;
    }
    // The mode stays "trigger" when the key is absent, so {"parameter": "Slide"} alone is a
    // complete condition.
    std::string mode = "trigger";
    // The chain stops at the first failure, so one mistake does not raise follow-up errors from
    // the keys after it.
    if (!anim::readKey(j, "parameter", c.parameter, true, ctx) || !requireName(c.parameter, "parameter", ctx) ||
        !anim::readKey(j, "mode", mode, false, ctx) || !anim::readKey(j, "threshold", c.threshold, false, ctx)) {
        return false;
    }
    if (mode == "trigger") {
        c.mode = AnimatorConditionMode::trigger;
    } else if (mode == "true") {
        c.mode = AnimatorConditionMode::isTrue;
    } else if (mode == "false") {
        c.mode = AnimatorConditionMode::isFalse;
    } else if (mode == "greater") {
        c.mode = AnimatorConditionMode::greater;
    } else if (mode == "less") {
        c.mode = AnimatorConditionMode::less;
    } else {
        PointerScope scope(ctx, std::string("mode"));
        ctx.fail("expected a condition mode \"trigger\", \"true\", \"false\", \"greater\" or \"less\", got \"" + mode +
                 "\"");
        return false;
    }
    return true;
}

} // namespace

void FieldTraits<AnimatorParameter>::read(AnimatorParameter& v, const nlohmann::json& j, LoadContext& ctx) {
    if (!anim::checkObject(j, {"name", "type", "value"}, "a parameter object", ctx)) {
        return;
    }
    // Reset only after the shape check: a value of the wrong shape leaves the target as it was,
    // while a proper object starts from the defaults and keeps nothing of an earlier read.
    v = AnimatorParameter{};
    std::string type;
    if (!anim::readKey(j, "name", v.name, true, ctx) || !requireName(v.name, "name", ctx) ||
        !anim::readKey(j, "type", type, true, ctx)) {
        return;
    }
    if (type == "trigger") {
        v.type = AnimatorParameterType::trigger;
    } else if (type == "bool") {
        v.type = AnimatorParameterType::boolean;
    } else if (type == "float") {
        v.type = AnimatorParameterType::number;
    } else {
        PointerScope scope(ctx, std::string("type"));
        ctx.fail("expected a parameter type \"trigger\", \"bool\" or \"float\", got \"" + type + "\"");
        return;
    }
    // Looked up by hand and not through readKey(), because the JSON type it must have depends on
    // the parameter type read just above.
    auto value = j.find("value");
    if (value != j.end()) {
        PointerScope scope(ctx, std::string("value"));
        // Booleans and triggers take only true or false, stored as 1 or 0, so a "bool" with the
        // value 1 is refused. A trigger given true starts out set.
        if (value->is_boolean() && v.type != AnimatorParameterType::number) {
            v.value = value->get<bool>() ? 1.0f : 0.0f;
        } else if (value->is_number() && v.type == AnimatorParameterType::number) {
            v.value = value->get<float>();
        } else {
            ctx.fail("expected a value matching the parameter type, got " + describeJson(*value));
        }
    }
}

void FieldTraits<AnimatorStateData>::read(AnimatorStateData& v, const nlohmann::json& j, LoadContext& ctx) {
    if (!anim::checkObject(j, {"name", "clip", "length", "speed", "loop"}, "a state object", ctx)) {
        return;
    }
    v = AnimatorStateData{};
    if (!anim::readKey(j, "name", v.name, true, ctx) || !requireName(v.name, "name", ctx) ||
        !anim::readKey(j, "clip", v.clip, false, ctx) || !anim::readKey(j, "length", v.length, false, ctx) ||
        !anim::readKey(j, "speed", v.speed, false, ctx) || !anim::readKey(j, "loop", v.loop, false, ctx)) {
        return;
    }
    // Animator::advance() clamps a one-shot state's time between 0 and this length, which needs an
    // upper bound that is not below 0. A length of 0 is allowed and makes normalizedTime() return
    // 0.
    if (!std::isfinite(v.length) || v.length < 0.0f) {
        PointerScope scope(ctx, std::string("length"));
        ctx.fail("a state length is a number of seconds, at least 0");
    }
}

void FieldTraits<AnimatorTransition>::read(AnimatorTransition& v, const nlohmann::json& j, LoadContext& ctx) {
    if (!anim::checkObject(j, {"from", "to", "conditions", "exitTime"}, "a transition object", ctx)) {
        return;
    }
    v = AnimatorTransition{};
    // "*" passes as an ordinary non-empty name here; its meaning is applied when the Animator
    // builds its transitions.
    if (!anim::readKey(j, "from", v.from, true, ctx) || !requireName(v.from, "from", ctx) ||
        !anim::readKey(j, "to", v.to, true, ctx) || !requireName(v.to, "to", ctx) ||
        !anim::readKey(j, "exitTime", v.exitTime, false, ctx)) {
        return;
    }
    auto conditions = j.find("conditions");
    // Without the key the list stays empty, which conditionsHold() treats as fulfilled.
    if (conditions == j.end()) {
        return;
    }
    PointerScope scope(ctx, std::string("conditions"));
    if (!conditions->is_array()) {
        ctx.fail("expected an array of conditions, got " + describeJson(*conditions));
        return;
    }
    for (std::size_t i = 0; i < conditions->size(); ++i) {
        // Nested inside the "conditions" scope, so an error in the third entry is placed at
        // conditions, index 2.
        PointerScope item(ctx, i);
        AnimatorCondition c;
        if (!readCondition(c, (*conditions)[i], ctx)) {
            return;
        }
        v.conditions.push_back(std::move(c));
    }
}

} // namespace platform
