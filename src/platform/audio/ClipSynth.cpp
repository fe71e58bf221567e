/*
 * Computes the game's sound effects and menu music by arithmetic and hands them out as clips. A
 * table pairs each clip's name, stated length and loop flag with a function that builds its
 * samples, and the public functions list that table, build all of it or build one clip by name.
 * The effects start from a silent buffer, fill it in time order from seeded noise, filters and
 * sines, then go through a shared last step that sets the level and the end fade; the music sizes
 * its buffer from the tempo instead. Noise and filters carry state from sample to sample but live
 * inside one call, so clips do not influence each other.
 */
#include "platform/audio/ClipSynth.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <utility>

namespace platform {

namespace {

// Every generator counts time as a sample index divided by this rate, so decays and pitches are
// written in seconds and Hz and follow the rate if it changes.
constexpr int kRate = AudioClip::kDefaultSampleRate;
constexpr float kTwoPi = 6.28318530718f;

// Our own noise: the standard distributions differ between library versions, and the clips
// must come out the same everywhere.
class Noise {
public:
    // A zero state would stay zero through every shift and xor below, giving a constant output, so
    // seed 0 is swapped for a fixed nonzero value.
    explicit Noise(std::uint32_t seed) : mState(seed == 0 ? 0x9e3779b9u : seed) {}
    /// -1 to 1.
    float next() {
        // Xorshift on 32 unsigned bits. The three shifts belong together: changing one, or their
        // order, changes the samples of every clip that uses noise.
        mState ^= mState << 13;
        mState ^= mState >> 17;
        mState ^= mState << 5;
        // The state runs from 1 to 4294967295, so dividing by half that range and subtracting 1
        // centres the result on zero.
        return static_cast<float>(mState) / 2147483647.5f - 1.0f;
    }

private:
    std::uint32_t mState;
};

/// Two-pole resonator (a band-pass around `hz`).
class Resonator {
public:
    Resonator(float hz, float bandwidthHz) { tune(hz, bandwidthHz); }
    // Sets the coefficients and leaves the two remembered outputs alone, so a retune during a
    // sound would not restart the ringing.
    void tune(float hz, float bandwidthHz) {
        // The pole radius: a narrower band brings it closer to 1, which rings longer. It must stay
        // below 1, so the bandwidth must be positive, or the output would never die away.
        const float r = std::exp(-3.14159265f * bandwidthHz / kRate);
        mA1 = 2.0f * r * std::cos(kTwoPi * hz / kRate);
        mA2 = -r * r;
        // Scales the input down as the ringing gets longer, so narrow bands do not come out far
        // louder than wide ones.
        mGain = 1.0f - r;
    }
    float process(float x) {
        const float y = mGain * x + mA1 * mY1 + mA2 * mY2;
        // The older output has to be saved before the newer one is overwritten, or both would hold
        // the same value and the resonance would be lost.
        mY2 = mY1;
        mY1 = y;
        return y;
    }

private:
    float mA1 = 0.0f, mA2 = 0.0f, mGain = 0.0f, mY1 = 0.0f, mY2 = 0.0f;
};

/// One-pole low-pass; `a` in (0, 1], larger is brighter.
struct LowPass {
    float a = 0.5f;
    // The last output, kept public because rocket() and explosion() read it again after process()
    // without advancing the filter a second time.
    float y = 0.0f;
    // Moves the state a fraction `a` of the way to the input: with a = 0.5 and a steady input of 1
    // it gives 0.5, 0.75, 0.875. At a = 1 the input passes unchanged.
    float process(float x) { return y += a * (x - y); }
};

std::vector<float> samplesFor(float seconds) {
    // Rounds to the nearest sample, since truncating could lose one when the float product lands
    // just under a whole number. The zeros matter to clicks(), which adds onto them.
    return std::vector<float>(static_cast<std::size_t>(std::lround(seconds * kRate)), 0.0f);
}

float midiHz(float note) {
    // Note 69 is 440 Hz and each 12 notes double the frequency, so note 57 gives 220 Hz.
    return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f);
}

/// Scales to `peak` and fades the last few milliseconds so a one-shot never ends on a click.
std::vector<float> finish(std::vector<float> s, float peak = 0.9f, bool fadeOut = true) {
    // The loudest absolute sample decides the scale, so the levels inside a generator only matter
    // relative to each other; the final loudness is `peak`.
    float max = 0.0f;
    for (float v : s) {
        max = std::max(max, std::abs(v));
    }
    // A silent or empty buffer has no peak to divide by and is left as it is.
    if (max > 0.0f) {
        const float k = peak / max;
        for (float& v : s) {
            v *= k;
        }
    }
    // Looping clips pass false, because a fade here would be heard as a dip each time the loop
    // comes round.
    if (fadeOut) {
        // Five milliseconds, or the whole clip if it is shorter, which keeps the index below
        // inside the buffer.
        const std::size_t fade = std::min<std::size_t>(s.size(), kRate / 200);
        for (std::size_t i = 0; i < fade; ++i) {
            // Counts back from the end: the last sample is multiplied by 0 and earlier ones by
            // steadily more, up to just under 1.
            s[s.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
        }
    }
    return s;
}

// ---- impacts and shots -----------------------------------------------------------------------

struct ShotRecipe {
    // In seconds, like the tau fields. The table fills this struct by position, so moving or
    // inserting a field silently shifts the values of every shot.
    float length;
    std::uint32_t seed;
    float bodyTau;    // decay of the noise body
    float bodyBright; // low-pass coefficient of the body
    float crackTau;   // decay of the bright crack
    float crackLevel;
    float thumpFrom; // Hz, falling to thumpTo
    float thumpTo;
    float thumpTau;
    float thumpLevel;
    float tailTau; // a quieter, darker echo tail
    float tailLevel;
};

// Layers four parts: a dull noise body, a bright crack, a falling sine thump and a late dark echo.
// Body, crack and echo are all filtered from the same noise sample.
std::vector<float> shot(const ShotRecipe& r) {
    std::vector<float> s = samplesFor(r.length);
    Noise noise(r.seed);
    LowPass body{r.bodyBright};
    LowPass tail{0.04f};
    float phase = 0.0f;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float n = noise.next();
        const float lp = body.process(n);
        // Noise minus its low-passed copy leaves the high part, so crack and body split one signal
        // between them.
        const float crack = (n - lp) * std::exp(-t / r.crackTau) * r.crackLevel;
        // Falls towards thumpTo with a 30 ms time constant. For shot_pistol it starts at 180 Hz
        // and is near 110 Hz after 30 ms, on the way to 70 Hz.
        const float f = r.thumpTo + (r.thumpFrom - r.thumpTo) * std::exp(-t / 0.03f);
        // The phase is summed step by step because the pitch moves; sin(2 pi f t) with a changing
        // f would give the wrong pitch.
        phase += kTwoPi * f / kRate;
        const float thump = std::sin(phase) * std::exp(-t / r.thumpTau) * r.thumpLevel;
        // The 10 ms ramp keeps the echo out of the initial crack. The factor 6 on the next line
        // makes up for how little noise the dark tail filter lets through.
        const float echo = tail.process(n) * std::exp(-t / r.tailTau) * r.tailLevel * std::min(1.0f, t / 0.01f);
        s[i] = lp * std::exp(-t / r.bodyTau) * 2.0f + crack + thump + echo * 6.0f;
    }
    return finish(std::move(s));
}

std::vector<float> bow() {
    // A plucked string (Karplus-Strong) for the twang and a breath of noise for the arrow.
    std::vector<float> s = samplesFor(0.45f);
    Noise noise(501);
    // The delay line's length sets the string's pitch: one trip round it takes about 1/98 s, so
    // the twang sits near 98 Hz.
    const std::size_t period = static_cast<std::size_t>(kRate / 98.0f);
    std::vector<float> line(period);
    // Takes the first draws of the generator that later feeds the arrow's air, so changing the
    // line's length changes that part too.
    for (float& v : line) {
        v = noise.next();
    }
    std::size_t at = 0;
    LowPass whoosh{0.15f};
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const std::size_t next = (at + 1) % period;
        const float v = line[at];
        // Averages two neighbours, which wears away the high frequencies first. Twice 0.497 is
        // 0.994, so each trip also loses a little level and the string dies out.
        line[at] = 0.497f * (v + line[next]);
        at = next;
        // A half sine over 0.3 s: the air swells, peaks at 0.15 s and is practically gone from 0.3
        // s on.
        const float air = whoosh.process(noise.next()) * std::sin(3.14159265f * std::min(1.0f, t / 0.3f)) * 0.6f;
        s[i] = v * std::exp(-t / 0.12f) + air;
    }
    return finish(std::move(s));
}

