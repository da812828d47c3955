#pragma once
// Sound synthesis for the packaged sounds, reproducible from a seed:
//   wooden_click  the move sound: a hard wooden piece set down on a wooden board
//                 (a short noise transient exciting a few damped body modes);
//   compose/render_zither  the background music: a calm pentatonic piece for plucked
//                 zither (Karplus-Strong strings with vibrato, slides and sweeps, and a
//                 small stereo reverb), at least a minute long and quiet at both ends so
//                 that it loops without a click;
//   write_wav     16-bit PCM WAV files.
// Plain C++; the same seed gives the same samples on every build.
#include <cstdint>
#include <string>
#include <vector>

namespace xq::synth {

constexpr int SAMPLE_RATE = 44100;

struct Pcm {
    int rate = SAMPLE_RATE;
    int channels = 1;
    std::vector<float> samples;  // interleaved, -1..1
    double seconds() const {
        return channels > 0 ? static_cast<double>(samples.size()) / channels / rate : 0.0;
    }
};

// A deterministic generator (splitmix64): the same seed gives the same stream everywhere.
class Rng {
  public:
    explicit Rng(std::uint64_t seed) : _state(seed) {}
    std::uint64_t next();
    double uniform();                    // [0, 1)
    double range(double lo, double hi);  // [lo, hi)
    int below(int n);                    // 0..n-1

  private:
    std::uint64_t _state;
};

Pcm wooden_click(std::uint64_t seed);

// One plucked note of the piece.
struct Note {
    double start = 0;      // seconds
    double length = 0;     // seconds until the next note of its voice (it rings on)
    int midi = 62;         // pitch
    double velocity = 1;   // 0..1
    double pan = 0;        // -1 left .. 1 right
    bool vibrato = false;  // 揉弦: a gentle pitch wobble on a long note
    bool slide = false;    // 上滑音: starts a semitone low and slides up
};

struct Piece {
    std::vector<Note> notes;  // sorted by start
    double seconds = 0;       // total length including the final ring-out
};

// The pitch classes of the D pentatonic scale used throughout (D E F# A B).
bool in_scale(int midi);
Piece compose(std::uint64_t seed);
Pcm render_zither(const Piece& piece);

// Scales so the largest sample is `peak` (no-op on silence).
void normalise(Pcm& pcm, double peak);
bool write_wav(const std::string& path, const Pcm& pcm);

}  // namespace xq::synth
