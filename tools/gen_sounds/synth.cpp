// Index: Rng; wav writing; the wooden click; composition; the plucked string; reverb; render.
#include "synth.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

namespace xq::synth {

namespace {
constexpr double PI = 3.14159265358979323846;
double midi_hz(double midi) {
    return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}
}  // namespace

// --- Rng ---

std::uint64_t Rng::next() {
    std::uint64_t z = (_state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}
double Rng::uniform() {
    return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0);
}
double Rng::range(double lo, double hi) {
    return lo + (hi - lo) * uniform();
}
int Rng::below(int n) {
    return n <= 0 ? 0 : static_cast<int>(next() % static_cast<unsigned>(n));
}

// --- WAV ---

void normalise(Pcm& pcm, double peak) {
    float max = 0;
    for (float s : pcm.samples) max = std::max(max, std::fabs(s));
    if (max <= 0) return;
    const float k = static_cast<float>(peak / max);
    for (float& s : pcm.samples) s *= k;
}

bool write_wav(const std::string& path, const Pcm& pcm) {
    std::ofstream out(path, std::ios::binary);
    if (!out) return false;
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    auto u16 = [&](std::uint16_t v) {
        out.put(static_cast<char>(v & 0xFF));
        out.put(static_cast<char>(v >> 8));
    };
    const std::uint32_t data_bytes = static_cast<std::uint32_t>(pcm.samples.size() * 2);
    out.write("RIFF", 4);
    u32(36 + data_bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(static_cast<std::uint16_t>(pcm.channels));
    u32(static_cast<std::uint32_t>(pcm.rate));
    u32(static_cast<std::uint32_t>(pcm.rate * pcm.channels * 2));
    u16(static_cast<std::uint16_t>(pcm.channels * 2));
    u16(16);
    out.write("data", 4);
    u32(data_bytes);
    for (float s : pcm.samples) {
        const double c = std::clamp(static_cast<double>(s), -1.0, 1.0);
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(c * 32767.0))));
    }
    return static_cast<bool>(out);
}

// --- the wooden click ---
// A hard piece meeting a board: a 1-2 ms noise transient (the contact) that excites a few
// strongly damped body modes (the "tock"), and a much smaller second touch as the piece
// settles. No pitch dominates, so it never clashes with the music.
Pcm wooden_click(std::uint64_t seed) {
    Rng rng(seed);
    Pcm pcm;
    pcm.channels = 1;
    const int n = static_cast<int>(0.16 * SAMPLE_RATE);
    pcm.samples.assign(n, 0.0f);
    struct Mode {
        double hz, decay, amp;
    };
    const Mode modes[] = {{190, 0.020, 0.45},  {740, 0.032, 0.70},  {1230, 0.024, 0.50},
                          {1960, 0.018, 0.35}, {2890, 0.011, 0.22}, {4150, 0.007, 0.12}};
    auto strike = [&](double at, double gain) {
        const int start = static_cast<int>(at * SAMPLE_RATE);
        for (const Mode& m : modes) {
            const double hz = m.hz * rng.range(0.985, 1.015);
            const double phase = rng.range(0, 2 * PI);
            for (int i = start; i < n; ++i) {
                const double t = static_cast<double>(i - start) / SAMPLE_RATE;
                const double env = std::exp(-t / m.decay) * std::min(1.0, t * 4000.0);
                pcm.samples[i] +=
                    static_cast<float>(gain * m.amp * env * std::sin(2 * PI * hz * t + phase));
            }
        }
        // The contact itself: high-passed noise, gone within a few milliseconds.
        double prev = 0;
        for (int i = start; i < std::min(n, start + SAMPLE_RATE / 200); ++i) {
            const double t = static_cast<double>(i - start) / SAMPLE_RATE;
            const double w = rng.range(-1, 1);
            pcm.samples[i] += static_cast<float>(gain * 0.6 * (w - prev) * std::exp(-t / 0.0012));
            prev = w;
        }
    };
    strike(0.0, 1.0);
    strike(0.034, 0.18);
    // A short fade so the file ends on silence.
    const int fade = SAMPLE_RATE / 100;
    for (int i = 0; i < fade; ++i) pcm.samples[n - 1 - i] *= static_cast<float>(i) / fade;
    normalise(pcm, 0.7);
    return pcm;
}

