/*
 * Plays named clips on a component: each clip gets a state holding its time, weight and fade, and
 * the enabled states are blended into the object's transform and the bones below it. The play,
 * fade and stop calls only change those states. advance then moves weights and times on and
 * gathers the events passed as index pairs, which fire turns into calls, and applyPose samples the
 * clips and writes the transforms. Bones are shared between clips through one slot list, filled by
 * path once the component is awake, and each slot remembers the rest pose that fills in wherever
 * clips leave weight over.
 */
#include "platform/anim/Animation.hpp"

#include "platform/anim/AnimationSystem.hpp"
#include "platform/data/Reflect.hpp"
#include "platform/scene/World.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {

namespace {

// A very long frame over a short loop would otherwise fire its events many times over.
constexpr int kMaxLoopsPerFrame = 4;

} // namespace

// Maps the running time into the clip. fmod keeps the sign of its first argument, so a loop of
// length 1 at time -0.25 gives -0.25 and is lifted to 0.75. Other modes hold the first or last
// frame outside the range, and a clip without length samples at 0.
float AnimationState::sampleTime() const {
    if (length <= 0.0f) {
        return 0.0f;
    }
    if (wrapMode == WrapMode::loop) {
        float t = std::fmod(time, length);
        return t < 0.0f ? t + length : t;
    }
    return std::clamp(time, 0.0f, length);
}

// With no entries a clip drives every bone it has tracks for; the first entry narrows it to the
// listed transforms. The mask is only marked stale here and rebuilt by the next bone pose that
// uses this state.
void AnimationState::addMixingTransform(std::string path, bool recursive) {
    mMixing.push_back({std::move(path), recursive});
    mMaskDirty = true;
}

void AnimationState::clearMixingTransforms() {
    mMixing.clear();
    mMaskDirty = true;
}

Animation::~Animation() {
    if (mSystem != nullptr) {
        mSystem->leave(*this);
    }
}

void Animation::awake() {
    // The states are built while mAwake is still false, so addClip leaves the binding to the loop
    // below and each state is bound once, including those added before awake.
    ensureStates();
    mAwake = true;
    for (const auto& s : mStates) {
        bindBones(*s);
    }
}

// Resolves each track of the clip to a slot in mBones. Clips naming the same path share a slot,
// which is what lets them blend. A bone that cannot be found gets -1 and its track is skipped when
// posing.
void Animation::bindBones(AnimationState& s) {
    s.mBound = true;
    s.mTrackSlot.clear();
    s.mHints.clear();
    s.mMaskDirty = true;
    const SkeletalClip* clip = s.mClip != nullptr ? s.mClip->skeletal.get() : nullptr;
    if (clip == nullptr || clip->bones == nullptr) {
        return;
    }
    const std::vector<std::string>& paths = *clip->bones;
    s.mTrackSlot.reserve(clip->tracks.size());
    // Three search hints per track, for translation, rotation and scale in that order: track 2
    // uses entries 6 to 8.
    s.mHints.assign(clip->tracks.size() * 3, 0);
    for (const BoneTrack& track : clip->tracks) {
        int slot = -1;
        if (track.bone >= 0 && static_cast<std::size_t>(track.bone) < paths.size()) {
            const std::string& path = paths[static_cast<std::size_t>(track.bone)];
            for (std::size_t i = 0; i < mBones.size() && slot < 0; ++i) {
                if (mBones[i].path == path) {
                    slot = static_cast<int>(i);
                }
            }
            // The rest pose is whatever the bone's local transform is when its path is first
            // bound. A later clip reusing the path takes the existing slot, so it does not record
            // an already animated pose as rest.
            if (slot < 0) {
                if (Transform* bone = transform().find(path)) {
                    BoneSlot b;
                    b.path = path;
                    b.bone = Handle<Transform>(bone);
                    b.restPosition = bone->localPosition();
                    b.restRotation = bone->localRotation();
                    b.restScale = bone->localScale();
                    slot = static_cast<int>(mBones.size());
                    mBones.push_back(std::move(b));
                }
            }
        }
        // Pushed for missing bones as well, because poseBones indexes this list by track number.
        s.mTrackSlot.push_back(slot);
    }
}

