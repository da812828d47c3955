#pragma once
// ChessAI: the plain computer opponent. A random move, a weighted random move, or an
// iterative-deepening alpha-beta search over BoardState's own static evaluation, with
// optional random mistakes and a style bias. No files, books or repetition policy.
#include <array>
#include <atomic>
#include <cstdint>
#include <utility>
#include <vector>

#include "ai/ai_clock.h"
#include "rules/board_state.h"
#include "rules/move.h"

namespace xq {

class ChessAI {
  public:
    static constexpr int MODE_RANDOM = 0;
    static constexpr int MODE_NAIVE = 1;
    static constexpr int MODE_SEARCH = 2;

    explicit ChessAI(MonotonicClock clock, std::uint64_t seed = 0);

    // A legal move of `side`, or NO_MOVE when it has none. The board is searched in place
    // and left as it was.
    Move best_move(BoardState& position, int side, int mode = MODE_SEARCH, int max_depth = 3,
                   int time_budget = 1000, double mistake = 0.0, double style = 0.0,
                   bool no_check = false);

    // Extras: a thread-safe, sticky stop request (acts like a passed deadline), the node
    // count and completed depth of the last searched call, and the seed.
    void request_stop() { _stop.store(true, std::memory_order_relaxed); }
    void clear_stop() { _stop.store(false, std::memory_order_relaxed); }
    std::int64_t last_node_count() const { return _nodes; }
    int last_completed_depth() const { return _completed_depth; }
    void set_seed(std::uint64_t seed) { _rng.seed(seed); }

    // Search pieces, public for tests.
    using Ranked = std::vector<std::pair<double, Move>>;
    Ranked root_search(BoardState& position, int side, int depth, bool no_check, bool& timed_out);
    double negamax(BoardState& position, int side, int depth, double alpha, double beta);
    double quiescence(BoardState& position, int side, double alpha, double beta,
                      int capture_depth = 0);
    void order_moves(const BoardState& position, MoveList& moves, int depth) const;
    void record_cutoff(const Move& move, int depth);
    std::int64_t history_score(const Move& move) const { return _history[_key(move)]; }
    Move killer1(int depth) const { return _killer1[_slot(depth)]; }
    Move killer2(int depth) const { return _killer2[_slot(depth)]; }
    // Prepares a search by hand (best_move does this itself).
    void begin_search(std::int64_t deadline, bool advanced, double style);
    Move weighted_random_move(const BoardState& position, int side, const MoveList& legal);

  private:
    static constexpr int DEPTH_SLOTS = 64;
    static int _key(const Move& m) {
        return (m.from_y * 9 + m.from_x) * 90 + (m.to_y * 9 + m.to_x);
    }
    static int _slot(int depth) {
        return depth < 0 ? 0 : (depth >= DEPTH_SLOTS ? DEPTH_SLOTS - 1 : depth);
    }
    bool _past_deadline();
    std::int64_t _now() const;

    MonotonicClock _clock;
    AiRandom _rng;
    std::vector<std::int64_t> _history;
    std::array<Move, DEPTH_SLOTS> _killer1{};
    std::array<Move, DEPTH_SLOTS> _killer2{};
    std::int64_t _deadline = 0;
    bool _advanced = false;
    double _style = 0.0;
    std::int64_t _nodes = 0;
    bool _timed_out = false;
    int _completed_depth = 0;
    std::atomic<bool> _stop{false};
};

}  // namespace xq