// --- composition ---
// Sixteen bars in 4/4 at a slow tempo in D pentatonic, in four phrases (A A' B A''), plus
// two closing bars. The melody walks mostly by step over the scale and every phrase comes
// home to a long note on the tonic or the fifth; a low string plays the root of each bar
// and a quiet broken fifth fills the beats. Sweeps across the strings open the phrases.

bool in_scale(int midi) {
    const int pc = ((midi - 62) % 12 + 12) % 12;  // relative to D
    return pc == 0 || pc == 2 || pc == 4 || pc == 7 || pc == 9;
}

namespace {

constexpr double BPM = 64.0;
constexpr double BEAT = 60.0 / BPM;
constexpr double EIGHTH = BEAT / 2;
constexpr int BARS = 18;

// Melody notes in scale steps; step 0 is D4 (62).
int step_midi(int step) {
    static const int offsets[5] = {0, 2, 4, 7, 9};
    const int octave = step >= 0 ? step / 5 : -((-step + 4) / 5);
    const int idx = step - octave * 5;
    return 62 + 12 * octave + offsets[idx];
}

struct Bar {
    std::vector<int> eighths;  // rhythm, sums to 8
    std::vector<int> steps;    // one scale step per note
};

// One bar of melody; `rhythm` (optional) reuses another bar's rhythm.
Bar make_bar(Rng& rng, int& step, bool cadence, int home,
             const std::vector<int>* rhythm = nullptr) {
    static const std::vector<std::vector<int>> rhythms = {
        {2, 2, 2, 2}, {3, 1, 2, 2}, {4, 2, 2}, {2, 2, 4}, {1, 1, 2, 4}, {2, 1, 1, 4}, {6, 2},
    };
    Bar bar;
    if (rhythm) {
        bar.eighths = *rhythm;
    } else {
        bar.eighths = cadence ? std::vector<int>{2, 2, 4} : rhythms[rng.below(7)];
    }
    for (std::size_t i = 0; i < bar.eighths.size(); ++i) {
        const bool last = i + 1 == bar.eighths.size();
        if (cadence && last) {
            step = home;
        } else {
            static const int moves[] = {-2, -1, -1, 0, 1, 1, 2, -3, 3};
            step += moves[rng.below(9)];
            // Keep the line in the zither's singing range, D4..D6, leaning to the middle.
            if (step < 0) step = 1;
            if (step > 10) step = 8;
        }
        bar.steps.push_back(step);
    }
    return bar;
}

}  // namespace

