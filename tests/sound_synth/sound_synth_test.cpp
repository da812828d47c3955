// The synthesised sounds: reproducible, shaped as intended, and safe to loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "synth.h"

namespace xq::synth {
namespace {

// Largest magnitude in [from, to), with `to` cut to the buffer's length. Indexes count floats, so
// a stereo range covers both channels; an empty range gives 0.
double peak(const std::vector<float>& s, std::size_t from, std::size_t to) {
    double p = 0;
    for (std::size_t i = from; i < std::min(to, s.size()); ++i)
        p = std::max(p, double(std::fabs(s[i])));
    return p;
}
// A plain sum of squares, not divided by the length, so a threshold only suits the window size it
// was chosen for.
double energy(const std::vector<float>& s, std::size_t from, std::size_t to) {
    double e = 0;
    for (std::size_t i = from; i < std::min(to, s.size()); ++i) e += double(s[i]) * s[i];
    return e;
}

TEST(WoodenClick, ShortPercussiveAndReproducible) {
    const Pcm a = wooden_click(7), b = wooden_click(7), c = wooden_click(8);
    EXPECT_EQ(a.samples, b.samples);
    EXPECT_NE(a.samples, c.samples);
    EXPECT_EQ(a.channels, 1);
    EXPECT_GT(a.seconds(), 0.08);
    EXPECT_LT(a.seconds(), 0.3);
    // `ms` is cut to whole samples: 44100 / 1000 gives 44.
    const std::size_t n = a.samples.size(), ms = SAMPLE_RATE / 1000;
    EXPECT_NEAR(peak(a.samples, 0, n), 0.7, 1e-6);
    // Most of the energy arrives in the first 25 ms, and it ends in silence.
    EXPECT_GT(energy(a.samples, 0, 25 * ms), 0.8 * energy(a.samples, 0, n));
    // The indexes are unsigned: a click shorter than 5 ms would wrap this start instead of going
    // negative.
    EXPECT_LT(peak(a.samples, n - 5 * ms, n), 0.01);
    EXPECT_GT(peak(a.samples, 0, 3 * ms), 0.2);  // it starts at once
}

TEST(Composition, PentatonicAtLeastAMinuteAndOrdered) {
    const Piece p = compose(42);
    // Fatal on purpose: the search for the last note below dereferences its result, which needs at
    // least one note.
    ASSERT_FALSE(p.notes.empty());
    EXPECT_GE(p.seconds, 60.0);
    EXPECT_LT(p.seconds, 90.0);
    // The strict comparison lets notes share a start, as in a chord.
    EXPECT_TRUE(std::is_sorted(p.notes.begin(), p.notes.end(),
                               [](const Note& a, const Note& b) { return a.start < b.start; }));
    for (const Note& n : p.notes) {
        EXPECT_TRUE(in_scale(n.midi)) << n.midi;
        EXPECT_GE(n.start, 0.0);
        EXPECT_LT(n.start, p.seconds);
        EXPECT_GT(n.length, 0.0);
        EXPECT_GE(n.midi, 36);
        EXPECT_LE(n.midi, 88);
        EXPECT_GT(n.velocity, 0.0);
        EXPECT_LE(n.velocity, 1.0);
        EXPECT_GE(n.pan, -1.0);
        EXPECT_LE(n.pan, 1.0);
    }
    // It ends at home: the last melody note is a D.
    const Note& last =
        *std::max_element(p.notes.begin(), p.notes.end(), [](const Note& a, const Note& b) {
            return a.start < b.start || (a.start == b.start && a.midi < b.midi);
        });
    // Among notes that start last together the highest wins, so a bass note under the ending is
    // not taken for the melody. D is 2 modulo 12, e.g. 62 = 5 * 12 + 2.
    EXPECT_EQ(last.midi % 12, 2);
}

TEST(Composition, ScaleMembership) {
    // Modulo 12 these are 2, 4, 6, 9 and 11 in several octaves; the rejected list covers the other
    // seven pitch classes.
    for (int m : {62, 64, 66, 69, 71, 74, 38, 40, 45, 47}) EXPECT_TRUE(in_scale(m)) << m;
    for (int m : {63, 65, 67, 68, 70, 72, 60, 61, 43}) EXPECT_FALSE(in_scale(m)) << m;
}

// Rendered over its first seven seconds (the whole piece is rendered by the build).
TEST(ZitherRender, LoopsCleanlyWithoutClipping) {
    Piece p = compose(42);
    p.seconds = 7.0;
    // No note starts in the last second, which leaves the strings time to fade before the end
    // checked below.
    std::erase_if(p.notes, [](const Note& n) { return n.start >= 6.0; });
    const Pcm a = render_zither(p);
    ASSERT_EQ(a.channels, 2);
    EXPECT_NEAR(a.seconds(), p.seconds, 0.001);
    const std::size_t n = a.samples.size(), frame_ms = 2 * SAMPLE_RATE / 1000;
    // Must come before the peak checks: std::max in `peak` keeps the old value when compared with
    // NaN, so a NaN would slip through there.
    for (float s : a.samples) ASSERT_TRUE(std::isfinite(s));
    EXPECT_LE(peak(a.samples, 0, n), 0.8501);
    // Both ends are near silence, so the loop point makes no click.
    EXPECT_LT(peak(a.samples, 0, 2), 0.01);
    EXPECT_LT(peak(a.samples, n - 5 * frame_ms, n), 0.01);
    // And it is music, not silence: every two seconds hold sound.
    const std::size_t two_s = 2 * SAMPLE_RATE * 2;
    // Seven seconds are about 617400 floats and a window 176400, so windows must end by about 5 s:
    // 0-2 s and 2-4 s are measured, and the fading tail is left out.
    for (std::size_t s = 0; s + two_s <= n - two_s; s += two_s) {
        EXPECT_GT(energy(a.samples, s, s + two_s), 100.0) << s;
    }
    EXPECT_EQ(render_zither(p).samples, a.samples);  // reproducible
}

TEST(Wav, HeaderAndSamples) {
    Pcm pcm;
    pcm.channels = 2;
    pcm.samples = {0.0f, 1.0f, -1.0f, 0.5f, 2.0f, -3.0f};
    const auto path = std::filesystem::temp_directory_path() / "xq-synth-test.wav";
    ASSERT_TRUE(write_wav(path.string(), pcm));
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
    // Removed before the first fatal check on the bytes, so a failure there leaves no file behind.
    std::filesystem::remove(path);
    // 44 header bytes plus six samples of two bytes; fatal because the reads below index without
    // bounds checks.
    ASSERT_EQ(bytes.size(), 44u + 12u);
    auto u32 = [&](int at) {
        return std::uint32_t(bytes[at]) | std::uint32_t(bytes[at + 1]) << 8 |
               std::uint32_t(bytes[at + 2]) << 16 | std::uint32_t(bytes[at + 3]) << 24;
    };
    // The narrowing cast restores the sign: bytes 01 80 give 0x8001, which is -32767.
    auto s16 = [&](int at) { return std::int16_t(bytes[at] | bytes[at + 1] << 8); };
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
    // The RIFF size leaves out its own first eight bytes, hence 36 rather than 44.
    EXPECT_EQ(u32(4), 36u + 12u);
    EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(s16(22), 2);                                                 // channels
    EXPECT_EQ(u32(24), 44100u);                                            // rate
    EXPECT_EQ(u32(28), 44100u * 4);                                        // bytes per second
    EXPECT_EQ(s16(34), 16);                                                // bits
    EXPECT_EQ(u32(40), 12u);                                               // data size
    // Full scale is 32767 both ways, so -1.0 gives -32767, not -32768. 0.5 gives 16383.5, stored
    // as 16384; 2.0 and -3.0 stop at the limits.
    const std::int16_t want[] = {0, 32767, -32767, 16384, 32767, -32767};  // clamped
    for (int i = 0; i < 6; ++i) EXPECT_EQ(s16(44 + 2 * i), want[i]) << i;
}

TEST(Wav, UnwritablePathFails) {
    // The missing directory must be reported through the return value, not by an exception.
    EXPECT_FALSE(write_wav("/nonexistent-dir/x.wav", Pcm{}));
}

}  // namespace
}  // namespace xq::synth
