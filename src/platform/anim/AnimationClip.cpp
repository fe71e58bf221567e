/*
 * Turns scene JSON into clip data and samples the curves that result. The clip reader checks the
 * object's shape first, then its plain values, then its three curves and last its events, and
 * stops at the first failure, which it reports through the load context. Sampling relies on the
 * time order that the curve reader enforces, so curves built in code must keep that order too.
 */
#include "platform/anim/AnimationClip.hpp"

#include "platform/anim/ObjectReader.hpp"
#include "platform/data/Reflect.hpp"

#include <cmath>
#include <fmt/format.h>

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

// Compares against wrapModeName, so reading and writing share one spelling of each mode. On
// unknown text `out` keeps its old value.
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

// Finds the first key later than `time` and blends from the key before it. With keys at 0 (y = 1)
// and 1 (y = 1.5), time 0.5 gives y = 1.25. Where two later keys share a time, the value jumps
// there, and at exactly that time the last of them wins.
Vec3 sampleCurve(const Curve& curve, float time) {
    if (curve.empty()) {
        return Vec3{0.0f};
    }
    if (time <= curve.front().time) {
        return curve.front().value;
    }
    for (std::size_t i = 1; i < curve.size(); ++i) {
        const CurveKey& b = curve[i];
        if (time < b.time) {
            const CurveKey& a = curve[i - 1];
            const float span = b.time - a.time;
            return span > 0.0f ? a.value + (b.value - a.value) * ((time - a.time) / span) : b.value;
        }
    }
    return curve.back().value;
}

namespace {

// "position": [[time, x, y, z], ...] with the times in order.
bool readCurve(const nlohmann::json& j, const char* key, Curve& out, LoadContext& ctx) {
    const auto it = j.find(key);
    if (it == j.end()) {
        return true;
    }
    PointerScope scope(ctx, std::string(key));
    if (!it->is_array()) {
        ctx.fail("expected a list of keys [time, x, y, z], got " + describeJson(*it));
        return false;
    }
    for (std::size_t i = 0; i < it->size(); ++i) {
        PointerScope keyScope(ctx, i);
        float n[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        if (!readNumbers((*it)[i], n, 4, "a key [time, x, y, z]", ctx)) {
            return false;
        }
        // Equal times pass, so data can make a value jump; only a step back in time is refused.
        if (!out.empty() && n[0] < out.back().time) {
            ctx.fail("keys must be in time order");
            return false;
        }
        out.push_back({n[0], Vec3{n[1], n[2], n[3]}});
    }
    return true;
}

} // namespace

void FieldTraits<AnimationClip>::read(AnimationClip& v, const nlohmann::json& j, LoadContext& ctx) {
    if (!anim::checkObject(j, {"name", "length", "wrap", "events", "position", "rotation", "scale"}, "a clip object",
                           ctx)) {
        return;
    }
    // Curves and events are appended below, so old contents must go first. A wrong shape returns
    // before this and leaves `v` as it was; a later failure leaves it partly filled.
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
    // The finite test also catches NaN, which the comparison with 0 would let through. Length 0 is
    // accepted.
    if (!std::isfinite(v.length) || v.length < 0.0f) {
        PointerScope scope(ctx, std::string("length"));
        ctx.fail("a clip length is a number of seconds, at least 0");
        return;
    }
    if (!readCurve(j, "position", v.position, ctx) || !readCurve(j, "rotation", v.rotation, ctx) ||
        !readCurve(j, "scale", v.scale, ctx)) {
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
    // Events keep their data order, and unlike curve keys their times are compared neither with
    // each other nor with the clip length.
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

// Gives a short summary such as "shoot 0.4 once"; curves and events are left out.
std::string FieldTraits<AnimationClip>::text(const AnimationClip& c) {
    return fmt::format("{} {} {}", c.name, c.length, wrapModeName(c.wrap));
}

} // namespace platform
