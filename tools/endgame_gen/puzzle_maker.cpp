// PuzzleMaker: random material, the proof pipeline (cheapest rejections first) and the
// grades.
#include "tools/endgame_gen/puzzle_maker.h"

#include <algorithm>
#include <cstdio>

#include "ai/difficulty_levels.h"
#include "tools/endgame_gen/mate_patterns.h"
#include "tools/endgame_gen/placement.h"

namespace xq::endgame {

namespace {

using B = BoardState;

// Plays the move and takes it back, so b is unchanged on return. Legality is not tested; the
// callers pass generated moves or moves of a proven line.
bool gives_check(BoardState& b, int side, const Move& m) {
    const int cap = b.make_move(m.from(), m.to());
    const bool check = b.is_in_check(-side);
    b.undo_move(m.from(), m.to(), cap);
    return check;
}

}  // namespace

// Level 2 gives 2 stars; three tempting checks add one, and a mate in 5 adds two because it meets
// both length tests, which makes 5.
int difficulty_stars(int moves, int tempting_checks, int ai_level) {
    static constexpr int LEVEL_STARS[NO_LEVEL + 1] = {1, 1, 2, 3, 4, 5, 5};
    int stars = LEVEL_STARS[std::clamp(ai_level, 0, NO_LEVEL)];
    if (tempting_checks >= 3) ++stars;
    if (moves >= 3) ++stars;
    if (moves >= 5) ++stars;
    return std::clamp(stars, 1, 5);
}

PuzzleMaker::PuzzleMaker(std::uint64_t seed, const std::string& asset_dir, MakerBudget budget)
    : _rng(seed), _budget(budget), _quick(18), _full(21) {
    _quick.set_checks_only(true);
    _ai = std::make_unique<BookAI>(MonotonicClock{}, asset_dir, seed);
    // Without the model file the opponent keeps its built-in profile, as in the game.
    _ai->load_evaluation_profile();
}

BoardState PuzzleMaker::random_position(bool long_mates) {
    for (;;) {
        BoardState b;
        for (auto& row : b.board) row.fill(0);
        // Up to 80 tries for a free, allowed point that also meets `where`.
        auto put = [&](int code, auto&& where) {
            for (int t = 0; t < 80; ++t) {
                const int x = static_cast<int>(draw(9));
                const int y = static_cast<int>(draw(10));
                if (b.board[y][x] == 0 && placement_allowed(code, x, y) && where(x, y)) {
                    b.board[y][x] = code;
                    return true;
                }
            }
            // The calls below ignore this result: a piece that finds no point is left out, so the
            // board may hold less than was drawn.
            return false;
        };
        auto anywhere = [](int, int) { return true; };
        put(B::KING, anywhere);
        const bool high_king = draw(4) != 0;
        put(-B::KING, [&](int, int y) { return !high_king || y <= 1; });

        // The attack: two, three or four pieces, mostly on Black's side of the board.
        const std::uint64_t style = draw(10);
        // Of the ten styles, 0 to 3 give two attackers, 4 to 7 three, and 8 and 9 four; long mates
        // split evenly between two and three. A list from set_attack overrides the count, yet the
        // draw is still spent.
        const int attackers = !_attack.empty() ? static_cast<int>(_attack.size())
                              : long_mates     ? (style < 5 ? 2 : 3)
                                               : (style < 4 ? 2 : (style < 8 ? 3 : 4));
        int placed[8] = {};
        for (int i = 0; i < attackers; ++i) {
            static constexpr int TYPES[4] = {B::CHARIOT, B::HORSE, B::CANNON, B::SOLDIER};
            int type = TYPES[draw(4)];
            // A third chariot, horse or cannon becomes a soldier, and the second chariot of a
            // two-piece attack becomes a horse. Types from set_attack are applied last and so
            // bypass both limits.
            if (placed[type] >= (type == B::SOLDIER ? 3 : 2)) type = B::SOLDIER;
            if (type == B::CHARIOT && attackers == 2 && placed[B::CHARIOT] == 1) type = B::HORSE;
            if (!_attack.empty()) type = _attack[static_cast<std::size_t>(i)];
            ++placed[type];
            switch (type) {
                case B::CHARIOT:
                    put(type, [](int, int y) { return y <= 6; });
                    break;
                case B::HORSE:
                    put(type, [](int, int y) { return y <= 5; });
                    break;
                case B::CANNON:
                    put(type, [](int, int y) { return y <= 8; });
                    break;
                default:
                    put(type, [](int, int y) { return y <= 3; });
            }
        }
        // Red's own guards.
        for (std::uint64_t i = draw(3); i > 0; --i) put(B::ADVISOR, anywhere);
        for (std::uint64_t i = draw(3); i > 0; --i) put(B::ELEPHANT, anywhere);
        // Black's guards: usually both advisors, often elephants.
        static constexpr int ADVISORS[7] = {0, 1, 1, 2, 2, 2, 2};
        // Repeated values act as weights: with seven equally likely draws, both advisors come up 4
        // times in 7 and both elephants 3 times in 7.
        static constexpr int ELEPHANTS[7] = {0, 0, 1, 1, 2, 2, 2};
        for (int i = long_mates ? 2 : ADVISORS[draw(7)]; i > 0; --i) put(-B::ADVISOR, anywhere);
        for (int i = ELEPHANTS[draw(7)]; i > 0; --i) put(-B::ELEPHANT, anywhere);
        // Black's own attackers, which make the mate urgent (and rule out slow plans).
        static constexpr int COUNTER[10] = {0, 0, 0, 1, 1, 1, 1, 2, 2, 2};
        // Rows 0 to 2 are those of Black's palace; the counter-attackers are placed outside them.
        // This chariot comes on top of the zero to two drawn next.
        if (long_mates) put(-B::CHARIOT, [](int, int y) { return y >= 3; });
        for (int i = COUNTER[draw(10)]; i > 0; --i) {
            static constexpr int TYPES[9] = {B::CHARIOT, B::CHARIOT, B::HORSE,
                                             B::HORSE,   B::CANNON,  B::CANNON,
                                             B::SOLDIER, B::SOLDIER, B::SOLDIER};
            put(-TYPES[draw(9)], [](int, int y) { return y >= 3; });
        }
        if (!position_problem(b, B::RED).empty() || b.is_in_check(B::RED)) continue;
        return b;
    }
}

// Each stage costs more than the one before, and a candidate leaves at the first it fails. The
// counters in _rejected are kept by mate length, so a position without a usable length leaves no
// trace in them.
std::optional<Puzzle> PuzzleMaker::make(const BoardState& board, int side,
                                        const std::array<bool, MAX_PUZZLE_MOVES + 1>& wanted) {
    // 1. A mate by checks alone, and its length: cheap, and most positions stop here.
    _quick.reset_nodes();
    _quick.set_node_limit(_budget.quick_nodes);
    const int n = _quick.mate_distance(board, side, MAX_PUZZLE_MOVES);
    // Zero or less means no length was proven, so this test has to come before n is used as an
    // index.
    if (n <= 0 || !wanted[static_cast<std::size_t>(n)]) return std::nullopt;
    const auto at = static_cast<std::size_t>(n);
    std::vector<Move> keys;
    if (_quick.mating_moves(board, side, n, keys, 2) != Verdict::MATES || keys.size() != 1) {
        ++_rejected.dual_by_checks[at];
        return std::nullopt;
    }
    // A second mating check anywhere along the line by checks is a dual as well; finding
    // it here is far cheaper than the full proofs below.
    if (n > 1 && _budget.search_lines) {
        std::vector<Move> line;
        if (_search_line(_quick, board, side, n, line) != 1) {
            ++_rejected.dual_by_checks[at];
            return std::nullopt;
        }
    } else if (n > 1) {
        const MateLine by_checks = _quick.solve(board, side, n);
        if (by_checks.verdict != Verdict::MATES) return std::nullopt;
        BoardState walk = board;
        for (std::size_t i = 0; i < by_checks.line.size(); ++i) {
            // The first key was tested above, so the walk starts asking at ply 2: in a mate in 3,
            // plies 2 and 4 leave 2 and 1 moves.
            if (i % 2 == 0 && i > 0) {
                const int left = n - static_cast<int>(i / 2);
                if (_quick.mating_moves(walk, side, left, keys, 2) != Verdict::MATES ||
                    keys.size() != 1) {
                    ++_rejected.dual_by_checks[at];
                    return std::nullopt;
                }
            }
            walk.make_move(by_checks.line[i].from(), by_checks.line[i].to());
        }
    }

    // 2. Every attacker move, every defence: no shorter mate, and the main line.
    _full.reset_nodes();
    // The count starts once per candidate, so the full-width searches from here to the uniqueness
    // test draw on one budget.
    _full.set_node_limit(_budget.proof_nodes);
    if (n > 1) {
        // The checks-only search gives a mate in n, but a quiet move may mate sooner. Only a
        // proven FAILS goes on; UNKNOWN is no proof.
        const Verdict shorter = _full.mates_within(board, side, n - 1);
        if (shorter != Verdict::FAILS) {
            if (shorter == Verdict::UNKNOWN)
                std::fprintf(stderr, "over budget (%lld nodes) proving no shorter mate: %s\n",
                             static_cast<long long>(_full.nodes()), board.to_fen(side).c_str());
            ++(shorter == Verdict::MATES ? _rejected.shorter : _rejected.over_budget)[at];
            return std::nullopt;
        }
    }
    Puzzle p;
    p.board = board;
    p.side = side;
    p.moves = n;
    if (_budget.search_lines) {
        const int found = _search_line(_full, board, side, n, p.line);
        if (found != 1) {
            ++(found < 0 ? _rejected.over_budget : _rejected.not_unique)[at];
            return std::nullopt;
        }
    } else {
        const MateLine proof = _full.solve(board, side, n);
        if (proof.verdict != Verdict::MATES || proof.moves != n) {
            ++_rejected.over_budget[at];
            return std::nullopt;
        }
        p.line = proof.line;
    }

    // 3. It must end in checkmate (not stalemate), and each key must be the only one.
    BoardState end = board;
    int mover = side;
    int captured = 0;
    for (const Move& m : p.line) {
        if (mover == side && !gives_check(end, side, m)) p.all_checks = false;
        captured = end.make_move(m.from(), m.to());
        mover = -mover;
    }
    // A defender without moves who is not in check is stalemated, and the line is refused;
    // _search_line makes the same test itself.
    if (!end.is_in_check(-side)) {
        ++_rejected.stalemate[at];
        return std::nullopt;
    }
    // With search_lines the keys are already proven unique. When this walk fails, the node count
    // tells a spent budget from a real second key.
    if (!_budget.search_lines && !_unique_along_line(p)) {
        ++(_full.nodes() >= _budget.proof_nodes ? _rejected.over_budget : _rejected.not_unique)[at];
        return std::nullopt;
    }
    ++_rejected.kept[at];
    p.pattern = mate_pattern(end, side, p.line.back(), captured);

    // 4. Grades.
    BoardState start = board;
    MoveList first;
    start.generate_moves(side, first);
    // The key is the only move that mates in n, so the other checks counted here fall short of it.
    for (const Move& m : first)
        if (!(m == p.line.front()) && gives_check(start, side, m)) ++p.tempting_checks;
    p.ai_level = lowest_level_finding(board, side, p.line.front());
    p.difficulty = difficulty_stars(p.moves, p.tempting_checks, p.ai_level);
    return p;
}

// A main line with a unique key at every attacking turn, the defence always one that
// holds out longest (the first such one, in generation order, that keeps the keys
// unique), ending in checkmate. 1 found, 0 none, -1 out of budget.
int PuzzleMaker::_search_line(MateSolver& solver, BoardState b, int side, int left,
                              std::vector<Move>& line) {
    // b is this call's own copy and needs no repair on return, but line is shared: a return of 0
    // takes back what was pushed, while -1 leaves a partial line that the caller must discard.
    std::vector<Move> keys;
    const Verdict v = solver.mating_moves(b, side, left, keys, 2);
    if (v == Verdict::UNKNOWN) return -1;
    if (v != Verdict::MATES || keys.size() != 1) return 0;
    const Move key = keys[0];
    b.make_move(key.from(), key.to());
    line.push_back(key);
    MoveList replies;
    b.generate_moves(-side, replies);
    if (replies.empty()) {
        // The last attacking move must leave no reply and give check; an end with moves still to
        // go, or a stalemate, does not count.
        if (left == 1 && b.is_in_check(-side)) return 1;
        line.pop_back();
        return 0;
    }
    if (left == 1) {
        line.pop_back();
        return 0;
    }
    std::vector<Move> longest;
    for (const Move& d : replies) {
        const int cap = b.make_move(d.from(), d.to());
        const int k = solver.mate_distance(b, side, left - 1);
        b.undo_move(d.from(), d.to(), cap);
        if (k < 0) return -1;
        // With 3 moves left, only replies that still hold out for a mate in 2 stay; one that
        // allows a mate in 1 is dropped.
        if (k == left - 1) longest.push_back(d);
    }
    for (const Move& d : longest) {
        const int cap = b.make_move(d.from(), d.to());
        line.push_back(d);
        const int r = _search_line(solver, b, side, left - 1, line);
        // Success and a spent budget both end the search at once; on 0 the next longest defence is
        // tried, and when none is left the key itself is taken back.
        if (r != 0) return r;
        line.pop_back();
        b.undo_move(d.from(), d.to(), cap);
    }
    line.pop_back();
    return 0;
}

// Replays the line and asks at each attacking ply for the moves that mate in what remains: in a
// mate in 4, plies 0, 2, 4 and 6 leave 4, 3, 2 and 1.
bool PuzzleMaker::_unique_along_line(const Puzzle& p) {
    BoardState b = p.board;
    std::vector<Move> keys;
    for (std::size_t i = 0; i < p.line.size(); ++i) {
        if (i % 2 == 0) {
            const int left = p.moves - static_cast<int>(i / 2);
            if (_full.mating_moves(b, p.side, left, keys, 2) != Verdict::MATES ||
                keys.size() != 1 || !(keys[0] == p.line[i]))
                return false;
        }
        b.make_move(p.line[i].from(), p.line[i].to());
    }
    return true;
}

int PuzzleMaker::lowest_level_finding(const BoardState& board, int side, const Move& key) {
    // Levels are tried upwards and the first match is returned, so the grade says nothing about
    // higher levels, which may play another move.
    for (int level = 0; level < static_cast<int>(DIFFICULTY.size()); ++level) {
        // The level's depth, searched the same way each time: no mistakes, book or noise,
        // and a node budget instead of the level's clock.
        BoardState copy = board;
        _ai->set_seed(0);
        _ai->set_node_limit(_budget.level_nodes);
        const Move m = _ai->best_move(copy, side, DIFFICULTY[static_cast<std::size_t>(level)].depth,
                                      1 << 30, 0.0, 0.0, 0.0, 0.0, false, {}, true);
        if (m == key) return level;
    }
    return NO_LEVEL;
}

}  // namespace xq::endgame