void Animation::updateMask(AnimationState& s) {
    s.mMaskDirty = false;
    // One entry per bone slot. Without mixing entries everything is allowed; otherwise only
    // matches are, so a list whose paths all fail to resolve leaves the clip moving nothing.
    s.mSlotMask.assign(mBones.size(), s.mMixing.empty() ? 1 : 0);
    for (const AnimationState::Mixing& m : s.mMixing) {
        const Transform* root = transform().find(m.path);
        if (root == nullptr) {
            continue;
        }
        for (std::size_t i = 0; i < mBones.size(); ++i) {
            const Transform* bone = mBones[i].bone.get();
            if (bone != nullptr && (bone == root || (m.recursive && bone->isChildOf(*root)))) {
                s.mSlotMask[i] = 1;
            }
        }
    }
}

bool Animation::poseBones() {
    if (mBones.empty()) {
        return false;
    }
    auto active = [](const AnimationState& s) {
        return s.enabled && s.weight > 0.0f && s.mClip != nullptr && s.mClip->skeletal != nullptr && s.mBound;
    };
    // The sums start at zero, rotation included: starting from the identity quaternion would mix
    // in a turn that no clip asked for.
    for (BoneSlot& b : mBones) {
        b.position = Vec3{0.0f};
        b.rotation = Quat{0.0f, 0.0f, 0.0f, 0.0f};
        b.scale = Vec3{0.0f};
        b.remaining = 1.0f;
    }
    bool any = false;
    int above = std::numeric_limits<int>::max();
    for (;;) {
        // The highest layer below the one just blended that has a playing model clip.
        int layer = std::numeric_limits<int>::min();
        for (const auto& s : mStates) {
            if (active(*s) && s->layer < above) {
                layer = std::max(layer, s->layer);
            }
        }
        if (layer == std::numeric_limits<int>::min()) {
            break;
        }
        above = layer;
        any = true;
        // A layer whose weights sum past 1 shares it out; each bone gives the layer what the
        // layers above left it.
        float total = 0.0f;
        for (const auto& s : mStates) {
            if (active(*s) && s->layer == layer) {
                total += s->weight;
            }
        }
        // Two clips of weight 1 on a layer get 0.5 each. The total counts every active clip of the
        // layer, whether or not its mask or tracks reach a given bone.
        const float share = total > 1.0f ? 1.0f / total : 1.0f;
        for (BoneSlot& b : mBones) {
            b.layerSum = 0.0f;
        }
        for (const auto& sp : mStates) {
            AnimationState& s = *sp;
            if (!active(s) || s.layer != layer) {
                continue;
            }
            // Binding another clip can append slots after this mask was built, so a size mismatch
            // also forces a rebuild before the mask is indexed.
            if (s.mMaskDirty || s.mSlotMask.size() != mBones.size()) {
                updateMask(s);
            }
            const SkeletalClip& clip = *s.mClip->skeletal;
            const float t = s.sampleTime();
            for (std::size_t i = 0; i < clip.tracks.size(); ++i) {
                const int slot = s.mTrackSlot[i];
                if (slot < 0 || s.mSlotMask[static_cast<std::size_t>(slot)] == 0) {
                    continue;
                }
                BoneSlot& b = mBones[static_cast<std::size_t>(slot)];
                const float w = s.weight * share * b.remaining;
                // Taken from b.remaining only after the whole layer is done, so clips on the same
                // layer do not reduce each other's share.
                b.layerSum += w;
                if (!(w > 0.0f)) {
                    continue;
                }
                const BoneTrack& track = clip.tracks[i];
                std::uint16_t* hints = &s.mHints[i * 3];
                // A channel without keys contributes the rest value at full weight, so one
                // remaining weight per bone serves position, rotation and scale alike.
                const Vec3 p = track.translation.empty() ? b.restPosition : sampleKeys(track.translation, t, hints[0]);
                Quat q = track.rotation.empty() ? b.restRotation : sampleKeys(track.rotation, t, hints[1]);
                const Vec3 sc = track.scale.empty() ? b.restScale : sampleKeys(track.scale, t, hints[2]);
                // The same turn has two quaternions; blend along the shorter way.
                if (glm::dot(q, b.restRotation) < 0.0f) {
                    q = -q;
                }
                b.position += p * w;
                b.rotation += q * w;
                b.scale += sc * w;
            }
        }
        for (BoneSlot& b : mBones) {
            b.remaining = std::max(0.0f, b.remaining - b.layerSum);
        }
    }
    // With nothing playing the bones are not written and keep the pose they last had.
    if (!any) {
        return false;
    }
    for (BoneSlot& b : mBones) {
        Transform* bone = b.bone.get();
        if (bone == nullptr) {
            continue;
        }
        // A single clip at weight 0.25 leaves r at 0.75, so the bone ends a quarter of the way
        // from rest to the clip.
        const float r = b.remaining;
        bone->setLocalPosition(b.position + b.restPosition * r);
        bone->setLocalRotation(b.rotation + b.restRotation * r);
        bone->setLocalScale(b.scale + b.restScale * r);
    }
    return true;
}