// Does the same arithmetic as sweep() with 400 Hz, 2200 Hz of sweep, peak 0.8 and seed 601, so a
// change to one filter probably belongs in both.
std::vector<float> swish() {
    std::vector<float> s = samplesFor(0.28f);
    Noise noise(601);
    // Chamberlin state-variable filter swept up and back down.
    float low = 0.0f, band = 0.0f;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float u = static_cast<float>(i) / static_cast<float>(s.size());
        // Starts at 400 Hz, reaches 2600 Hz halfway through and comes back.
        const float hz = 400.0f + 2200.0f * std::sin(3.14159265f * u);
        // The filter's tuning coefficient. This filter is stable only while the coefficient stays
        // small, so the top of the sweep must remain far below the sample rate.
        const float f = 2.0f * std::sin(3.14159265f * hz / kRate);
        const float high = noise.next() - low - 0.5f * band;
        // The band is updated before the low output, which then uses the new band value. That
        // order is part of what keeps this filter stable.
        band += f * high;
        low += f * band;
        // The squared sine starts and ends at zero with no slope, so the swing has no audible
        // edge.
        const float env = std::pow(std::sin(3.14159265f * u), 2.0f);
        s[i] = band * env;
    }
    return finish(std::move(s), 0.8f);
}

/// A swing through the air: band-passed noise swept from `lowHz` up by `sweepHz` and back.
std::vector<float> sweep(float length, float lowHz, float sweepHz, float level, std::uint32_t seed) {
    std::vector<float> s = samplesFor(length);
    Noise noise(seed);
    float low = 0.0f, band = 0.0f;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float u = static_cast<float>(i) / static_cast<float>(s.size());
        const float hz = lowHz + sweepHz * std::sin(3.14159265f * u);
        const float f = 2.0f * std::sin(3.14159265f * hz / kRate);
        const float high = noise.next() - low - 0.5f * band;
        band += f * high;
        low += f * band;
        s[i] = band * std::pow(std::sin(3.14159265f * u), 2.0f);
    }
    // `level` is the finished clip's peak, not a gain inside the filter loop.
    return finish(std::move(s), level);
}

