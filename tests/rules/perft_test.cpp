// Perft counts from tests/rules/perft_cases.txt. The quick set runs every case of at most
// SLOW_LEAVES leaves; with XQ_PERFT_SLOW=1 in the environment only the larger ones run.
#include "rules/perft.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "rules/board_state.h"

namespace xq {
namespace {

// Reads positions with known leaf counts from a data file, runs perft on those belonging to the
// chosen set and compares the totals. A second test checks that the per-move split of the opening
// adds up to the known total. This limit is inclusive for the quick set: a case of exactly this
// size still runs there.
constexpr std::uint64_t SLOW_LEAVES = 5'000'000;

struct PerftCase {
    std::string fen;
    int depth = 0;
    std::uint64_t count = 0;
};

// Also strips the carriage return that getline leaves on files with Windows line ends. A blank
// string gives an empty one.
std::string trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r");
    const auto e = s.find_last_not_of(" \t\r");
    return b == std::string::npos ? "" : s.substr(b, e - b + 1);
}

std::vector<PerftCase> read_cases() {
    std::ifstream in(std::string(XQ_SOURCE_DIR) + "/tests/rules/perft_cases.txt");
    std::vector<PerftCase> out;
    std::string line;
    while (std::getline(in, line)) {
        line = trim(line);
        if (line.empty() || line[0] == '#') continue;
        const auto a = line.find(';');
        // If the first semicolon is missing, a + 1 wraps to 0 and this search finds nothing
        // either; the test below rejects the line.
        const auto b = line.find(';', a + 1);
        if (a == std::string::npos || b == std::string::npos) {
            ADD_FAILURE() << "bad perft line: " << line;
            continue;
        }
        // The fields are position;depth;count. A number that cannot be parsed throws and ends the
        // test, unlike a missing semicolon, which is reported and skipped.
        out.push_back({trim(line.substr(0, a)), std::stoi(line.substr(a + 1, b - a - 1)),
                       std::stoull(line.substr(b + 1))});
    }
    return out;
}

TEST(Perft, CountsFromTheDataFile) {
    const bool slow = std::getenv("XQ_PERFT_SLOW") != nullptr;
    const auto cases = read_cases();
    ASSERT_GE(cases.size(), 20u);
    int ran = 0;
    for (const PerftCase& c : cases) {
        // Keeps a case only when its size class matches the mode, so the two modes never run the
        // same case.
        if ((c.count > SLOW_LEAVES) != slow) continue;
        BoardState b;
        ASSERT_GE(b.from_fen(c.fen), 0) << c.fen;
        // from_fen returns only a piece count, so the side is taken from the text here. The match
        // needs a space on both sides of the b; anything else counts as Red.
        const int side =
            c.fen.find(" b ") != std::string::npos ? BoardState::BLACK : BoardState::RED;
        const BoardState before = b;
        EXPECT_EQ(perft(b, side, c.depth), c.count) << c.fen << " depth " << c.depth;
        EXPECT_EQ(b, before) << "perft must leave the board as it found it";
        ++ran;
    }
    // Fails when the filter left nothing to run, which would otherwise pass silently.
    EXPECT_GT(ran, 0);
}

TEST(Perft, DivideSumsToTheTotal) {
    BoardState b;
    const auto parts = perft_divide(b, BoardState::RED, 3);
    ASSERT_EQ(parts.size(), 44u);
    EXPECT_EQ(parts[0].first, "a3a4");
    std::uint64_t total = 0;
    for (const auto& [code, n] : parts) total += n;
    EXPECT_EQ(total, 79666u);
    // At depth 0 there is no first move to split by, yet the position itself counts as one leaf.
    EXPECT_TRUE(perft_divide(b, BoardState::RED, 0).empty());
    EXPECT_EQ(perft(b, BoardState::RED, 0), 1u);
}

}  // namespace
}  // namespace xq