Piece compose(std::uint64_t seed) {
    Rng rng(seed);
    Piece piece;
    // Roots of each bar (MIDI of the low string): D D A D | D B A D | E A B A | D B A D | D D
    const int roots[BARS] = {38, 38, 45, 38, 38, 47, 45, 38, 40,
                             45, 47, 45, 38, 47, 45, 38, 38, 38};
    const double lead_in = 0.15;

    // Phrase A, then variations: A' keeps A's rhythm with new pitches, B is new, A''
    // returns to A's first two bars and a new ending.
    std::vector<Bar> a;
    int step = 5;
    for (int b = 0; b < 4; ++b) a.push_back(make_bar(rng, step, b == 3, b == 3 ? 3 : 0));
    std::vector<Bar> melody = a;
    step = 5;
    for (int b = 0; b < 4; ++b) {
        melody.push_back(make_bar(rng, step, b == 3, 5, b < 3 ? &a[b].eighths : nullptr));
    }
    step = 7;
    for (int b = 0; b < 4; ++b) melody.push_back(make_bar(rng, step, b == 3, 6));
    melody.push_back(a[0]);
    melody.push_back(a[1]);
    step = a[1].steps.back();
    melody.push_back(make_bar(rng, step, false, 0));
    melody.push_back(make_bar(rng, step, true, 5));
    // Two closing bars: a falling pair, then the tonic left to ring.
    melody.push_back(Bar{{4, 4}, {7, 6}});
    melody.push_back(Bar{{8}, {5}});

    for (int b = 0; b < BARS; ++b) {
        const double bar_start = lead_in + b * 4 * BEAT;
        // Melody.
        double t = bar_start;
        for (std::size_t i = 0; i < melody[b].eighths.size(); ++i) {
            Note n;
            n.start = t + rng.range(-0.012, 0.012) * (t > lead_in ? 1 : 0);
            n.length = melody[b].eighths[i] * EIGHTH;
            n.midi = step_midi(melody[b].steps[i]);
            n.velocity = (i == 0 ? 0.85 : 0.7) * rng.range(0.9, 1.05);
            n.pan = rng.range(-0.15, 0.25);
            n.vibrato = n.length >= BEAT * 1.5;
            n.slide = n.length >= BEAT && !n.vibrato && rng.uniform() < 0.35;
            piece.notes.push_back(n);
            t += n.length;
        }
        // Bass root and a quiet broken fifth above it.
        piece.notes.push_back(Note{bar_start, 4 * BEAT, roots[b], 0.75, -0.35, false, false});
        if (b < BARS - 1) {
            const int pattern[3] = {roots[b] + 7, roots[b] + 12, roots[b] + 7};
            for (int k = 0; k < 3; ++k) {
                piece.notes.push_back(Note{bar_start + (k + 1) * BEAT, BEAT, pattern[k] + 12,
                                           0.32 * rng.range(0.9, 1.1), -0.5, false, false});
            }
        }
        // A sweep up the strings before the phrases that open sections.
        if (b == 4 || b == 8 || b == 12) {
            const double sweep_start = bar_start - 0.5;
            for (int k = 0; k < 10; ++k) {
                piece.notes.push_back(Note{sweep_start + k * 0.045, 1.0, step_midi(k - 2),
                                           0.22 + 0.02 * k, -0.6 + 0.12 * k, false, false});
            }
        }
    }
    std::sort(piece.notes.begin(), piece.notes.end(),
              [](const Note& x, const Note& y) { return x.start < y.start; });
    // The last bar's tonic rings for three seconds, fading, and the loop starts again.
    piece.seconds = lead_in + (BARS - 1) * 4 * BEAT + 3.0;
    return piece;
}

// --- the plucked string ---
// Karplus-Strong: a delay line one period long, filled with shaped noise (the pluck) and
// fed back through a two-point average (the string's loss of highs) and a gain set for
// the wanted ring time. The read point may move, which gives vibrato and slides.

namespace {

std::vector<float> pluck(const Note& note, Rng& rng, int length) {
    std::vector<float> out(length, 0.0f);
    const double f0 = midi_hz(note.midi);
    const double t60 = std::clamp(2.6 * std::pow(220.0 / f0, 0.45), 1.4, 6.0);
    const double loop_gain = std::pow(10.0, -3.0 / (t60 * f0));
    const double period = SAMPLE_RATE / f0;
    const int size = static_cast<int>(period * 1.2) + 4;
    std::vector<double> line(size, 0.0);
    // The pluck: noise, softened by a one-pole filter (a fingertip, not a plectrum), with
    // a comb for the plucking point near the bridge.
    const int fill = static_cast<int>(period);
    std::vector<double> burst(fill);
    double lp = 0;
    for (int i = 0; i < fill; ++i) {
        lp += 0.55 * (rng.range(-1, 1) - lp);
        burst[i] = lp;
    }
    const int pick = std::max(1, fill / 7);
    for (int i = 0; i < fill; ++i) line[i] = burst[i] - 0.8 * (i >= pick ? burst[i - pick] : 0.0);

    int write = fill % size;
    double prev = 0;
    for (int i = 0; i < length; ++i) {
        const double t = static_cast<double>(i) / SAMPLE_RATE;
        double semis = 0;
        if (note.slide) semis -= std::max(0.0, 1.0 - t / 0.14);
        if (note.vibrato && t > 0.35) {
            const double ramp = std::min(1.0, (t - 0.35) / 0.4);
            semis += 0.16 * ramp * std::sin(2 * PI * 5.0 * (t - 0.35));
        }
        const double delay =
            semis == 0 ? period - 0.5 : period * std::pow(2.0, -semis / 12.0) - 0.5;
        double pos = write - delay;
        while (pos < 0) pos += size;
        const int i0 = static_cast<int>(pos);
        const double frac = pos - i0;
        const double a = line[i0 % size], b = line[(i0 + 1) % size];
        const double x = a + (b - a) * frac;
        const double y = loop_gain * 0.5 * (x + prev);
        prev = x;
        line[write] = y;
        write = (write + 1) % size;
        out[i] = static_cast<float>(y);
    }
    // Let the note die away smoothly at the end of its buffer.
    const int fade = std::min(length, SAMPLE_RATE / 5);
    for (int i = 0; i < fade; ++i) out[length - 1 - i] *= static_cast<float>(i) / fade;
    return out;
}

// A small Schroeder reverb per channel (four combs in parallel, two all-passes in series);
// the right channel's delays differ a little, which widens the sound.
class Reverb {
  public:
    explicit Reverb(int spread) {
        for (int len : {1557, 1617, 1491, 1422}) _combs.push_back(Delay(len + spread));
        for (int len : {225, 556}) _alls.push_back(Delay(len + spread / 2));
    }
    float process(float in) {
        double sum = 0;
        for (Delay& c : _combs) {
            const double out = c.buf[c.pos];
            c.store = out * 0.8 + c.store * 0.2;  // damping
            c.buf[c.pos] = in + c.store * 0.78;
            c.pos = (c.pos + 1) % c.buf.size();
            sum += out;
        }
        double x = sum * 0.25;
        for (Delay& a : _alls) {
            const double b = a.buf[a.pos];
            a.buf[a.pos] = x + b * 0.5;
            a.pos = (a.pos + 1) % a.buf.size();
            x = b - x * 0.5;
        }
        return static_cast<float>(x);
    }

