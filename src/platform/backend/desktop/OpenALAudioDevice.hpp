#pragma once
// The desktop sound output on OpenAL. This header and its .cpp are the only places that know
// about OpenAL; the rest of the game talks to AudioDevice.

#include "platform/audio/AudioDevice.hpp"

#include <memory>

namespace platform {

/// Opens `deviceName` (null: the default output) and plays voices on it: positional voices pan by
/// direction and fade linearly between their min and max distance (the same gain as
/// voiceGain), flat voices pan by panStereo; pitch, volume and one-shots on a pool of
/// AudioDevice::kMaxVoices OpenAL sources.
///
/// Clock and scheduling: dspTime is the device's own sample clock (ALC_SOFT_device_clock) when
/// the driver offers it, otherwise the sum of the frames' unscaled lengths. A scheduled voice is
/// started ahead of time with a lead-in of silence queued before its clip, cut to the sample from
/// the device clock at the moment it is queued (in the call, or in the first frame less than a
/// second before its start). Starts are therefore as precise as the mixer's update period (a few
/// milliseconds), whatever the frame rate: two voices scheduled 0.097 s apart sound 0.097 s apart
/// to within one update.
///
/// When no device opens (no sound card, a build machine) it logs one info line and returns the
/// null device, and the game goes on silent.
std::unique_ptr<AudioDevice> makeOpenALAudioDevice(const char* deviceName = nullptr);

} // namespace platform
