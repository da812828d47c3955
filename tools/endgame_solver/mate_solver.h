#pragma once
// MateSolver: proves or refutes "the side to move mates within n of its moves" by
// exhaustive search: every legal move of the attacker (or only its checks, for the quick
// candidate search of the puzzle generator) against every legal defence. A defender with
// no legal move has lost (checkmate, or stalemate, which loses in Xiangqi).
//
// Results are proofs, not estimates: the transposition table only ever records what a
// finished search proved ("mates within k", "does not mate within k"), so probing it can
// never turn a proof into a guess. A node budget bounds the work; a search that runs out
// of it answers UNKNOWN and proves nothing.
//
// Threads: one instance per thread. The hot path (make, unmake, generation, probing)
// allocates nothing: move lists live on the stack and the table is allocated once.
#include <cstdint>
#include <vector>

#include "rules/board_state.h"
#include "rules/move.h"

namespace xq::endgame {

enum class Verdict { MATES, FAILS, UNKNOWN };

struct MateLine {
    Verdict verdict = Verdict::UNKNOWN;
    int moves = 0;           // the attacker's moves of the shortest mate (when MATES)
    std::vector<Move> line;  // main line, both sides, starting with the attacker
};

class MateSolver {
  public:
    // 2^table_bits records of 16 bytes.
    explicit MateSolver(int table_bits = 20);

    // Only checking attacker moves are tried (a quick, narrower search; its "fails" means
    // only "no mate by checks alone").
    void set_checks_only(bool on);
    bool checks_only() const { return _checks_only; }
    // Stop after this many nodes (0: no limit). The count runs across calls until
    // reset_nodes().
    void set_node_limit(std::int64_t limit) { _node_limit = limit; }
    std::int64_t nodes() const { return _nodes; }
    void reset_nodes() { _nodes = 0; }
    void clear_table();

    // Does `side` (to move on `board`) mate within n moves?
    Verdict mates_within(const BoardState& board, int side, int n);

    // The shortest mate of at most max_moves: every shorter length is refuted first, so a
    // MATES answer proves that no shorter mate exists. The main line has the attacker
    // play a mating move of the shortest remaining length and the defender the reply
    // that holds out longest (the first such reply in generation order).
    MateLine solve(const BoardState& board, int side, int max_moves);

    // The attacker's moves that mate within n, in generation order; stops once `cap`
    // are found. UNKNOWN when the budget ran out first (the list is then incomplete).
    Verdict mating_moves(const BoardState& board, int side, int n, std::vector<Move>& out,
                         int cap = 2);

    // Fewest attacker moves that mate from here, 1..max_moves, or 0 when none does
    // (-1 when the budget ran out).
    int mate_distance(const BoardState& board, int side, int max_moves);

  private:
    struct Record {
        std::uint64_t key = 0;
        std::uint8_t mate_within = 0;  // proven: mates within this many (0: not known)
        std::uint8_t fails_upto = 0;   // proven: does not mate within this many
        std::uint8_t from = 0xff, to = 0xff;
        std::uint32_t pad = 0;
    };
    static_assert(sizeof(Record) == 16);

    void _load(const BoardState& board, int side);
    int _attack(int n, int ply);
    int _defend(int n, int ply);
    int _mate_in_one(int ply);
    bool _cannot_expose(const Move& d) const;
    bool _has_legal_move();
    bool _stalemated_after_quiet(const MoveList& before);
    bool _may_check(const Move& m) const;
    bool _gives_check(const Move& m);
    bool _in_check(int side) const;
    int _play(const Move& m);
    void _unplay(const Move& m, int captured);
    Record* _probe();
    void _store_mate(int n, const Move& m);
    void _store_fail(int n);
    int _distance_here(int max_moves);

    BoardState _board;
    int _side = 1;            // side to move on _board now
    int _king[2] = {-1, -1};  // Red's and Black's king points (y * 9 + x), -1 when absent
    int _attacker = 1;
    std::uint64_t _hash = 0;
    std::vector<Record> _table;
    std::uint64_t _mask = 0;
    bool _checks_only = false;
    std::int64_t _node_limit = 0;
    std::int64_t _nodes = 0;
    bool _aborted = false;
    static constexpr int MAX_PLY = 32;
    Move _killer[MAX_PLY]{};
};

// The attacker's side of a verdict as text, for tools and messages.
const char* verdict_name(Verdict v);

}  // namespace xq::endgame