void Animation::ensureStates() {
    if (mStatesBuilt) {
        return;
    }
    // Set before the loop because addClip calls back into this method.
    mStatesBuilt = true;
    // addClip appends to clips, so the configured list is moved aside first. Entries with the same
    // name end up as one state holding the last one's data.
    std::vector<AnimationClip> data = std::move(clips);
    clips.clear();
    for (AnimationClip& c : data) {
        addClip(std::move(c));
    }
}

void Animation::onEnable() {
    if (AnimationSystem* system = world().system<AnimationSystem>()) {
        system->join(*this);
    }
    // play leaves the time alone, so a state still part way through its clip carries on from
    // there.
    if (playAutomatically && !clip.empty()) {
        play(clip);
    }
}

void Animation::onDisable() {
    if (mSystem != nullptr) {
        mSystem->leave(*this);
    }
}

void Animation::onDestroy() {
    if (mSystem != nullptr) {
        mSystem->leave(*this);
    }
}

// The clip's own mode wins, then the component's, then once; the result is never useDefault.
WrapMode Animation::resolvedWrap(WrapMode clipWrap) const {
    if (clipWrap != WrapMode::useDefault) {
        return clipWrap;
    }
    return wrapMode == WrapMode::useDefault ? WrapMode::once : wrapMode;
}

// Adds a clip, or replaces the data of the one with the same name while its state keeps its time,
// weight and fade. States and clip data sit behind unique_ptr, so the returned reference and mClip
// stay valid as the lists grow.
AnimationState& Animation::addClip(AnimationClip data) {
    ensureStates();
    // Infinite, NaN and negative lengths become 0, so later divisions and fmod calls need only
    // check for a length above 0.
    data.length = std::isfinite(data.length) ? std::max(0.0f, data.length) : 0.0f;
    AnimationState* s = state(data.name);
    if (s == nullptr) {
        mStates.push_back(std::make_unique<AnimationState>());
        s = mStates.back().get();
        s->name = data.name;
        s->mClipIndex = static_cast<int>(mClipData.size());
        mClipData.push_back(std::make_unique<AnimationClip>(data));
        clips.push_back(data);
    } else {
        *mClipData[static_cast<std::size_t>(s->mClipIndex)] = data;
        // mClipIndex addresses both lists, so clips must keep its order and size once the states
        // are built.
        clips[static_cast<std::size_t>(s->mClipIndex)] = data;
    }
    s->mClip = mClipData[static_cast<std::size_t>(s->mClipIndex)].get();
    s->length = data.length;
    s->wrapMode = resolvedWrap(data.wrap);
    if (mAwake) {
        bindBones(*s);
    }
    return *s;
}

