// SPDX-License-Identifier: MIT
#include "Effects.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace {

using Signal = std::vector<float>;

// Builds short mono sounds by arithmetic alone, sample by sample. MakeEffect picks a maker by
// number; the maker sizes a buffer with Silence, then fills it in its own loop or mixes decaying
// tones into it with AddStrike. Makers need not agree on loudness, because Normalize then scales
// the result to a common peak and fades both ends. Noise starts from a fixed seed, so repeated
// calls give the same samples.
constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kPeak = 0.6;
// Ceiling in hertz for stacked harmonics, kept under half of kEffectRate (11025), above which a
// partial would fold back as a false lower tone.
constexpr double kHarmonicLimit = 7000.0;

Signal Silence(double seconds)
{
    return Signal(std::size_t(seconds * kEffectRate), 0.0f);
}

double Time(std::size_t i)
{
    return double(i) / kEffectRate;
}

// Linear rise over attack seconds, then exponential decay with time constant tau.
double Strike(double t, double attack, double tau)
{
    if (t < 0.0)
        return 0.0;
    return t < attack ? t / attack : std::exp(-(t - attack) / tau);
}

// Rise over attack, hold, fall over release before the end.
double Gate(double t, double length, double attack, double release)
{
    if (t < 0.0 || t > length)
        return 0.0;
    return std::min({1.0, t / attack, (length - t) / release});
}

// Exponential glide from f0 to f1 over length seconds.
double Glide(double t, double length, double f0, double f1)
{
    return f0 * std::pow(f1 / f0, std::clamp(t / length, 0.0, 1.0));
}

// Adds a decaying tone made of the given partials (frequency ratio, level, time constant).
struct Partial
{
    double ratio;
    double level;
    double tau;
};

// Adds to what out already holds, so strikes can overlap; a tail running past the end of out is
// cut off.
void AddStrike(Signal &out, double start, double hertz, double level, std::initializer_list<Partial> partials)
{
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = Time(i) - start;
        if (t < 0.0)
            continue;
        double sum = 0.0;
        for (const Partial &p : partials)
            sum += p.level * Strike(t, 0.003, p.tau) * std::sin(kTwoPi * hertz * p.ratio * t);
        out[i] += float(level * sum);
    }
}

// Deterministic white noise in [-1, 1).
class Noise
{
public:
    double Next()
    {
        // Xorshift keeps a nonzero state nonzero; a seed of 0 would stay 0 and give -1 forever.
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return double(m_state) / 2147483648.0 - 1.0;
    }

private:
    std::uint32_t m_state = 0x9E3779B9u;
};

void Normalize(Signal &s)
{
    float peak = 0.0f;
    for (float v : s)
        peak = std::max(peak, std::fabs(v));
    // An empty or all-zero signal has no peak to divide by and stays as it is.
    if (peak <= 0.0f)
        return;
    const float gain = float(kPeak) / peak;
    for (float &v : s)
        v *= gain;
    // Short fades so that no sound starts or ends with a jump.
    const std::size_t fade = std::min<std::size_t>(s.size() / 2, kEffectRate / 1000);
    // The fade is at most 22 samples (22050 / 1000), and the outermost samples become exactly 0.
    // Coming after the gain, it can pull a very early peak below kPeak.
    for (std::size_t i = 0; i < fade; ++i) {
        const float g = float(i) / float(fade);
        s[i] *= g;
        s[s.size() - 1 - i] *= g;
    }
}

Signal RisingBlip()
{
    Signal s = Silence(0.15);
    double phase = 0.0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = Time(i);
        // The phase is summed step by step because the pitch moves; multiplying a changing
        // frequency by t would miss the intended pitch.
        phase += kTwoPi * Glide(t, 0.12, 520.0, 1040.0) / kEffectRate;
        const double env = std::min(1.0, t / 0.01) * 0.5 * (1.0 + std::cos(std::numbers::pi * t / 0.15));
        s[i] = float(env * (std::sin(phase) + 0.15 * std::sin(2.0 * phase)));
    }
    return s;
}

Signal NoiseSwish()
{
    Signal s = Silence(0.32);
    Noise noise;
    double low1 = 0.0;
    double low2 = 0.0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = Time(i);
        const double cutoff = Glide(t, 0.32, 9000.0, 400.0);
        // Low-pass coefficient for the current cutoff: about 0.92 at 9000 Hz, 0.11 at 400 Hz. Two
        // passes in a row cut the highs more steeply than one.
        const double a = 1.0 - std::exp(-kTwoPi * cutoff / kEffectRate);
        low1 += a * (noise.Next() - low1);
        low2 += a * (low1 - low2);
        s[i] = float(Gate(t, 0.32, 0.03, 0.2) * low2);
    }
    return s;
}