/// A struck piece of metal or wood: inharmonic partials ringing down over `tau`, with a thud.
std::vector<float> strike(float length, float hz, float tau, float thud, std::uint32_t seed) {
    std::vector<float> s = samplesFor(length);
    Noise noise(seed);
    LowPass lp{0.2f};
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        // The pitches are fixed, so the phase can come straight from t. With hz = 1250 the
        // partials lie at 1250, 3450 and 6750 Hz.
        const float ring = std::sin(kTwoPi * hz * t) + 0.6f * std::sin(kTwoPi * hz * 2.76f * t) +
                           0.35f * std::sin(kTwoPi * hz * 5.4f * t);
        // `thud` scales both the 12 ms noise burst and the 90 Hz knock. As finish() normalises the
        // sum, a larger value makes the ring quieter relative to them rather than the clip louder.
        s[i] = ring * std::exp(-t / tau) * 0.6f + lp.process(noise.next()) * std::exp(-t / 0.012f) * thud +
               std::sin(kTwoPi * 90.0f * t) * std::exp(-t / 0.03f) * thud;
    }
    return finish(std::move(s), 0.8f);
}

/// A rocket leaving its tube: a sharp pop, then a hissing roar that fades.
std::vector<float> rocket() {
    std::vector<float> s = samplesFor(1.4f);
    Noise noise(1701);
    LowPass roar{0.08f};
    LowPass hiss{0.5f};
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float n = noise.next();
        // This call advances the roar filter, and the next line reads its new state, so the pop
        // must be computed first.
        const float pop = (n - roar.process(n)) * std::exp(-t / 0.01f) * 1.2f;
        const float body = roar.y * std::min(1.0f, t / 0.05f) * std::exp(-t / 0.5f) * 5.0f;
        const float air = hiss.process(n) * std::min(1.0f, t / 0.1f) * std::exp(-t / 0.35f) * 0.5f;
        s[i] = pop + body + air;
    }
    return finish(std::move(s));
}

std::vector<float> hit() {
    std::vector<float> s = samplesFor(0.22f);
    Noise noise(701);
    LowPass lp{0.25f};
    float phase = 0.0f;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        // Drops from 110 Hz towards 50 Hz with a 20 ms time constant, which makes the sine read as
        // a blow and not a tone.
        const float f = 50.0f + 60.0f * std::exp(-t / 0.02f);
        phase += kTwoPi * f / kRate;
        s[i] = std::sin(phase) * std::exp(-t / 0.05f) + lp.process(noise.next()) * std::exp(-t / 0.025f) * 1.5f;
    }
    return finish(std::move(s));
}

std::vector<float> explosion() {
    std::vector<float> s = samplesFor(1.8f);
    Noise noise(801);
    LowPass rumble{0.015f};
    LowPass mid{0.12f};
    float phase = 0.0f;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float n = noise.next();
        // Advances the mid filter for this sample; the body below reuses its state, so these two
        // lines must keep their order.
        const float crack = (n - mid.process(n)) * std::exp(-t / 0.015f) * 0.8f;
        const float body = mid.y * std::exp(-t / 0.18f) * 1.5f;
        // The darkest filter passes very little of the noise, hence the large factor; it also
        // decays slowest and carries the end of the sound.
        const float low = rumble.process(n) * std::exp(-t / 0.6f) * 9.0f;
        // The boom's pitch falls from 75 Hz towards 35 Hz.
        phase += kTwoPi * (35.0f + 40.0f * std::exp(-t / 0.1f)) / kRate;
        const float boom = std::sin(phase) * std::exp(-t / 0.35f) * 0.9f;
        s[i] = crack + body + low + boom;
    }
    return finish(std::move(s));
}

/// Short metallic clicks: decaying ringing partials at the given times.
std::vector<float> clicks(float length, std::initializer_list<float> times, float hz, std::uint32_t seed) {
    std::vector<float> s = samplesFor(length);
    Noise noise(seed);
    for (float start : times) {
        // Start times are in seconds and must not be negative. One at or past the clip's length
        // adds nothing, as the loop then never runs.
        const std::size_t first = static_cast<std::size_t>(start * kRate);
        for (std::size_t i = first; i < s.size(); ++i) {
            const float t = static_cast<float>(i - first) / kRate;
            const float ring = std::sin(kTwoPi * hz * t) + 0.5f * std::sin(kTwoPi * hz * 2.7f * t);
            // Each click is added over what is left of the earlier ones. With a 4 ms decay, the
            // first click of click_dry is down to about a thousandth when the second starts at 28
            // ms. The noise runs on between clicks, so the order of the times affects the samples.
            s[i] += (ring * 0.7f + noise.next() * 0.5f) * std::exp(-t / 0.004f);
        }
    }
    return finish(std::move(s), 0.7f);
}