AnimationState* Animation::state(std::string_view name) {
    for (const auto& s : mStates) {
        if (s->name == name) {
            return s.get();
        }
    }
    return nullptr;
}

const AnimationState* Animation::state(std::string_view name) const {
    return const_cast<Animation*>(this)->state(name);
}

void Animation::stopState(AnimationState& s) {
    s.enabled = false;
    s.time = 0.0f;
    s.weight = 0.0f;
    s.mFadeLength = 0.0f;
    s.mStopAfterFade = false;
}

void Animation::startFade(AnimationState& s, float to, float length, bool stopAfter) {
    s.mFadeFrom = s.weight;
    s.mFadeTo = to;
    s.mFadeLength = length;
    s.mFadeElapsed = 0.0f;
    s.mStopAfterFade = stopAfter;
}

// Stops the other states on the target's layer, or on all layers with stopAll. The target's time
// is kept: a playing clip continues, a stopped one starts at 0 because stopState reset it, and a
// clampForever clip past its end stays there until rewound.
bool Animation::play(std::string_view name, PlayMode mode) {
    AnimationState* target = state(name);
    if (target == nullptr) {
        return false;
    }
    for (const auto& s : mStates) {
        if (s.get() != target && (mode == PlayMode::stopAll || s->layer == target->layer)) {
            stopState(*s);
        }
    }
    target->enabled = true;
    target->weight = 1.0f;
    target->mFadeLength = 0.0f;
    target->mStopAfterFade = false;
    return true;
}

bool Animation::play() {
    return !clip.empty() && play(clip);
}

bool Animation::crossFade(std::string_view name, float fade, PlayMode mode) {
    AnimationState* target = state(name);
    if (target == nullptr) {
        return false;
    }
    // Written this way round so that NaN, like zero and negative fades, switches at once.
    if (!(fade > 0.0f)) {
        return play(name, mode);
    }
    for (const auto& s : mStates) {
        if (s.get() != target && s->enabled && (mode == PlayMode::stopAll || s->layer == target->layer)) {
            startFade(*s, 0.0f, fade, true);
        }
    }
    // A target that is already playing rises from its present weight; only a stopped one starts
    // from 0.
    if (!target->enabled) {
        target->enabled = true;
        target->weight = 0.0f;
    }
    startFade(*target, 1.0f, fade, false);
    return true;
}

bool Animation::fadeOut(std::string_view name, float fade) {
    AnimationState* s = state(name);
    if (s == nullptr || !s->enabled) {
        return false;
    }
    if (fade > 0.0f) {
        startFade(*s, 0.0f, fade, true);
    } else {
        stopState(*s);
    }
    return true;
}

void Animation::rewind(std::string_view name) {
    if (AnimationState* s = state(name)) {
        s->time = 0.0f;
    }
}

void Animation::rewind() {
    for (const auto& s : mStates) {
        s->time = 0.0f;
    }
}

void Animation::stop() {
    for (const auto& s : mStates) {
        stopState(*s);
    }
}

void Animation::stop(std::string_view name) {
    if (AnimationState* s = state(name)) {
        stopState(*s);
    }
}

bool Animation::isPlaying(std::string_view name) const {
    const AnimationState* s = state(name);
    return s != nullptr && s->enabled;
}

bool Animation::isPlaying() const {
    return std::any_of(mStates.begin(), mStates.end(), [](const auto& s) { return s->enabled; });
}

// Overrides every existing state, even where the clip has a wrap mode of its own; useDefault turns
// into once.
void Animation::setWrapMode(WrapMode mode) {
    wrapMode = mode;
    for (const auto& s : mStates) {
        s->wrapMode = resolvedWrap(mode);
    }
}

