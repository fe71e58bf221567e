#include "platform/anim/AnimationClip.hpp"

#include "platform/anim/ObjectReader.hpp"

#include <cmath>

namespace platform {

std::string_view wrapModeName(WrapMode mode) {
    switch (mode) {
    case WrapMode::useDefault:
        return "default";
    case WrapMode::once:
        return "once";
    case WrapMode::loop:
        return "loop";
    case WrapMode::clampForever:
        return "clampForever";
    }
    return "default";
}

bool parseWrapMode(std::string_view text, WrapMode& out) {
    for (WrapMode m : {WrapMode::useDefault, WrapMode::once, WrapMode::loop, WrapMode::clampForever}) {
        if (text == wrapModeName(m)) {
            out = m;
            return true;
        }
    }
    return false;
}

void FieldTraits<WrapMode>::read(WrapMode& v, const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_string() || !parseWrapMode(j.get_ref<const std::string&>(), v)) {
        ctx.fail("expected " + expected() + ", got " + j.dump());
    }
}

void FieldTraits<AnimationClip>::read(AnimationClip& v, const nlohmann::json& j, LoadContext& ctx) {
    if (!anim::checkObject(j, {"name", "length", "wrap", "events"}, "a clip object", ctx)) {
        return;
    }
    v = AnimationClip{};
    if (!anim::readKey(j, "name", v.name, true, ctx) || !anim::readKey(j, "length", v.length, true, ctx) ||
        !anim::readKey(j, "wrap", v.wrap, false, ctx)) {
        return;
    }
    if (v.name.empty()) {
        PointerScope scope(ctx, std::string("name"));
        ctx.fail("a clip needs a name");
        return;
    }
    if (!std::isfinite(v.length) || v.length < 0.0f) {
        PointerScope scope(ctx, std::string("length"));
        ctx.fail("a clip length is a number of seconds, at least 0");
        return;
    }
    auto events = j.find("events");
    if (events == j.end()) {
        return;
    }
    PointerScope eventsScope(ctx, std::string("events"));
    if (!events->is_array()) {
        ctx.fail("expected an array of events {\"time\", \"call\"}, got " + describeJson(*events));
        return;
    }
    for (std::size_t i = 0; i < events->size(); ++i) {
        PointerScope scope(ctx, i);
        const nlohmann::json& e = (*events)[i];
        AnimationEvent event;
        if (!anim::checkObject(e, {"time", "call"}, "an event {\"time\", \"call\"}", ctx) ||
            !anim::readKey(e, "time", event.time, true, ctx) || !anim::readKey(e, "call", event.call, true, ctx)) {
            return;
        }
        v.events.push_back(std::move(event));
    }
}

std::string FieldTraits<AnimationClip>::text(const AnimationClip& c) {
    return fmt::format("{} {} {}", c.name, c.length, wrapModeName(c.wrap));
}

} // namespace platform