// `brightness` is the grit filter's coefficient and `scuffAt` the time in seconds of a second
// noise burst. The table's four steps vary these, the thump's pitch and the seed so that they do
// not sound alike.
std::vector<float> stoneStep(std::uint32_t seed, float brightness, float thumpHz, float scuffAt) {
    std::vector<float> s = samplesFor(0.2f);
    Noise noise(seed);
    LowPass grit{brightness};
    float phase = 0.0f;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float n = grit.process(noise.next());
        float v = n * std::exp(-t / 0.018f) * 2.0f;
        if (t > scuffAt) {
            // The scuff reuses the same filtered noise with a decay of its own that starts at
            // scuffAt, when the first burst has mostly faded.
            v += n * std::exp(-(t - scuffAt) / 0.025f) * 0.8f;
        }
        phase += kTwoPi * thumpHz / kRate;
        v += std::sin(phase) * std::exp(-t / 0.015f) * 0.6f;
        s[i] = v;
    }
    return finish(std::move(s), 0.6f);
}

// ---- voices ----------------------------------------------------------------------------------

struct VoiceRecipe {
    // In seconds, as are attack and releaseTau; the formants are in Hz. Like the shots, the voices
    // are filled by position in the table. Attack, releaseTau and length are all divisors and must
    // be above zero.
    float length;
    float pitchFrom; // Hz, gliding to pitchTo
    float pitchTo;
    float formant1;
    float formant2;
    float attack;
    float releaseTau;
    float vibrato; // depth as a fraction of the pitch
    std::uint32_t seed;
};

// Source and filter: a buzzing sawtooth at the voice's pitch goes through three resonators side by
// side, whose peaks give the vowel its colour, and then through one envelope.
std::vector<float> voice(const VoiceRecipe& r) {
    std::vector<float> s = samplesFor(r.length);
    Noise noise(r.seed);
    Resonator f1(r.formant1, 90.0f);
    Resonator f2(r.formant2, 120.0f);
    Resonator f3(2600.0f, 200.0f);
    float phase = 0.0f;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float u = t / r.length;
        float hz = r.pitchFrom + (r.pitchTo - r.pitchFrom) * u;
        // The vibrato swings 5.5 times a second. A depth of 0.07 at 105 Hz moves the pitch about 7
        // Hz either way.
        hz *= 1.0f + r.vibrato * std::sin(kTwoPi * 5.5f * t);
        phase += hz / kRate;
        // Here the phase counts cycles, not radians; keeping it in 0 to 1 is what lets the next
        // step turn it into a sawtooth from 1 down to -1.
        phase -= std::floor(phase);
        // A bright glottal pulse train with a little breath.
        const float source = (1.0f - 2.0f * phase) + noise.next() * 0.15f;
        // Rises in a straight line during the attack, then decays from full level; the max() holds
        // the decay at 1 until the attack is over.
        const float env = std::min(1.0f, t / r.attack) * std::exp(-std::max(0.0f, t - r.attack) / r.releaseTau);
        s[i] = (f1.process(source) * 1.0f + f2.process(source) * 0.6f + f3.process(source) * 0.2f) * env;
    }
    return finish(std::move(s), 0.8f);
}

// ---- props -----------------------------------------------------------------------------------

std::vector<float> cash() {
    std::vector<float> s = samplesFor(0.8f);
    Noise noise(1101);
    LowPass clunk{0.2f};
    const std::array<float, 3> ratios{1.0f, 2.76f, 5.4f};
    const std::array<float, 3> levels{1.0f, 0.5f, 0.25f};
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        float v = clunk.process(noise.next()) * std::exp(-t / 0.02f) * 2.0f;
        // Two bell notes, the second 90 ms after the first. Each is skipped until its start, and
        // its own clock tt begins at 0 so that its sines enter at zero without a click.
        for (const auto& [start, hz] : {std::pair{0.0f, 1318.5f}, std::pair{0.09f, 1760.0f}}) {
            if (t < start) {
                continue;
            }
            const float tt = t - start;
            for (std::size_t k = 0; k < ratios.size(); ++k) {
                v += std::sin(kTwoPi * hz * ratios[k] * tt) * levels[k] *
                     std::exp(-tt * (4.0f + 3.0f * static_cast<float>(k))) * 0.35f;
            }
        }
        s[i] = v;
    }
    return finish(std::move(s), 0.8f);
}

/// A rising wooden creak with a latch click at the start.
std::vector<float> doorOpen() {
    std::vector<float> s = samplesFor(0.9f);
    Noise noise(1201);
    Resonator body(850.0f, 140.0f);
    Resonator wood(310.0f, 80.0f);
    float phase = 0.0f;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        // The creak's rate climbs from 38 to about 65 pulses a second, with a slow wobble of 6
        // either way.
        const float hz = 38.0f + 30.0f * t + 6.0f * std::sin(kTwoPi * 3.0f * t);
        phase += hz / kRate;
        phase -= std::floor(phase);
        // Stick-slip: a sharp pulse each period.
        const float stick = phase < 0.08f ? 1.0f : 0.0f;
        // Rises over 80 ms and falls over the last 200 ms. The 0.9 here is the clip's length and
        // has to change along with the one given to samplesFor().
        const float env = std::min(1.0f, t / 0.08f) * std::min(1.0f, (0.9f - t) / 0.2f);
        float v = (body.process(stick) * 3.0f + wood.process(stick) * 2.0f) * env;
        // The latch click is added outside the envelope, which is still near zero at the start and
        // would swallow it.
        v += noise.next() * std::exp(-t / 0.004f) * 0.6f;
        s[i] = v;
    }
    return finish(std::move(s), 0.7f);
}

