// Each named pattern on a small hand-made final position (Red has just mated Black), the
// same positions turned over for a Black mate, and a mate that fits no pattern.
#include "tools/endgame_gen/mate_patterns.h"

#include <gtest/gtest.h>

#include "tools/endgame_gen/placement.h"

namespace xq::endgame {
namespace {

struct Case {
    const char* fen;
    const char* mating;  // the move that was just played
    int captured;
    const char* pattern;
};

constexpr int ADVISOR = BoardState::ADVISOR;

const Case CASES[] = {
    // Cannon through the king's own horse; advisors and horse fill every step.
    {"3aka3/4n4/9/9/9/4C4/9/9/9/3K5 w", "e3e4", 0, "闷宫"},
    // Cannon over cannon on the king's file.
    {"3aka3/9/9/9/4C4/9/4C4/9/9/3K5 w", "e1e3", 0, "重炮"},
    // Horse two points in front of the king, cannon behind it.
    {"4k4/9/4N4/9/9/9/4C4/9/9/3K5 w", "e1e3", 0, "马后炮"},
    // One cannon up the file, one along the back rank, each over a screen.
    {"4k1b1C/4a4/9/9/9/9/4C4/9/9/3K5 w", "i8i9", 0, "天地炮"},
    // Horse on the trough point checks.
    {"4k4/2N6/9/9/9/9/9/9/9/3K5 w", "a7c8", 0, "卧槽马"},
    // Chariot takes the advisor on the palace centre with check.
    {"3ak4/4R4/9/9/9/9/9/9/9/3K5 w", "e4e8", -ADVISOR, "大胆穿心"},
    // Two soldiers on the palace's side files, a chariot checks.
    {"4k4/3P1P3/9/9/9/4R4/9/9/9/4K4 w", "e3e4", 0, "二鬼拍门"},
    // Central cannon over an advisor guards e9; the chariot checks on the d-file.
    {"3k5/4a4/9/9/9/4C4/3R5/9/9/5K3 w", "a3d3", 0, "铁门栓"},
    // Chariot checks while a horse waits on c7.
    {"3k5/9/2N6/9/9/3R5/9/9/9/5K3 w", "a4d4", 0, "钓鱼马"},
    // Horse diagonally beside the king, chariot checks along the back rank.
    {"R3k4/5N3/9/9/9/9/9/9/9/3K5 w", "a0a9", 0, "八角马"},
    // Chariot on the king's rank, the other one on the rank beside it.
    {"4k3R/R8/9/9/9/9/9/9/9/3K5 w", "i0i9", 0, "双车错"},
    // Chariot checks up the file; the Red king's open d-file takes d9.
    {"4k4/9/9/9/9/4R4/9/9/9/3K5 w", "e0e4", 0, "白脸将"},
    // A soldier's check with nothing in the pictures above.
    {"4k4/4P4/9/9/9/4R4/9/9/9/4K4 w", "e7e8", 0, ""},
};

TEST(MatePatterns, EachPatternOnItsPictureForEitherColour) {
    for (const Case& c : CASES) {
        BoardState b;
        ASSERT_GE(b.from_fen(c.fen), 0) << c.fen;
        const Move m = BoardState::ucci_to_move(c.mating);
        EXPECT_EQ(mate_pattern(b, BoardState::RED, m, c.captured), c.pattern) << c.fen;
        // Turned over, Black has mated Red in the same picture.
        EXPECT_EQ(mate_pattern(flipped(b), BoardState::BLACK, flipped(m), -c.captured), c.pattern)
            << c.fen;
    }
}

TEST(MatePatterns, SmallChangesBreakThePicture) {
    BoardState b;
    // The trough horse one row lower is the fishing horse's point, and it no longer checks.
    b.from_fen("4k4/9/2N6/9/9/9/9/9/9/3K5 w");
    EXPECT_FALSE(
        pattern_applies("卧槽马", b, BoardState::RED, BoardState::ucci_to_move("a6c7"), 0));
    // A smothered palace with one empty step is not one.
    b.from_fen("3ak4/4n4/9/9/9/4C4/9/9/9/3K5 w");
    EXPECT_FALSE(pattern_applies("闷宫", b, BoardState::RED, BoardState::ucci_to_move("e3e4"), 0));
    // Without the capture, the chariot on the centre is not 大胆穿心.
    b.from_fen("3ak4/4R4/9/9/9/9/9/9/9/3K5 w");
    EXPECT_FALSE(
        pattern_applies("大胆穿心", b, BoardState::RED, BoardState::ucci_to_move("e4e8"), 0));
    // The cannon's screen must be the attacker's own horse.
    b.from_fen("4k4/9/4n4/9/9/9/4C4/9/9/3K5 w");
    EXPECT_FALSE(
        pattern_applies("马后炮", b, BoardState::RED, BoardState::ucci_to_move("e1e3"), 0));
}

}  // namespace
}  // namespace xq::endgame
