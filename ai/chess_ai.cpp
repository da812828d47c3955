// ChessAI: random, weighted random and iterative-deepening alpha-beta play over
// BoardState's own evaluation.
//
// Sections: best_move, weighted random move, root search, negamax, quiescence, ordering.
#include "ai/chess_ai.h"

#include <algorithm>
#include <limits>

#include "ai/move_sort.h"
#include "ai/root_moves.h"

namespace xq {

namespace {

constexpr double INF = std::numeric_limits<double>::infinity();
constexpr double LOSS = -100000.0;

}  // namespace

// The history has one entry per pair of squares, 90 * 90 = 8100, addressed by _key: a move from
// x=1, y=7 to x=4, y=7 lands at (7*9+1)*90 + (7*9+4) = 5827, and the highest index is 8099.
ChessAI::ChessAI(MonotonicClock clock, std::uint64_t seed)
    : _clock(std::move(clock)), _rng(seed), _history(8100, 0) {}

std::int64_t ChessAI::_now() const {
    // Without a clock, time stands still at 0, so the deadline best_move sets, at least 1, is not
    // passed and only a stop request ends the search early.
    return _clock ? _clock() : 0;
}

// Once seen, a passed deadline stays seen: every score found after it is made of the
// zeros returned past it, so the iteration that saw it is dropped.
bool ChessAI::_past_deadline() {
    if (_stop.load(std::memory_order_relaxed) || _now() > _deadline) _timed_out = true;
    return _timed_out;
}

// Ordering data is cleared once per search, not per depth, so a deeper iteration of best_move
// starts with the killers and history of the shallower ones. A pending stop request survives this
// call and ends the new search at its first check.
void ChessAI::begin_search(std::int64_t deadline, bool advanced, double style) {
    std::fill(_history.begin(), _history.end(), 0);
    _killer1.fill(NO_MOVE);
    _killer2.fill(NO_MOVE);
    _deadline = deadline;
    _advanced = advanced;
    _style = style;
    _nodes = 0;
    _timed_out = false;
}

// ---- best_move --------------------------------------------------------------------------

Move ChessAI::best_move(BoardState& position, int side, int mode, int max_depth, int time_budget,
                        double mistake, double style, bool no_check) {
    _nodes = 0;
    _completed_depth = 0;
    MoveList legal;
    position.generate_moves(side, legal);
    if (legal.empty()) return NO_MOVE;
    if (mode == MODE_RANDOM)
        return legal[static_cast<std::size_t>(_rng.below(static_cast<int>(legal.size())))];
    if (mode == MODE_NAIVE) return weighted_random_move(position, side, legal);

    begin_search(_now() + std::max(1, time_budget), max_depth >= 3, style);
    Ranked ranked;
    for (int depth = 1; depth <= max_depth; ++depth) {
        const std::int64_t started = _now();
        bool timed_out = false;
        Ranked list = root_search(position, side, depth, no_check, timed_out);
        if (timed_out) break;
        ranked = std::move(list);
        _completed_depth = depth;
        const std::int64_t finished = _now();
        // Assumes the next depth costs at least three times this one and stops when that no longer
        // fits: after an iteration of 300 ms with 800 ms left, 900 > 800 ends the loop.
        if (3 * (finished - started) > _deadline - finished) break;
    }
    // Nothing is ranked when even depth 1 ran out of time or max_depth is below 1.
    if (ranked.empty()) return legal[0];
    if (mistake > 0.0 && ranked.size() > 1) {
        // The test for more than one move keeps clamp's lower bound of 2 from exceeding its upper
        // bound. A mistake of 0.45 draws among the best 9 moves, or among all 5 when only 5 are
        // ranked.
        const int k =
            std::clamp(static_cast<int>(mistake * 20.0), 2, static_cast<int>(ranked.size()));
        if (_rng.uniform() < mistake) return ranked[static_cast<std::size_t>(_rng.below(k))].second;
    }
    return ranked.front().second;
}

// ---- weighted random move ---------------------------------------------------------------

Move ChessAI::weighted_random_move(const BoardState& position, int side, const MoveList& legal) {
    double weights[MoveList::CAPACITY];
    double total = 0.0;
    for (std::size_t i = 0; i < legal.size(); ++i) {
        const Move& m = legal[i];
        const int type = BoardState::type_of(position.board[m.from_y][m.from_x]);
        const bool forward = side == BoardState::RED ? m.to_y < m.from_y : m.to_y > m.from_y;
        double w = 1.0;
        if (forward) w += 2.0;
        if (type == BoardState::KING) w *= 0.3;
        if (type == BoardState::SOLDIER && forward) w += 1.5;
        weights[i] = w;
        total += w;
    }
    // Walks down the weights until r is used up: with weights 3, 1 and 4.5 and r = 3.5, the first
    // leaves 0.5 and the second -0.5, so the second move is chosen. The return after the loop
    // covers rounding that leaves r just above zero.
    double r = _rng.uniform() * total;
    for (std::size_t i = 0; i < legal.size(); ++i) {
        r -= weights[i];
        if (r <= 0.0) return legal[i];
    }
    return legal[legal.size() - 1];
}

// ---- root search ------------------------------------------------------------------------

ChessAI::Ranked ChessAI::root_search(BoardState& position, int side, int depth, bool no_check,
                                     bool& timed_out) {
    timed_out = false;
    MoveList moves;
    position.generate_moves(side, moves);
    if (no_check) drop_checking_moves(position, side, moves);
    order_moves(position, moves, depth);
    Ranked ranked;
    ranked.reserve(moves.size());
    for (const Move& m : moves) {
        if (_past_deadline()) {
            timed_out = true;
            break;
        }
        const int captured = position.make_move(m.from(), m.to());
        // Every root move gets the full window, not the best score so far, so its score is a value
        // and not just a bound; best_move needs a true ranking below the top when it plays a
        // mistake.
        const double score = -negamax(position, -side, depth - 1, -INF, INF);
        // Undone before the timeout test, so the board is restored on that way out too.
        position.undo_move(m.from(), m.to(), captured);
        if (_timed_out) {  // the score is partly zeros from past the deadline
            timed_out = true;
            break;
        }
        ranked.emplace_back(score, m);
    }
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    return ranked;
}

// ---- negamax --------------------------------------------------------------------------------

double ChessAI::negamax(BoardState& position, int side, int depth, double alpha, double beta) {
    // Scores are from the view of `side`, so a child gets the window negated and swapped: 10..50
    // here becomes -50..-10 there, and its -30 comes back as 30.
    ++_nodes;
    if (_past_deadline()) return 0.0;
    // The tree plays pseudo-legal moves, so the previous move may have captured this king; that is
    // how an illegal or losing move shows up.
    if (!position.find_king(side).valid()) return LOSS + 100.0 * depth;
    MoveList moves;
    position.generate_pseudo_moves(side, moves);
    if (moves.empty()) return LOSS + 100.0 * depth;
    if (depth == 0) {
        if (_advanced) return quiescence(position, side, alpha, beta, 0);
        return position.evaluate(side, _style, _advanced);
    }
    order_moves(position, moves, depth);
    double best = -INF;
    for (const Move& m : moves) {
        const int captured = position.make_move(m.from(), m.to());
        const double score = -negamax(position, -side, depth - 1, -beta, -alpha);
        position.undo_move(m.from(), m.to(), captured);
        best = std::max(best, score);
        alpha = std::max(alpha, best);
        if (alpha >= beta) {
            if (_advanced) record_cutoff(m, depth);
            break;
        }
    }
    return best;
}

// ---- quiescence -------------------------------------------------------------------------------

double ChessAI::quiescence(BoardState& position, int side, double alpha, double beta,
                           int capture_depth) {
    ++_nodes;
    // Captures are optional, so the static score is a floor for this side: it can cut off at once,
    // and otherwise raises alpha.
    const double stand_pat = position.evaluate(side, _style, _advanced);
    if (stand_pat >= beta) return stand_pat;
    alpha = std::max(alpha, stand_pat);
    // Captures are tried at capture depths 0 and 1 only, which bounds the extension to two plies.
    if (capture_depth >= 2) return alpha;
    MoveList pseudo;
    position.generate_pseudo_moves(side, pseudo);
    MoveList captures;
    for (const Move& m : pseudo) {
        if (position.board[m.to_y][m.to_x] != 0) captures.push_back(m);
    }
    if (captures.empty()) return alpha;
    order_moves(position, captures, 0);
    for (const Move& m : captures) {
        if (_past_deadline()) break;
        const int captured = position.make_move(m.from(), m.to());
        const double score = -quiescence(position, -side, -beta, -alpha, capture_depth + 1);
        position.undo_move(m.from(), m.to(), captured);
        if (score >= beta) return score;
        alpha = std::max(alpha, score);
    }
    return alpha;
}

// ---- ordering ---------------------------------------------------------------------------------

void ChessAI::order_moves(const BoardState& position, MoveList& moves, int depth) const {
    std::int64_t keys[MoveList::CAPACITY];
    // Killers are kept per remaining depth. negamax records cutoffs only at depth 1 or more, so
    // the slot 0 that quiescence asks for is not filled by the search.
    const Move k1 = killer1(depth);
    const Move k2 = killer2(depth);
    const std::size_t n = moves.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Move& m = moves[i];
        std::int64_t key = 0;
        const int victim = position.board[m.to_y][m.to_x];
        if (victim != 0) key += BoardState::PIECE_VALUE[BoardState::type_of(victim)] * 10;
        // The parts add up: a quiet move with cutoffs at depths 4 and 3 has 16 + 9 = 25, and 115
        // if it is also the first killer.
        key += _history[_key(m)];
        if (m == k1) {
            key += 90;
        } else if (m == k2) {
            key += 70;
        }
        keys[i] = key;
    }
    sort_by_keys(moves, keys);
}

void ChessAI::record_cutoff(const Move& move, int depth) {
    _history[_key(move)] += static_cast<std::int64_t>(depth) * depth;
    const int slot = _slot(depth);
    // Without this test a repeated killer would fill both slots and push out the other one.
    if (_killer1[slot] != move) {
        _killer2[slot] = _killer1[slot];
        _killer1[slot] = move;
    }
}

}  // namespace xq
