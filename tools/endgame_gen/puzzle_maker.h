#pragma once
// PuzzleMaker: draws realistic positions (both kings, a few attacking pieces, a few
// defenders, every piece where the placement rules allow it), keeps those with a mate of
// at most seven moves whose key move is unique at every attacking turn of the main line,
// and grades them.
//
// Everything is driven by one seed and by node budgets (never by a clock), so the same
// seed gives the same puzzles on any machine.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "ai/book_ai.h"
#include "rules/board_state.h"
#include "tools/endgame_solver/mate_solver.h"

namespace xq::endgame {

inline constexpr int MAX_PUZZLE_MOVES = 7;
// The built-in levels 0..5; NO_LEVEL when none of them finds the key move.
inline constexpr int NO_LEVEL = 6;

struct Puzzle {
    BoardState board;  // the start position
    int side = BoardState::RED;
    int moves = 0;           // mate in this many moves of `side`
    std::vector<Move> line;  // both sides, 2 * moves - 1 plies, ending in checkmate
    std::string pattern;     // named pattern of the final position, or ""
    bool all_checks = true;
    int tempting_checks = 0;  // checking first moves other than the key (all fail)
    int ai_level = NO_LEVEL;  // lowest built-in level whose search finds the key move
    int difficulty = 1;       // 1..5 stars
    // The position text its id and title words come from, when not its own start position
    // (see red_side.h); empty for the start position.
    std::string id_fen;
};

// Stars from the three grades: the level that finds the key (a weak level finding it
// means an easy puzzle), one more for three or more tempting checks, one more each for a
// mate of three and of five moves or longer; 1..5.
int difficulty_stars(int moves, int tempting_checks, int ai_level);

struct MakerBudget {
    std::int64_t quick_nodes = 300000;   // the checks-only candidate search
    std::int64_t proof_nodes = 6000000;  // all full-width proofs of one candidate
    std::int64_t level_nodes = 120000;   // one search of the built-in opponent
    // Look through every longest defence for a main line whose keys are unique, instead
    // of judging only the first longest defence (slower; finds more of the long mates).
    bool search_lines = false;
};

class PuzzleMaker {
  public:
    PuzzleMaker(std::uint64_t seed, const std::string& asset_dir, MakerBudget budget = {});

    // A random position with Red to move that obeys the placement rules. `long_mates`
    // draws material that favours long mates: a lighter attack against a full guard and
    // Black counter-attackers, whose threats rule out slow quiet plans.
    BoardState random_position(bool long_mates = false);
    // The puzzle in this position, when it is one and its length is wanted (wanted[n]
    // for a mate in n); nothing otherwise.
    std::optional<Puzzle> make(const BoardState& board, int side,
                               const std::array<bool, MAX_PUZZLE_MOVES + 1>& wanted);
    // The lowest level (0..5) whose search plays `key` in `board`, else NO_LEVEL.
    int lowest_level_finding(const BoardState& board, int side, const Move& key);

    std::uint64_t draw(std::uint64_t n) { return n == 0 ? 0 : _rng() % n; }
    // Always attack with exactly these piece types (empty: drawn at random).
    void set_attack(std::vector<int> types) { _attack = std::move(types); }

    // Why candidates were dropped, by mate length (for tuning; index 0 unused).
    struct Rejections {
        std::array<long long, MAX_PUZZLE_MOVES + 1> dual_by_checks{}, shorter{}, over_budget{},
            not_unique{}, stalemate{}, kept{};
    };
    const Rejections& rejections() const { return _rejected; }

  private:
    bool _unique_along_line(const Puzzle& p);
    int _search_line(MateSolver& solver, BoardState b, int side, int left, std::vector<Move>& line);

    std::mt19937_64 _rng;
    MakerBudget _budget;
    MateSolver _quick;
    MateSolver _full;
    std::unique_ptr<BookAI> _ai;
    Rejections _rejected;
    std::vector<int> _attack;
};

}  // namespace xq::endgame
