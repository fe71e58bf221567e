#pragma once
// Clip data for the legacy clip player: what a scene declares on an Animation component.
//
//   {"type": "Animation", "clip": "idle", "wrapMode": "loop",
//    "clips": [{"name": "idle", "length": 2.0},
//              {"name": "shoot", "length": 0.4, "wrap": "once",
//               "events": [{"time": 0.1, "call": "Gun.Flash"}, {"time": 0.4, "call": "OnShotDone"}]}]}
//
// A clip may also move its object: "position", "rotation" (Euler degrees) and "scale" each list keys
// [time, x, y, z] in time order, e.g. "position": [[0, 0, 1, 0], [1, 0, 1.5, 0]]. Between keys the
// value goes in a straight line; before the first and after the last it holds.
//
// "wrap" is "loop", "once", "clampForever" or "default" (the component's wrapMode). An event's
// "call" is "Type.Operation" (a button-callable operation of the first such component on the
// object) or a message name (sent to every component of the object).

#include "platform/anim/SkeletalClip.hpp"
#include "platform/core/Math.hpp"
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

/// A transform channel's value at a time.
struct CurveKey {
    float time = 0.0f;
    Vec3 value{0.0f};
    friend bool operator==(const CurveKey&, const CurveKey&) = default;
};

/// One channel's keys in time order; empty when the clip leaves the channel alone.
using Curve = std::vector<CurveKey>;

/// The value at `time`: straight lines between keys, held before the first and after the last.
/// Zero for an empty curve.
Vec3 sampleCurve(const Curve& curve, float time);

struct AnimationClip {
    std::string name;
    /// Seconds at speed 1; at least 0.
    float length = 1.0f;
    WrapMode wrap = WrapMode::useDefault;
    std::vector<AnimationEvent> events;
    /// The object's local position, rotation (Euler degrees) and scale over the clip.
    Curve position;
    Curve rotation;
    Curve scale;
    /// A model's clip: keys for the bones below the object (see SkeletalClip.hpp). Set by a model
    /// when it is placed, never from scene data.
    std::shared_ptr<const SkeletalClip> skeletal;

    bool movesTransform() const { return !position.empty() || !rotation.empty() || !scale.empty(); }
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