// Takes the unwrapped step, so to may lie beyond the clip's end. Events are gathered in the order
// of the clip's list, not by time.
void Animation::collectEvents(int stateIndex, const AnimationState& s, float from, float to,
                              std::vector<FiredEvent>& fired) const {
    if (s.mClip == nullptr || s.mClip->events.empty() || from == to) {
        return;
    }
    const bool forward = to > from;
    const float lo = forward ? from : to;
    const float hi = forward ? to : from;
    const auto& events = s.mClip->events;
    for (std::size_t i = 0; i < events.size(); ++i) {
        const float e = events[i].time;
        // Forward the range is (from, to]; backwards [to, from).
        auto inside = [&](float t) { return forward ? (t > lo && t <= hi) : (t >= lo && t < hi); };
        if (s.wrapMode == WrapMode::loop && s.length > 0.0f) {
            // A looped event recurs at e + k * length. With length 1, an event at 0.1 and a step
            // from 0.9 to 1.2, first and last are both 1, and the repeat at 1.1 fires. Rounding
            // keeps both ends of the range, so inside still has to drop the open one.
            const float first = std::ceil((lo - e) / s.length);
            const float last = std::floor((hi - e) / s.length);
            int count = 0;
            for (float k = first; k <= last && count < kMaxLoopsPerFrame; k += 1.0f, ++count) {
                if (inside(e + k * s.length)) {
                    fired.push_back({stateIndex, static_cast<int>(i)});
                }
            }
        } else if (inside(e)) {
            fired.push_back({stateIndex, static_cast<int>(i)});
        }
    }
}

void Animation::advance(float dt, std::vector<FiredEvent>& fired) {
    if (!(dt > 0.0f)) {
        return;
    }
    for (std::size_t i = 0; i < mStates.size(); ++i) {
        AnimationState& s = *mStates[i];
        if (!s.enabled) {
            continue;
        }
        // Fades run before time moves, so a state whose fade-out completes in this step stops
        // without firing further events.
        if (s.mFadeLength > 0.0f) {
            s.mFadeElapsed += dt;
            const float f = std::min(1.0f, s.mFadeElapsed / s.mFadeLength);
            s.weight = s.mFadeFrom + (s.mFadeTo - s.mFadeFrom) * f;
            if (f >= 1.0f) {
                s.mFadeLength = 0.0f;
                if (s.mStopAfterFade) {
                    stopState(s);
                    continue;
                }
            }
        }
        const float from = s.time;
        const float to = from + dt * s.speed;
        // Must come before the wrapping below, which would lose how far the step went past the
        // end.
        collectEvents(static_cast<int>(i), s, from, to, fired);
        s.time = to;
        switch (s.wrapMode) {
        case WrapMode::loop:
            if (s.length > 0.0f) {
                s.time = std::fmod(s.time, s.length);
                if (s.time < 0.0f) {
                    s.time += s.length;
                }
            } else {
                s.time = 0.0f;
            }
            break;
        case WrapMode::once:
        case WrapMode::useDefault:
            // Reaching the end resets time and weight to 0, so a finished clip no longer
            // contributes to the pose. Played backwards it ends at 0, so it has to start from a
            // later time.
            if ((s.speed >= 0.0f && s.time >= s.length) || (s.speed < 0.0f && s.time <= 0.0f)) {
                stopState(s);
            }
            break;
        // Time runs on past the end while sampleTime holds the last frame, so the end's events are
        // not passed again.
        case WrapMode::clampForever:
            break;
        }
    }
}

