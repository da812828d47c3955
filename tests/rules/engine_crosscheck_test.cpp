// Legal move sets against a real engine: positions reached by seeded random play from the
// start and from handicap set-ups, each compared with fairy-stockfish's "go perft 1".
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <set>
#include <string>

#include "ai/engine_dialect.h"
#include "platform/child_process.h"
#include "rules/board_state.h"

namespace xq {
namespace {

// Plays seeded random games on our board and, at every third ply, asks an external engine for the
// legal moves of the same position. The position travels as text from to_fen, so the engine needs
// no move history; its answer comes back as a set of our move codes and must equal the set built
// from generate_moves. The engine wrapper has to be started successfully before any query, and one
// process serves all the games.
std::string engine_path() {
    const char* env = std::getenv("XQ_FAIRY_STOCKFISH");
    return env ? env : "/usr/games/fairy-stockfish";
}

class Fairy {
  public:
    // The option is sent before isready, so readyok also confirms that the engine has dealt with
    // the variant switch. Without that wait a position could be sent too early.
    bool start() {
        _child = ChildProcess::start(engine_path());
        if (!_child) return false;
        _child->write_line("uci");
        if (!wait_for("uciok")) return false;
        _child->write_line("setoption name UCI_Variant value xiangqi");
        _child->write_line("isready");
        return wait_for("readyok");
    }
    // The engine's legal moves of the position, in our move codes; nothing on failure.
    std::optional<std::set<std::string>> legal_moves(const std::string& fen) {
        // An empty set is a real answer, a position without legal moves, while a line that fails
        // to arrive or convert gives nullopt. The caller can therefore tell mate from a broken
        // engine.
        _child->write_line("position fen " + fen);
        _child->write_line("go perft 1");
        std::set<std::string> out;
        for (;;) {
            const auto line = _child->read_line(10000);
            if (!line) return std::nullopt;
            // Tested before the colon search, because this closing line has a colon too and would
            // otherwise be taken for a move.
            if (line->rfind("Nodes searched", 0) == 0) return out;
            const auto colon = line->find(':');
            if (colon == std::string::npos) continue;
            const auto ours = code_from_ranks_1_10(line->substr(0, colon));
            if (!ours) return std::nullopt;
            out.insert(*ours);
        }
    }

  private:
    // Compares the whole line, so the engine's banner and option lines are read and dropped. The
    // limit applies to each read, not to the wait as a whole.
    bool wait_for(const std::string& word) {
        for (;;) {
            const auto line = _child->read_line(10000);
            if (!line) return false;
            if (*line == word) return true;
        }
    }
    // Null until start() succeeds; legal_moves() uses it without a check.
    std::unique_ptr<ChildProcess> _child;
};

std::set<std::string> our_moves(BoardState& b, int side) {
    std::set<std::string> out;
    for (const Move& m : b.generate_moves(side)) out.insert(BoardState::move_to_ucci(m));
    return out;
}

// The start position with `count` random pieces other than the kings taken off; set-ups
// that would leave Black (not to move) in check are redrawn.
BoardState handicap_setup(std::mt19937& rng, int count) {
    // Each attempt begins with a fresh board, but the generator runs on, so a redraw picks other
    // squares. A draw may hit an empty square, a king or an earlier choice, so count is only the
    // upper limit of pieces removed.
    for (;;) {
        BoardState b;
        for (int i = 0; i < count; ++i) {
            const int sq = std::uniform_int_distribution<int>(0, 89)(rng);
            if (BoardState::type_of(b.board[sq / 9][sq % 9]) != BoardState::KING)
                b.board[sq / 9][sq % 9] = BoardState::EMPTY;
        }
        if (!b.is_in_check(BoardState::BLACK)) return b;
    }
}

TEST(EngineCrossCheck, LegalMovesEqualFairyStockfish) {
    Fairy fairy;
    ASSERT_TRUE(fairy.start())
        << "cannot start " << engine_path()
        << " (install fairy-stockfish: scripts/install-deps.sh --with-tests)";
    std::mt19937 rng(1234567);
    int compared = 0;
    for (int game = 0; game < 16; ++game) {
        // Games 0 to 3 use the full set-up. Later ones draw 4 to 19 squares: game 5 draws 4 + 3 *
        // 5 = 19, game 6 starts again at 4.
        BoardState b = game < 4 ? BoardState() : handicap_setup(rng, 4 + 3 * (game % 6));
        int side = BoardState::RED;
        for (int ply = 0; ply < 90; ++ply) {
            // Three is odd, so the compared side alternates: ply 0 is Red, ply 3 Black, ply 6 Red.
            if (ply % 3 == 0) {
                const std::string fen = b.to_fen(side);
                const auto theirs = fairy.legal_moves(fen);
                ASSERT_TRUE(theirs.has_value()) << "no answer for " << fen;
                ASSERT_EQ(our_moves(b, side), *theirs) << fen;
                ++compared;
            }
            const auto moves = b.generate_moves(side);
            if (moves.empty()) break;
            const Move m =
                moves[std::uniform_int_distribution<std::size_t>(0, moves.size() - 1)(rng)];
            b.make_move(m.from(), m.to());
            side = -side;
        }
    }
    // Sixteen games of 90 plies give at most 16 * 30 = 480 comparisons. The floor catches games
    // that end so early that little was compared.
    EXPECT_GE(compared, 200);
}

}  // namespace
}  // namespace xq