  private:
    struct Delay {
        explicit Delay(int n) : buf(static_cast<std::size_t>(n), 0.0) {}
        std::vector<double> buf;
        std::size_t pos = 0;
        double store = 0;
    };
    std::vector<Delay> _combs, _alls;
};

}  // namespace

Pcm render_zither(const Piece& piece) {
    Rng rng(0x51A7E5ULL ^ piece.notes.size());
    Pcm pcm;
    pcm.channels = 2;
    const int frames = static_cast<int>(piece.seconds * SAMPLE_RATE);
    std::vector<float> left(frames, 0.0f), right(frames, 0.0f);
    for (const Note& note : piece.notes) {
        const int start = static_cast<int>(std::max(0.0, note.start) * SAMPLE_RATE);
        if (start >= frames) continue;
        const double ring = std::min(note.length + 2.5, 5.0);
        const int length = std::min(frames - start, static_cast<int>(ring * SAMPLE_RATE));
        const std::vector<float> voice = pluck(note, rng, length);
        const double angle = (note.pan + 1) * PI / 4;  // equal-power pan
        const float gl = static_cast<float>(note.velocity * std::cos(angle));
        const float gr = static_cast<float>(note.velocity * std::sin(angle));
        for (int i = 0; i < length; ++i) {
            left[start + i] += gl * voice[i];
            right[start + i] += gr * voice[i];
        }
    }
    Reverb rl(0), rr(23);
    pcm.samples.resize(static_cast<std::size_t>(frames) * 2);
    for (int i = 0; i < frames; ++i) {
        const float l = left[i], r = right[i];
        pcm.samples[2 * i] = 0.8f * l + 0.28f * rl.process(l);
        pcm.samples[2 * i + 1] = 0.8f * r + 0.28f * rr.process(r);
    }
    // A plucked string is mostly attack: a gentle soft limiter lifts the quiet ringing
    // against the peaks, so the music stays audible at the default volume.
    normalise(pcm, 1.0);
    for (float& s : pcm.samples) s = static_cast<float>(std::tanh(2.2 * s) / std::tanh(2.2));
    // Quiet at both ends so the loop joins without a click.
    const int fade_in = SAMPLE_RATE / 100, fade_out = SAMPLE_RATE * 8 / 5;
    for (int i = 0; i < frames; ++i) {
        double g = 1.0;
        if (i < fade_in) g = static_cast<double>(i) / fade_in;
        if (i >= frames - fade_out) g *= static_cast<double>(frames - 1 - i) / fade_out;
        pcm.samples[2 * i] *= static_cast<float>(g);
        pcm.samples[2 * i + 1] *= static_cast<float>(g);
    }
    normalise(pcm, 0.85);
    return pcm;
}

}  // namespace xq::synth