void Animation::fire(const FiredEvent& event) {
    // Indices are checked again because a call fired earlier may have replaced the clip with one
    // that has fewer events.
    if (event.state < 0 || static_cast<std::size_t>(event.state) >= mStates.size()) {
        return;
    }
    const AnimationClip* data = mStates[static_cast<std::size_t>(event.state)]->mClip;
    if (data == nullptr || event.event < 0 || static_cast<std::size_t>(event.event) >= data->events.size()) {
        return;
    }
    // A copy: the call may add clips to this very component.
    const std::string call = data->events[static_cast<std::size_t>(event.event)].call;
    // Split at the first dot: "Door.Open" passes "Door" and "Open" to callOperation. A name
    // without a dot is sent as a message, and an empty one does nothing.
    const auto dot = call.find('.');
    if (dot != std::string::npos) {
        world().callOperation(gameObject(), std::string_view(call).substr(0, dot),
                              std::string_view(call).substr(dot + 1));
    } else if (!call.empty()) {
        world().sendMessage(gameObject(), call);
    }
}

void Animation::reflect(TypeBuilder<Animation>& t) {
    t.field("clips", &Animation::clips)
        .field("clip", &Animation::clip)
        .field("playAutomatically", &Animation::playAutomatically)
        .field("wrapMode", &Animation::wrapMode)
        .field("posesObject", &Animation::posesObject);
    // The casts pick the overloads without arguments.
    t.operation("Stop", static_cast<void (Animation::*)()>(&Animation::stop))
        .operation("Rewind", static_cast<void (Animation::*)()>(&Animation::rewind));
}

// Averages each channel over the clips that have keys for it, ignoring layers. Weights 0.25 and
// 0.75 on x values 0 and 4 give 3. Dividing by the sum means a lone clip at weight 0.25 still
// applies in full, unlike on bones, where the rest pose fills the gap.
Animation::Pose Animation::pose() const {
    Vec3 position{0.0f};
    Vec3 scale{0.0f};
    Quat rotation{0.0f, 0.0f, 0.0f, 0.0f};
    float positionWeight = 0.0f;
    float rotationWeight = 0.0f;
    float scaleWeight = 0.0f;
    for (const auto& s : mStates) {
        const AnimationClip* clip = s->mClip;
        if (!s->enabled || !(s->weight > 0.0f) || clip == nullptr || !clip->movesTransform()) {
            continue;
        }
        const float t = s->sampleTime();
        const float w = s->weight;
        if (!clip->position.empty()) {
            position += sampleCurve(clip->position, t) * w;
            positionWeight += w;
        }
        if (!clip->rotation.empty()) {
            Quat q = fromEuler(sampleCurve(clip->rotation, t));
            // The same turn has two quaternions; blend along the shorter way.
            if (rotationWeight > 0.0f && glm::dot(q, rotation) < 0.0f) {
                q = -q;
            }
            rotation += q * w;
            rotationWeight += w;
        }
        if (!clip->scale.empty()) {
            scale += sampleCurve(clip->scale, t) * w;
            scaleWeight += w;
        }
    }
    Pose out;
    if (positionWeight > 0.0f) {
        out.position = position / positionWeight;
        out.hasPosition = true;
    }
    if (rotationWeight > 0.0f) {
        // Normalising replaces the division by weight, since only the direction of the summed
        // quaternion matters.
        out.rotation = glm::normalize(rotation);
        out.hasRotation = true;
    }
    if (scaleWeight > 0.0f) {
        out.scale = scale / scaleWeight;
        out.hasScale = true;
    }
    return out;
}

// Bones are posed whatever posesObject says; the flag only governs the object's own transform.
// Channels that no clip animates are left untouched, and the result tells whether any pose was
// applied.
bool Animation::applyPose() {
    const bool bones = poseBones();
    if (!posesObject) {
        return bones;
    }
    const Pose p = pose();
    Transform& t = transform();
    if (p.hasPosition) {
        t.setLocalPosition(p.position);
    }
    if (p.hasRotation) {
        t.setLocalRotation(p.rotation);
    }
    if (p.hasScale) {
        t.setLocalScale(p.scale);
    }
    return bones || p.hasPosition || p.hasRotation || p.hasScale;
}

} // namespace platform