/// A heavy thump and the latch.
std::vector<float> doorClose() {
    std::vector<float> s = samplesFor(0.5f);
    Noise noise(1301);
    LowPass lp{0.06f};
    float phase = 0.0f;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        phase += kTwoPi * (65.0f + 25.0f * std::exp(-t / 0.03f)) / kRate;
        float v = std::sin(phase) * std::exp(-t / 0.09f) + lp.process(noise.next()) * std::exp(-t / 0.06f) * 5.0f;
        // The latch falls 45 ms after the thump. From then on a second noise value is drawn per
        // sample, so moving this time also changes the noise that reaches the low-pass.
        if (t > 0.045f) {
            const float tt = t - 0.045f;
            v += (std::sin(kTwoPi * 2400.0f * tt) * 0.5f + noise.next() * 0.4f) * std::exp(-tt / 0.005f);
        }
        s[i] = v;
    }
    return finish(std::move(s));
}

/// Wood sliding on wood for `slide` seconds, then a stop knock.
std::vector<float> drawer(float length, float slide, std::uint32_t seed) {
    std::vector<float> s = samplesFor(length);
    Noise noise(seed);
    LowPass grain{0.08f};
    Resonator box(420.0f, 150.0f);
    float phase = 0.0f;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        float v = 0.0f;
        if (t < slide) {
            // Multiplying two slow sines makes an uneven wobble between 0.2 and 1, so the slide
            // does not pulse regularly.
            const float rough = 0.6f + 0.4f * std::sin(kTwoPi * 23.0f * t) * std::sin(kTwoPi * 7.0f * t);
            // Fades in and out over 50 ms at the two ends of the slide, so the wood is silent just
            // as the knock takes over.
            const float env = std::min(1.0f, t / 0.05f) * std::min(1.0f, (slide - t) / 0.05f);
            v += box.process(grain.process(noise.next())) * rough * env * 30.0f;
        } else {
            const float tt = t - slide;
            // The phase advances only in this branch, so the knock starts from zero. A `slide` as
            // long as the clip would leave no knock.
            phase += kTwoPi * 140.0f / kRate;
            v += (std::sin(phase) + noise.next() * 0.3f) * std::exp(-tt / 0.03f);
        }
        s[i] = v;
    }
    return finish(std::move(s), 0.7f);
}

// ---- screen effects ----------------------------------------------------------------------------

/// A glitching picture's crackle (a broken television): a bright hiss of static whose level
/// flutters, torn by short pops. It loops: the clip is made a little longer and the overrun is
/// faded into its start, so the end runs on into the start as the noise itself would.
std::vector<float> staticCrackle(float length, std::uint32_t seed) {
    std::vector<float> s = samplesFor(length + 0.1f);
    // The length of the finished loop; the samples from n on are the extra 0.1 s that gets blended
    // into the start.
    const std::size_t n = static_cast<std::size_t>(std::lround(length * kRate));
    Noise noise(seed);
    // A separate generator decides flutter and pops, so the hiss keeps its own unbroken noise
    // sequence whatever those decisions draw.
    Noise chance(seed + 1);
    LowPass dark{0.06f};
    LowPass soft{0.55f};
    // Glides between flutter levels; without it each new target would be a step in loudness.
    LowPass level{0.002f};
    LowPass popTone{0.3f};
    const std::size_t holdSamples = kRate / 30; // a new flutter level every 33 ms
    // The factor applied once a sample that brings a pop down to about 0.37 of its level in 4 ms.
    const float popDecay = std::exp(-1.0f / (0.004f * kRate));
    // A draw spread evenly over -1 to 1 lies above 1 - 2p with probability p, here 40 divided by
    // the sample rate.
    const float popChance = 1.0f - 2.0f * 40.0f / kRate; // about 40 pops a second
    float target = 1.0f;
    float pop = 0.0f;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (i % holdSamples == 0) {
            target = 0.45f + 0.55f * std::abs(chance.next());
        }
        if (chance.next() > popChance) {
            // Sets the level instead of adding to it, so pops that fall close together cannot pile
            // up beyond 1.
            pop = 0.5f + 0.5f * std::abs(chance.next());
        }
        const float x = noise.next();
        // The difference of two low-passes removes both the deepest and the very highest part of
        // the noise.
        const float hiss = soft.process(x) - dark.process(x);
        s[i] = hiss * level.process(target) * 0.6f + popTone.process(x) * pop * 2.5f;
        pop *= popDecay;
    }
    // The overrun fades into the start.
    const std::size_t overlap = s.size() - n;
    for (std::size_t i = 0; i < overlap; ++i) {
        const float k = static_cast<float>(i) / static_cast<float>(overlap);
        // At i = 0 the start is wholly s[n], the sample that followed s[n - 1] when the noise was
        // made, so the jump back is seamless. By the end of the overlap the original start has
        // taken over.
        s[i] = s[i] * k + s[n + i] * (1.0f - k);
    }
    // Cuts the overrun only after it has been blended in.
    s.resize(n);
    return finish(std::move(s), 0.8f, false);
}

// ---- music -----------------------------------------------------------------------------------

struct Chord {
    int root; // MIDI note
    // Selects the chord's third: 3 semitones above the root when set, 4 when not.
    bool minor;
};

