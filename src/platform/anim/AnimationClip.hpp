#pragma once
// Clip data for the legacy clip player: what a scene declares on an Animation component.
//
//   {"type": "Animation", "clip": "idle", "wrapMode": "loop",
//    "clips": [{"name": "idle", "length": 2.0},
//              {"name": "shoot", "length": 0.4, "wrap": "once",
//               "events": [{"time": 0.1, "call": "Gun.Flash"}, {"time": 0.4, "call": "OnShotDone"}]}]}
//
// "wrap" is "loop", "once", "clampForever" or "default" (the component's wrapMode). An event's
// "call" is "Type.Operation" (a button-callable operation of the first such component on the
// object) or a message name (sent to every component of the object).

#include "platform/data/FieldTraits.hpp"

#include <string>
#include <vector>

namespace platform {

enum class WrapMode {
    /// Only on clip data: take the component's wrap mode.
    useDefault,
    /// Stops at the end (or at the start when playing backwards) and rewinds.
    once,
    /// Starts again from the other end.
    loop,
    /// Keeps playing past the end: the time goes on, normalizedTime passes 1 (or 0 backwards).
    clampForever,
};

/// How play and crossFade treat the other states.
enum class PlayMode { stopSameLayer, stopAll };

struct AnimationEvent {
    /// Seconds into the clip.
    float time = 0.0f;
    /// "Type.Operation" or a message name.
    std::string call;
    friend bool operator==(const AnimationEvent&, const AnimationEvent&) = default;
};

struct AnimationClip {
    std::string name;
    /// Seconds at speed 1; at least 0.
    float length = 1.0f;
    WrapMode wrap = WrapMode::useDefault;
    std::vector<AnimationEvent> events;
    friend bool operator==(const AnimationClip&, const AnimationClip&) = default;
};

/// "loop", "once", "clampForever", "default".
std::string_view wrapModeName(WrapMode mode);
bool parseWrapMode(std::string_view text, WrapMode& out);

template <>
struct FieldTraits<WrapMode> : ValueCopy<WrapMode> {
    static std::string expected() { return "a wrap mode \"loop\", \"once\", \"clampForever\" or \"default\""; }
    static void read(WrapMode& v, const nlohmann::json& j, LoadContext& ctx);
    static std::string text(WrapMode v) { return std::string(wrapModeName(v)); }
};

template <>
struct FieldTraits<AnimationClip> : ValueCopy<AnimationClip> {
    static std::string expected() {
        return "a clip {\"name\", \"length\", \"wrap\" (optional), \"events\" (optional)}";
    }
    static void read(AnimationClip& v, const nlohmann::json& j, LoadContext& ctx);
    static std::string text(const AnimationClip& c);
};

} // namespace platform
