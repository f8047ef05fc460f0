/*
 * Mixes a source's layers into one mono buffer of floats and packs such a buffer into a 16-bit PCM
 * wave file. Render sizes the buffer from the latest layer end, adds the layers one after another,
 * runs the echo over the sum and last scales the result to the wanted peak, so layer volumes
 * matter only relative to each other. Noise seeds come from layer order, so the same source gives
 * the same samples.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <stdexcept>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Halfway through 800>200 this gives 800 * 0.25^0.5 = 400, where a straight line would give 500.
double SweepAt(const Sweep& s, double share) {
    if (s.from <= 0 || s.to <= 0 || s.from == s.to) return s.from + (s.to - s.from) * share;
    return s.from * std::pow(s.to / s.from, share);
}

double Oscillator(Wave wave, double phase) {  // phase in cycles, 0..1
    switch (wave) {
    case Wave::Sine: return std::sin(2 * kPi * phase);
    case Wave::Square: return phase < 0.5 ? 1.0 : -1.0;
    case Wave::Triangle: return phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase;
    case Wave::Saw: return 2 * phase - 1;
    case Wave::Noise: break;
    }
    return 0;
}

// Decay runs from the layer's start, not from the end of the attack. The release lies inside the
// length: with length 0.5 and release 0.02 the fade begins at 0.48 s.
double Envelope(const Layer& l, double t) {
    double e = l.attack > 0 ? std::min(1.0, t / l.attack) : 1.0;
    if (l.decay > 0) e *= std::exp(-l.decay * t);
    const double left = l.length - t;
    if (l.release > 0 && left < l.release) e *= std::max(0.0, left / l.release);
    return e;
}

// One layer added into the mix. Square and saw waves pass a gentle low-pass so that their edges do not
// alias into a hiss at this sample rate; noise passes a low-pass at its swept cutoff.
void AddLayer(std::vector<float>& mix, const Layer& l, uint32_t seed, int rate) {
    const size_t start = static_cast<size_t>(l.at * rate);
    const size_t count = static_cast<size_t>(l.length * rate);
    double phase = 0, filtered = 0;
    uint32_t noise = seed * 2654435761u + 12345u;
    for (size_t i = 0; i < count && start + i < mix.size(); ++i) {
        const double t = static_cast<double>(i) / rate, share = l.length > 0 ? t / l.length : 0;
        double freq = SweepAt(l.freq, share);
        double raw, cutoff;
        if (l.wave == Wave::Noise) {
            noise = noise * 1664525u + 1013904223u;
            // The top 24 bits of the state map to -1 up to just below 1.
            raw = static_cast<double>(noise >> 8) / static_cast<double>(1u << 23) - 1.0;
            cutoff = freq;
        } else {
            if (l.vibratoDepth > 0) freq *= std::pow(2.0, l.vibratoDepth / 12 * std::sin(2 * kPi * l.vibratoRate * t));
            // Adding up steps, rather than computing freq * t, keeps the phase free of jumps while
            // sweep and vibrato change the frequency.
            phase += freq / rate;
            phase -= std::floor(phase);
            raw = Oscillator(l.wave, phase);
            cutoff = l.wave == Wave::Square || l.wave == Wave::Saw ? std::min(5000.0, 0.3 * rate) : 0;
        }
        if (cutoff > 0) {
            // The share of the distance to raw that the one-pole filter covers per sample; the cap
            // keeps the cutoff below half the sample rate.
            const double a = 1 - std::exp(-2 * kPi * std::min(cutoff, 0.45 * rate) / rate);
            filtered += a * (raw - filtered);
            raw = filtered;
        }
        mix[start + i] += static_cast<float>(raw * l.volume * Envelope(l, t));
    }
}

}  // namespace

std::vector<float> Render(const SoundSource& source) {
    double end = 0;
    for (const Layer& l : source.layers) end = std::max(end, l.at + l.length);
    // Room for four repeats; at a gain of 0.5 the fourth is down to 0.0625.
    if (source.echoGain > 0) end += source.echoDelay * 4;
    std::vector<float> mix(static_cast<size_t>(end * source.rate) + 1, 0.0f);
    uint32_t seed = 1;
    for (const Layer& l : source.layers) AddLayer(mix, l, seed++, source.rate);
    if (source.echoGain > 0) {
        const size_t delay = static_cast<size_t>(source.echoDelay * source.rate);
        // Reads samples that already carry the echo, so one repeat feeds the next. This needs a
        // delay of at least one sample; the parser's minima give 0.01 * 8000 = 80.
        for (size_t i = delay; i < mix.size(); ++i) mix[i] += static_cast<float>(source.echoGain) * mix[i - delay];
    }
    float loudest = 0;
    for (float s : mix) loudest = std::max(loudest, std::fabs(s));
    if (loudest > 0) {
        const float scale = static_cast<float>(source.peak) / loudest;
        for (float& s : mix) s *= scale;
    }
    return mix;
}

void WriteWave(const std::string& path, const std::vector<float>& samples, int rate) {
    std::string out;
    auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) out += static_cast<char>(v >> (8 * i)); };
    auto u16 = [&](uint16_t v) { out += static_cast<char>(v & 0xff); out += static_cast<char>(v >> 8); };
    auto tag = [&](const char* t) { out.append(t, 4); };
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    // 36 is what follows the size field besides the samples: 4 bytes of WAVE, 24 of format chunk
    // and 8 of data header.
    tag("RIFF"); u32(36 + dataBytes); tag("WAVE");
    // The format chunk comes right after the header: the program's wave reader expects it there.
    tag("fmt "); u32(16); u16(1); u16(1); u32(static_cast<uint32_t>(rate)); u32(static_cast<uint32_t>(rate) * 2); u16(2); u16(16);
    tag("data"); u32(dataBytes);
    for (float s : samples) {
        const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        u16(static_cast<uint16_t>(static_cast<int16_t>(v)));
    }
    std::ofstream file(path, std::ios::binary);
    file.write(out.data(), static_cast<std::streamsize>(out.size()));
    if (!file) throw std::runtime_error("cannot write " + path);
}