struct MusicRecipe {
    float bpm;
    std::array<Chord, 4> chords; // one a bar
    // Each index must be 0 to 4, as music() builds five arpeggio notes per chord and looks them up
    // unchecked.
    std::array<int, 8> pattern;  // eighth notes, indices into the chord's arpeggio notes
    float pluckTau;
};

/// A sine by rotation: two multiplies and adds a sample instead of a sin() call.
class Rotor {
public:
    explicit Rotor(double hz) : mStepRe(std::cos(kTwoPiD * hz / kRate)), mStepIm(std::sin(kTwoPiD * hz / kRate)) {}
    /// The next sample of sin, starting at phase 0.
    float next() {
        const float out = static_cast<float>(mIm);
        // Multiplies the current point on the unit circle by the one-sample step. The new real
        // part waits in a local because the imaginary part still needs the old one. Doubles keep
        // the rounding drift in the radius negligible.
        const double re = mRe * mStepRe - mIm * mStepIm;
        mIm = mRe * mStepIm + mIm * mStepRe;
        mRe = re;
        return out;
    }

private:
    static constexpr double kTwoPiD = 6.283185307179586;
    double mRe = 1.0;
    double mIm = 0.0;
    double mStepRe;
    double mStepIm;
};

/// Adds `count` samples of `next()` from `start` seconds on, wrapping past the end so the loop
/// joins.
template <typename Next>
void addWrapped(std::vector<float>& s, double start, float seconds, Next&& next) {
    const std::size_t n = s.size();
    // A start at or past the end wraps to the front. The buffer must not be empty, because its
    // size is the divisor.
    std::size_t at = static_cast<std::size_t>(std::llround(start * kRate)) % n;
    // At most one lap of the loop, so a long note never lands on its own beginning.
    const auto count = std::min(n, static_cast<std::size_t>(seconds * kRate));
    for (std::size_t i = 0; i < count; ++i) {
        // Calls `next` once for each sample and in order; the callers' oscillators and envelopes
        // advance on every call and depend on it.
        s[at] += next(i);
        if (++at == n) {
            at = 0;
        }
    }
}

std::vector<float> music(const MusicRecipe& r) {
    // Seconds per beat. At 120 bpm a beat is 0.5 s, a bar 2 s and the four-bar loop 8 s, the
    // length the table states for music_menu_1.
    const double beat = 60.0 / r.bpm;
    const double bar = 4.0 * beat;
    std::vector<float> s(static_cast<std::size_t>(std::llround(4.0 * bar * kRate)), 0.0f);
    for (std::size_t c = 0; c < r.chords.size(); ++c) {
        const Chord chord = r.chords[c];
        const double barStart = static_cast<double>(c) * bar;
        const int third = chord.minor ? 3 : 4;
        // Root, third, fifth, octave and the third above it. Root 60 in major gives 60, 64, 67,
        // 72, 76.
        const std::array<int, 5> arp{chord.root, chord.root + third, chord.root + 7, chord.root + 12,
                                     chord.root + 12 + third};
        // Pad: the triad an octave down, two slightly detuned sines per note, slow swell.
        for (int offset : {0, third, 7}) {
            const double hz = midiHz(static_cast<float>(chord.root - 12 + offset));
            // Runs 0.4 s into the next bar, so the old chord fades out under the new one's swell.
            // The last bar's overrun wraps into the first.
            const float len = static_cast<float>(bar) + 0.4f;
            // The pair is 0.4 percent apart and beats slowly: at 220 Hz, a little under once a
            // second.
            Rotor low(hz * 0.998);
            Rotor high(hz * 1.002);
            addWrapped(s, barStart, len, [&](std::size_t i) {
                const float t = static_cast<float>(i) / kRate;
                const float env = std::min(1.0f, t / 0.35f) * std::min(1.0f, (len - t) / 0.4f);
                return (low.next() + high.next()) * 0.05f * env;
            });
        }
        // Bass: the root two octaves down on every beat, a soft triangle.
        for (int b = 0; b < 4; ++b) {
            const float hz = midiHz(static_cast<float>(chord.root - 24));
            const float decay = std::exp(-1.0f / (0.35f * kRate));
            float env = 1.0f;
            addWrapped(s, barStart + b * beat, static_cast<float>(beat), [&](std::size_t i) {
                const float t = static_cast<float>(i) / kRate;
                float p = hz * t;
                p -= std::floor(p);
                // A triangle from the phase in cycles: 1 at 0, -1 at 0.5 and back. It starts at
                // its peak, so the 10 ms ramp below is needed to avoid a click.
                const float tri = 4.0f * std::abs(p - 0.5f) - 1.0f;
                env *= decay;
                return tri * 0.22f * std::min(1.0f, t / 0.01f) * env;
            });
        }
        // Arpeggio: plucked tones on the eighth notes.
        for (std::size_t e = 0; e < r.pattern.size(); ++e) {
            const double hz = midiHz(static_cast<float>(arp[static_cast<std::size_t>(r.pattern[e])]));
            Rotor h1(hz);
            Rotor h2(2.0 * hz);
            Rotor h3(3.0 * hz);
            const float decay = std::exp(-1.0f / (r.pluckTau * kRate));
            float env = 1.0f;
            // Eighth notes lie half a beat apart. Each rings for four time constants, down to
            // about 2 percent, and so overlaps the notes after it.
            addWrapped(s, barStart + static_cast<double>(e) * beat / 2.0, 4.0f * r.pluckTau, [&](std::size_t i) {
                const float attack = std::min(1.0f, static_cast<float>(i) / (0.005f * kRate));
                env *= decay;
                return (h1.next() + 0.35f * h2.next() + 0.12f * h3.next()) * 0.18f * attack * env;
            });
        }
    }
    // No end fade: notes that cross the end already continue at the start.
    return finish(std::move(s), 0.75f, false);
}

