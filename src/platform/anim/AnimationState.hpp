#pragma once

#include "platform/anim/AnimationClip.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

class Animation;

/// One clip's playback state inside an Animation. Game code reads and writes the public values
/// directly (speed, time, layer, weight, wrap); the player advances them each frame while the
/// state is enabled (playing).
class AnimationState {
public:
    std::string name;
    /// Seconds at speed 1.
    float length = 1.0f;
    WrapMode wrapMode = WrapMode::once;
    /// A factor on the time step; negative plays backwards, from the current time towards 0.
    float speed = 1.0f;
    /// Seconds into the clip. Loops keep it in [0, length); clampForever lets it run past
    /// either end.
    float time = 0.0f;
    /// Higher layers override lower ones.
    int layer = 0;
    /// Blend weight, 0 to 1; cross-fades move it.
    float weight = 0.0f;
    /// Playing.
    bool enabled = false;

    /// time / length: 0 at the start, 1 at the end; outside [0, 1] when a clampForever state runs
    /// past an end or game code sets it so. 0 for a clip of length 0.
    float normalizedTime() const { return length > 0.0f ? time / length : 0.0f; }
    void setNormalizedTime(float t) { time = t * length; }
    /// The clip time a renderer samples: time folded into [0, length].
    float sampleTime() const;
    /// True while a cross-fade moves the weight.
    bool fading() const { return mFadeLength > 0.0f; }

    /// Limits a model clip to the bone at `path` below the playing object (and, when `recursive`,
    /// every bone below it): an upper-body layer that shoots while the legs run. Without any,
    /// the clip moves every bone it has keys for. An unknown path limits it to nothing.
    void addMixingTransform(std::string path, bool recursive = true);
    void clearMixingTransforms();

private:
    friend class Animation;
    struct Mixing {
        std::string path;
        bool recursive = true;
    };
    /// For each of the clip's bone tracks, the bone slot of the Animation it moves (-1: none).
    std::vector<int> mTrackSlot;
    /// Per track, the last key index of each channel (translation, rotation, scale).
    std::vector<std::uint16_t> mHints;
    std::vector<Mixing> mMixing;
    /// Per bone slot of the Animation: 1 when the mixing transforms let this state move it.
    std::vector<std::uint8_t> mSlotMask;
    bool mMaskDirty = true;
    bool mBound = false;
    /// The clip's events, in the order the data gave them.
    const AnimationClip* mClip = nullptr;
    int mClipIndex = -1;
    float mFadeFrom = 0.0f;
    float mFadeTo = 0.0f;
    float mFadeLength = 0.0f;
    float mFadeElapsed = 0.0f;
    /// Stop once a fade-out reaches weight 0.
    bool mStopAfterFade = false;
};

} // namespace platform