Signal TwoTone()
{
    Signal s = Silence(0.24);
    AddStrike(s, 0.0, 784.0, 1.0, {{1.0, 1.0, 0.06}, {2.0, 0.2, 0.03}});
    AddStrike(s, 0.09, 1046.5, 1.0, {{1.0, 1.0, 0.07}, {2.0, 0.2, 0.03}});
    return s;
}

Signal Chime()
{
    // The ratios 2.76 and 5.4 are not whole numbers, which gives a metallic ring. The second
    // note's top partial, 1975.5 * 5.4 = 10668 Hz, only just stays below half the sample rate.
    const std::initializer_list<Partial> bell = {
        {1.0, 1.0, 0.18}, {2.0, 0.4, 0.12}, {2.76, 0.3, 0.08}, {5.4, 0.15, 0.04}};
    Signal s = Silence(0.4);
    AddStrike(s, 0.0, 1318.5, 1.0, bell);
    AddStrike(s, 0.1, 1975.5, 0.8, bell);
    return s;
}

Signal Click()
{
    Signal s = Silence(0.1);
    Noise noise;
    double previous = 0.0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = Time(i);
        const double white = noise.Next();
        const double bright = white - previous; // first difference: a sharp, high burst
        previous = white;
        s[i] = float(0.6 * Strike(t, 0.0005, 0.002) * bright +
                     0.5 * Strike(t, 0.001, 0.008) * std::sin(kTwoPi * 1200.0 * t) +
                     0.7 * Strike(t, 0.001, 0.015) * std::sin(kTwoPi * 180.0 * t));
    }
    return s;
}

Signal Arpeggio()
{
    Signal s = Silence(0.32);
    const double notes[] = {1046.5, 1318.5, 1568.0, 2093.0};
    double start = 0.0;
    for (double hertz : notes) {
        AddStrike(s, start, hertz, 1.0, {{1.0, 1.0, 0.05}, {3.0, 0.11, 0.03}});
        start += 0.055;
    }
    return s;
}

Signal Tick()
{
    Signal s = Silence(0.1);
    AddStrike(s, 0.0, 2400.0, 1.0, {{1.0, 1.0, 0.006}});
    return s;
}

Signal Buzz()
{
    Signal s = Silence(0.3);
    constexpr double hertz = 140.0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = Time(i);
        double square = 0.0;
        // Odd harmonics at 1/k approximate a square wave; the 3500 Hz limit ends the sum at k = 23
        // (3220 Hz), since 25 * 140 is not below it.
        for (int k = 1; k * hertz < kHarmonicLimit / 2; k += 2)
            square += std::sin(kTwoPi * k * hertz * t) / k;
        const double tremolo = 1.0 - 0.3 * (0.5 + 0.5 * std::sin(kTwoPi * 25.0 * t));
        s[i] = float(Gate(t, 0.3, 0.01, 0.04) * tremolo * square);
    }
    return s;
}

Signal BrightSweep()
{
    Signal s = Silence(0.38);
    double phase = 0.0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = Time(i);
        const double hertz = Glide(t, 0.35, 300.0, 2400.0);
        phase += kTwoPi * hertz / kEffectRate;
        double saw = 0.0;
        // Fewer harmonics fit as the pitch climbs: 23 at 300 Hz, but 2 at 2400 Hz.
        for (int k = 1; k * hertz < kHarmonicLimit; ++k)
            saw += std::sin(k * phase) / k;
        s[i] = float(Gate(t, 0.38, 0.02, 0.06) * (0.6 * saw + 0.3 * std::sin(2.0 * phase)));
    }
    return s;
}

} // namespace

std::vector<float> MakeEffect(int number)
{
    // Table order is the effect numbering, entry 0 being effect 1. Raising kEffectCount without
    // adding a maker would leave a null pointer here.
    Signal (*const makers[kEffectCount])() = {RisingBlip, NoiseSwish, TwoTone, Chime,      Click,
                                              Arpeggio,   Tick,       Buzz,    BrightSweep};
    if (number < 1 || number > kEffectCount)
        return {};
    Signal s = makers[number - 1]();
    Normalize(s);
    return s;
}