// ---- the table -------------------------------------------------------------------------------

struct Recipe {
    ClipRecipeInfo info;
    // Run only when a clip is wanted, so building the table or listing it synthesises nothing.
    std::function<std::vector<float>()> make;
};

// The table is built on the first call and shared afterwards. Its order is the order of both
// public lists.
const std::vector<Recipe>& recipes() {
    static const std::vector<Recipe> table = [] {
        std::vector<Recipe> t;
        // The length is what docs/audio.md states; the recipe itself decides the samples.
        auto add = [&t](std::string_view name, float length, bool loop, std::function<std::vector<float>()> make) {
            // The name is kept as a view by the caller of this helper; passing string literals, as
            // below, keeps the text alive for the whole run.
            t.push_back(Recipe{ClipRecipeInfo{name, length, loop}, std::move(make)});
        };
        add("shot_pistol", 0.4f, false, [] {
            // The clip's length stands twice, in add() and in the recipe, and both must change
            // together. The rest follows ShotRecipe's field order.
            return shot({0.4f, 101, 0.035f, 0.35f, 0.006f, 0.9f, 180.0f, 70.0f, 0.04f, 0.8f, 0.12f, 0.25f});
        });
        add("shot_shotgun", 0.75f, false, [] {
            return shot({0.75f, 201, 0.07f, 0.2f, 0.01f, 0.8f, 120.0f, 45.0f, 0.09f, 1.2f, 0.25f, 0.5f});
        });
        add("shot_rifle", 0.35f, false, [] {
            return shot({0.35f, 301, 0.025f, 0.45f, 0.004f, 1.1f, 220.0f, 90.0f, 0.03f, 0.6f, 0.1f, 0.2f});
        });
        add("shot_sniper", 1.0f, false, [] {
            return shot({1.0f, 401, 0.05f, 0.4f, 0.005f, 1.3f, 160.0f, 40.0f, 0.08f, 1.0f, 0.4f, 0.6f});
        });
        add("shot_bow", 0.45f, false, bow);
        add("shot_smg", 0.3f, false, [] {
            return shot({0.3f, 311, 0.02f, 0.5f, 0.003f, 0.9f, 260.0f, 110.0f, 0.025f, 0.5f, 0.08f, 0.15f});
        });
        add("shot_ak", 0.45f, false, [] {
            return shot({0.45f, 321, 0.035f, 0.35f, 0.005f, 1.2f, 170.0f, 60.0f, 0.05f, 1.0f, 0.14f, 0.3f});
        });
        add("shot_m4", 0.35f, false, [] {
            return shot({0.35f, 331, 0.022f, 0.55f, 0.0035f, 1.2f, 240.0f, 95.0f, 0.03f, 0.6f, 0.1f, 0.22f});
        });
        add("shot_minigun", 0.2f, false, [] {
            return shot({0.2f, 341, 0.015f, 0.45f, 0.003f, 0.8f, 300.0f, 120.0f, 0.02f, 0.45f, 0.05f, 0.1f});
        });
        add("shot_rocket", 1.4f, false, rocket);
        add("knife_swish", 0.2f, false, [] { return sweep(0.2f, 900.0f, 3200.0f, 0.7f, 611); });
        add("katana_swish", 0.35f, false, [] { return sweep(0.35f, 600.0f, 3800.0f, 0.85f, 621); });
        add("throw_whoosh", 0.4f, false, [] { return sweep(0.4f, 250.0f, 1200.0f, 0.75f, 631); });
        add("bow_draw", 0.5f, false, [] { return sweep(0.5f, 1800.0f, 900.0f, 0.35f, 641); });
        add("bat_hit", 0.3f, false, [] { return strike(0.3f, 420.0f, 0.025f, 1.4f, 1801); });
        add("block_metal", 0.5f, false, [] { return strike(0.5f, 1250.0f, 0.12f, 0.6f, 1802); });
        add("melee_swish", 0.28f, false, swish);
        add("melee_hit", 0.22f, false, hit);
        add("explosion", 1.8f, false, explosion);
        add("click_dry", 0.08f, false, [] { return clicks(0.08f, {0.0f, 0.028f}, 3100.0f, 901); });
        add("click_ui", 0.05f, false, [] { return clicks(0.05f, {0.0f}, 1500.0f, 902); });
        add("click_reload", 0.18f, false, [] { return clicks(0.18f, {0.0f, 0.06f, 0.11f}, 2300.0f, 903); });
        add("weapon_ready", 0.25f, false, [] { return clicks(0.25f, {0.0f, 0.09f, 0.15f}, 1700.0f, 904); });
        add("shell_load", 0.2f, false, [] { return clicks(0.2f, {0.0f, 0.07f}, 1100.0f, 905); });
        add("shell_pump", 0.35f, false, [] { return clicks(0.35f, {0.0f, 0.05f, 0.2f, 0.24f}, 900.0f, 906); });
        add("grenade_pin", 0.3f, false, [] { return clicks(0.3f, {0.0f, 0.02f, 0.18f}, 3600.0f, 907); });
        add("step_stone_1", 0.2f, false, [] { return stoneStep(1001, 0.30f, 120.0f, 0.035f); });
        add("step_stone_2", 0.2f, false, [] { return stoneStep(1002, 0.26f, 105.0f, 0.045f); });
        add("step_stone_3", 0.2f, false, [] { return stoneStep(1003, 0.34f, 135.0f, 0.030f); });
        add("step_stone_4", 0.2f, false, [] { return stoneStep(1004, 0.28f, 115.0f, 0.050f); });
        add("pain_1", 0.45f, false, [] {
            return voice({0.45f, 240.0f, 170.0f, 750.0f, 1200.0f, 0.02f, 0.12f, 0.02f, 1401});
        });
        add("pain_2", 0.4f, false, [] {
            return voice({0.4f, 300.0f, 210.0f, 530.0f, 1850.0f, 0.015f, 0.1f, 0.03f, 1402});
        });
        add("death", 1.1f, false, [] {
            return voice({1.1f, 210.0f, 85.0f, 700.0f, 1100.0f, 0.04f, 0.35f, 0.04f, 1403});
        });
        // The NPCs' voices: zombie groans, a robot's alert and its end, Vorna's taunt.
        add("groan_1", 1.2f, false, [] {
            return voice({1.2f, 105.0f, 78.0f, 480.0f, 850.0f, 0.12f, 0.45f, 0.07f, 1601});
        });
        add("groan_2", 1.0f, false, [] {
            return voice({1.0f, 92.0f, 70.0f, 420.0f, 780.0f, 0.2f, 0.35f, 0.09f, 1602});
        });
        add("groan_3", 0.8f, false, [] {
            return voice({0.8f, 125.0f, 90.0f, 560.0f, 950.0f, 0.05f, 0.3f, 0.05f, 1603});
        });
        add("robot_alert", 0.4f, false, [] {
            return voice({0.4f, 880.0f, 620.0f, 1500.0f, 2600.0f, 0.005f, 0.12f, 0.0f, 1611});
        });
        add("robot_die", 1.0f, false, [] {
            return voice({1.0f, 420.0f, 55.0f, 1100.0f, 2100.0f, 0.01f, 0.4f, 0.0f, 1612});
        });
        add("vorna_taunt", 0.7f, false, [] {
            return voice({0.7f, 380.0f, 300.0f, 820.0f, 2300.0f, 0.02f, 0.25f, 0.12f, 1621});
        });
        add("static_crackle", 1.2f, true, [] { return staticCrackle(1.2f, 1701); });
        add("cash", 0.8f, false, cash);
        add("door_open", 0.9f, false, doorOpen);
        add("door_close", 0.5f, false, doorClose);
        add("drawer_open", 0.6f, false, [] { return drawer(0.6f, 0.5f, 1501); });
        add("drawer_close", 0.35f, false, [] { return drawer(0.35f, 0.22f, 1502); });
        // C major, A minor, D major and E minor; each four bars, joining seamlessly.
        add("music_menu_1", 8.0f, true, [] {
            return music(
                {120.0f, {{{60, false}, {55, false}, {57, true}, {53, false}}}, {0, 1, 2, 3, 4, 3, 2, 1}, 0.3f});
        });
        add("music_menu_2", 9.6f, true, [] {
            return music(
                {100.0f, {{{57, true}, {53, false}, {60, false}, {55, false}}}, {0, 2, 1, 3, 2, 4, 3, 1}, 0.35f});
        });
        add("music_menu_3", 7.2727f, true, [] {
            return music(
                {132.0f, {{{62, false}, {59, true}, {55, false}, {57, false}}}, {0, 1, 2, 3, 0, 1, 2, 3}, 0.22f});
        });
        add("music_menu_4", 11.4286f, true, [] {
            return music(
                {84.0f, {{{52, true}, {48, false}, {55, false}, {50, false}}}, {0, 1, 2, 1, 3, 2, 1, 2}, 0.45f});
        });
        return t;
    }();
    return table;
}

} // namespace

// Copies the descriptions out once, without the functions. The returned reference stays valid for
// the rest of the program.
const std::vector<ClipRecipeInfo>& gameClipRecipes() {
    static const std::vector<ClipRecipeInfo> infos = [] {
        std::vector<ClipRecipeInfo> out;
        for (const Recipe& r : recipes()) {
            out.push_back(r.info);
        }
        return out;
    }();
    return infos;
}

// Computes every clip anew on each call, in table order, and gives the result to the caller. The
// loop flag is not passed on; it is found only through gameClipRecipes().
std::vector<AudioClip> synthesiseGameClips() {
    std::vector<AudioClip> out;
    out.reserve(recipes().size());
    for (const Recipe& r : recipes()) {
        out.emplace_back(std::string(r.info.name), r.make());
    }
    return out;
}

// Matches the name exactly and synthesises that clip alone.
AudioClip synthesiseClip(std::string_view name) {
    for (const Recipe& r : recipes()) {
        if (r.info.name == name) {
            return AudioClip(std::string(name), r.make());
        }
    }
    // An unknown name still yields a clip with that name but no samples, so callers have to check
    // for emptiness rather than expect an error.
    return AudioClip(std::string(name), {});
}

} // namespace platform
