// MateSolver: the AND-OR mate search, its move ordering and its proof table.
//
// Index: Zobrist keys · loading and playing moves · the table · attacker nodes (with the
// special last move) · defender nodes · the public questions and the main line.
#include "tools/endgame_solver/mate_solver.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "rules/board_cells.h"

namespace xq::endgame {

namespace {

constexpr int POINTS = 90;
constexpr int CODES = 15;  // piece code + 7

constexpr std::uint64_t splitmix(std::uint64_t& s) {
    std::uint64_t z = (s += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

struct Keys {
    std::array<std::array<std::uint64_t, POINTS>, CODES> piece{};
    std::uint64_t red_to_move = 0;
};

constexpr Keys make_keys() {
    Keys k{};
    std::uint64_t s = 0x5EED0F0E4D6A7E5ULL;
    for (auto& row : k.piece)
        for (auto& v : row) v = splitmix(s);
    for (auto& v : k.piece[7]) v = 0;  // the empty point
    k.red_to_move = splitmix(s);
    return k;
}

constexpr Keys KEYS = make_keys();

constexpr int sq_of(int x, int y) {
    return y * 9 + x;
}

// Would `m` be a move of the piece standing on its from-point, ignoring only whether it
// leaves its own king attacked? Used to re-test an earlier move list after one move.
bool still_pseudo_legal(const BoardState& b, int side, const Move& m) {
    const int piece = b.board[m.from_y][m.from_x];
    if (BoardState::side_of(piece) != side) return false;
    const int target = b.board[m.to_y][m.to_x];
    if (BoardState::side_of(target) == side) return false;
    if (BoardState::type_of(piece) != BoardState::CANNON) return b.can_attack(m.from(), m.to());
    if (m.from_x != m.to_x && m.from_y != m.to_y) return false;
    const int sx = m.to_x > m.from_x ? 1 : (m.to_x < m.from_x ? -1 : 0);
    const int sy = m.to_y > m.from_y ? 1 : (m.to_y < m.from_y ? -1 : 0);
    int between = 0;
    for (int x = m.from_x + sx, y = m.from_y + sy; x != m.to_x || y != m.to_y; x += sx, y += sy)
        if (b.board[y][x] != BoardState::EMPTY) ++between;
    return between == (target == BoardState::EMPTY ? 0 : 1);
}

// Move ordering keys: higher first. The list is short, so an insertion sort that keeps
// generation order among equals is the cheapest stable choice.
void order(MoveList& moves, int* keys) {
    const std::size_t n = moves.size();
    for (std::size_t i = 1; i < n; ++i) {
        const Move m = moves[i];
        const int k = keys[i];
        std::size_t j = i;
        while (j > 0 && keys[j - 1] < k) {
            moves[j] = moves[j - 1];
            keys[j] = keys[j - 1];
            --j;
        }
        moves[j] = m;
        keys[j] = k;
    }
}

constexpr int CHECK_BONUS = 1 << 20;
constexpr int TABLE_MOVE_BONUS = 1 << 24;

}  // namespace

const char* verdict_name(Verdict v) {
    switch (v) {
        case Verdict::MATES:
            return "mates";
        case Verdict::FAILS:
            return "fails";
        default:
            return "unknown";
    }
}

MateSolver::MateSolver(int table_bits) {
    if (table_bits < 10) table_bits = 10;
    if (table_bits > 28) table_bits = 28;
    _table.resize(std::size_t{1} << table_bits);
    _mask = (std::uint64_t{1} << table_bits) - 1;
}

void MateSolver::set_checks_only(bool on) {
    // The table's proofs hold for one move policy only.
    if (on != _checks_only) clear_table();
    _checks_only = on;
}

void MateSolver::clear_table() {
    std::fill(_table.begin(), _table.end(), Record{});
}

void MateSolver::_load(const BoardState& board, int side) {
    _board = board;
    _side = side;
    _attacker = side;
    _aborted = false;
    _hash = side == BoardState::RED ? KEYS.red_to_move : 0;
    for (int y = 0; y < BoardState::ROWS; ++y)
        for (int x = 0; x < BoardState::COLS; ++x)
            _hash ^= KEYS.piece[board.board[y][x] + 7][sq_of(x, y)];
    for (auto& k : _killer) k = NO_MOVE;
    const Point red = board.find_king(BoardState::RED);
    const Point black = board.find_king(BoardState::BLACK);
    _king[0] = red.valid() ? sq_of(red.x, red.y) : -1;
    _king[1] = black.valid() ? sq_of(black.x, black.y) : -1;
}

bool MateSolver::_in_check(int side) const {
    const int own = _king[side > 0 ? 0 : 1];
    if (own < 0) return true;
    return detail::king_attacked(detail::cells(_board), side, own, _king[side > 0 ? 1 : 0]);
}

int MateSolver::_play(const Move& m) {
    const int piece = _board.board[m.from_y][m.from_x];
    const int captured = _board.make_move(m.from(), m.to());
    const int f = sq_of(m.from_x, m.from_y);
    const int t = sq_of(m.to_x, m.to_y);
    _hash ^= KEYS.piece[piece + 7][f] ^ KEYS.piece[piece + 7][t] ^ KEYS.piece[captured + 7][t] ^
             KEYS.red_to_move;
    if (piece == BoardState::KING || piece == -BoardState::KING) _king[piece > 0 ? 0 : 1] = t;
    _side = -_side;
    return captured;
}

void MateSolver::_unplay(const Move& m, int captured) {
    _board.undo_move(m.from(), m.to(), captured);
    const int piece = _board.board[m.from_y][m.from_x];
    const int f = sq_of(m.from_x, m.from_y);
    const int t = sq_of(m.to_x, m.to_y);
    _hash ^= KEYS.piece[piece + 7][f] ^ KEYS.piece[piece + 7][t] ^ KEYS.piece[captured + 7][t] ^
             KEYS.red_to_move;
    if (piece == BoardState::KING || piece == -BoardState::KING) _king[piece > 0 ? 0 : 1] = f;
    _side = -_side;
}

// Can `m` (by the side to move) give check at all? A cheap geometric filter that only
// rules out what cannot happen: a check needs the moved piece to strike the king from its
// new point, or a line of the king (its rank or file) or a horse's leg beside it to open
// or close at one of the move's two points.
bool MateSolver::_may_check(const Move& m) const {
    const int k = _king[_side > 0 ? 1 : 0];
    if (k < 0) return true;
    const int kx = k % 9, ky = k / 9;
    if (m.from_x == kx || m.from_y == ky || m.to_x == kx || m.to_y == ky) return true;
    const int fdx = std::abs(m.from_x - kx), fdy = std::abs(m.from_y - ky);
    if (fdx == 1 && fdy == 1) return true;  // a horse's leg beside the king
    const int type = BoardState::type_of(_board.board[m.from_y][m.from_x]);
    const int tdx = std::abs(m.to_x - kx), tdy = std::abs(m.to_y - ky);
    if (type == BoardState::HORSE) return (tdx == 1 && tdy == 2) || (tdx == 2 && tdy == 1);
    return false;  // soldiers, and every line piece, strike only along the king's lines
}

bool MateSolver::_gives_check(const Move& m) {
    if (!_may_check(m)) return false;
    const int captured = _play(m);
    const bool check = _in_check(_side);
    _unplay(m, captured);
    return check;
}

MateSolver::Record* MateSolver::_probe() {
    Record& r = _table[_hash & _mask];
    return r.key == _hash ? &r : nullptr;
}

void MateSolver::_store_mate(int n, const Move& m) {
    Record& r = _table[_hash & _mask];
    if (r.key != _hash) r = Record{_hash};
    if (r.mate_within == 0 || n < r.mate_within) {
        r.mate_within = static_cast<std::uint8_t>(n);
        r.from = static_cast<std::uint8_t>(sq_of(m.from_x, m.from_y));
        r.to = static_cast<std::uint8_t>(sq_of(m.to_x, m.to_y));
    }
}

void MateSolver::_store_fail(int n) {
    Record& r = _table[_hash & _mask];
    if (r.key != _hash) r = Record{_hash};
    if (n > r.fails_upto) r.fails_upto = static_cast<std::uint8_t>(n);
}

// A defender move that cannot uncover or screen an attack on its own king: not a king
// move, and neither of its points on the king's rank or file nor a horse's leg beside the
// king. With the king not in check, such a move is legal whenever it is pseudo-legal.
bool MateSolver::_cannot_expose(const Move& d) const {
    const int k = _king[_side > 0 ? 0 : 1];
    if (k < 0) return false;
    const int kx = k % 9, ky = k / 9;
    if (d.from_x == kx && d.from_y == ky) return false;
    if (d.from_x == kx || d.from_y == ky || d.to_x == kx || d.to_y == ky) return false;
    return !(std::abs(d.from_x - kx) == 1 && std::abs(d.from_y - ky) == 1);
}

// Has the side to move any legal move? Stops at the first one found.
bool MateSolver::_has_legal_move() {
    MoveList moves;
    _board.generate_pseudo_moves(_side, moves);
    for (const Move& d : moves) {
        const int captured = _play(d);
        const bool exposed = _in_check(-_side);
        _unplay(d, captured);
        if (!exposed) return true;
    }
    return false;
}

// The defender (to move, not in check) after a quiet attacker move: has it no legal move
// at all? `before` holds its pseudo-legal moves from just before that move, the ones that
// cannot expose the king first; one of them almost always still works, which spares a
// full generation per quiet move.
bool MateSolver::_stalemated_after_quiet(const MoveList& before) {
    for (const Move& d : before) {
        if (!still_pseudo_legal(_board, _side, d)) continue;
        if (_cannot_expose(d)) return false;
        const int captured = _play(d);
        const bool exposed = _in_check(-_side);
        _unplay(d, captured);
        if (!exposed) return false;
    }
    return !_has_legal_move();
}

// Attacker to move with one move left: only a move after which the defender has no legal
// reply wins. After a check that needs the defender's full list; after a quiet move the
// cheap stalemate test above.
int MateSolver::_mate_in_one(int /*ply*/) {
    // Pseudo-legal moves: nearly all of them fail anyway, so the legality test is made
    // only for a move that would win.
    MoveList moves;
    _board.generate_pseudo_moves(_side, moves);
    MoveList before;
    bool have_before = false;
    for (const Move& m : moves) {
        const bool may_check = _may_check(m);
        if (!may_check && _checks_only) continue;
        const int captured = _play(m);
        bool wins = false;
        if (may_check && _in_check(_side)) {
            wins = !_has_legal_move();
        } else if (!_checks_only) {
            if (!have_before) {
                // The defender's moves as they stood before this attacker move.
                _unplay(m, captured);
                _side = -_side;  // the defender's view of the same board
                _board.generate_pseudo_moves(_side, before);
                std::stable_partition(before.begin(), before.end(),
                                      [this](const Move& d) { return _cannot_expose(d); });
                _side = -_side;
                have_before = true;
                _play(m);
            }
            wins = _stalemated_after_quiet(before);
        }
        if (wins && _in_check(-_side)) wins = false;  // the move was illegal after all
        _unplay(m, captured);
        if (wins) {
            _store_mate(1, m);
            return 1;
        }
    }
    _store_fail(1);
    return 0;
}

int MateSolver::_attack(int n, int ply) {
    if (_node_limit > 0 && ++_nodes > _node_limit) {
        _aborted = true;
        return -1;
    }
    if (_node_limit <= 0) ++_nodes;
    Move table_move = NO_MOVE;
    if (const Record* r = _probe()) {
        if (r->mate_within != 0 && r->mate_within <= n) return 1;
        if (r->fails_upto >= n) return 0;
        if (r->from != 0xff) table_move = Move{r->from % 9, r->from / 9, r->to % 9, r->to / 9};
    }
    if (n == 1) return _mate_in_one(ply);

    MoveList moves;
    _board.generate_moves(_side, moves);
    int keys[MoveList::CAPACITY];
    std::size_t kept = 0;
    for (std::size_t i = 0; i < moves.size(); ++i) {
        const Move m = moves[i];
        const bool check = _gives_check(m);
        if (_checks_only && !check) continue;
        const int victim = BoardState::type_of(_board.board[m.to_y][m.to_x]);
        int key = BoardState::PIECE_VALUE[victim];
        if (check) key += CHECK_BONUS;
        if (m == table_move) key += TABLE_MOVE_BONUS;
        moves[kept] = m;
        keys[kept++] = key;
    }
    moves.resize(kept);
    order(moves, keys);
    for (const Move& m : moves) {
        const int captured = _play(m);
        const int result = _defend(n, ply + 1);
        _unplay(m, captured);
        if (result == 1) {
            _store_mate(n, m);
            return 1;
        }
        if (result < 0) return -1;
    }
    _store_fail(n);
    return 0;
}

// Defender to move; the attacker has n - 1 moves left after the reply.
int MateSolver::_defend(int n, int ply) {
    if (_node_limit > 0 && ++_nodes > _node_limit) {
        _aborted = true;
        return -1;
    }
    if (_node_limit <= 0) ++_nodes;
    MoveList moves;
    _board.generate_moves(_side, moves);
    if (moves.empty()) return 1;
    if (n <= 1) return 0;
    // The reply that refuted a sibling first: escapes tend to repeat.
    const std::size_t slot = static_cast<std::size_t>(ply < MAX_PLY ? ply : MAX_PLY - 1);
    const Move killer = _killer[slot];
    for (std::size_t i = 1; i < moves.size(); ++i)
        if (moves[i] == killer) {
            std::rotate(moves.begin(), moves.begin() + i, moves.begin() + i + 1);
            break;
        }
    for (const Move& d : moves) {
        const int captured = _play(d);
        const int result = _attack(n - 1, ply + 1);
        _unplay(d, captured);
        if (result == 0) {
            _killer[slot] = d;
            return 0;
        }
        if (result < 0) return -1;
    }
    return 1;
}

Verdict MateSolver::mates_within(const BoardState& board, int side, int n) {
    if (n < 1) return Verdict::FAILS;
    _load(board, side);
    const int r = _attack(n, 0);
    return r > 0 ? Verdict::MATES : (r == 0 ? Verdict::FAILS : Verdict::UNKNOWN);
}

int MateSolver::_distance_here(int max_moves) {
    for (int k = 1; k <= max_moves; ++k) {
        const int r = _attack(k, 0);
        if (r > 0) return k;
        if (r < 0) return -1;
    }
    return 0;
}

int MateSolver::mate_distance(const BoardState& board, int side, int max_moves) {
    _load(board, side);
    return _distance_here(max_moves);
}

Verdict MateSolver::mating_moves(const BoardState& board, int side, int n, std::vector<Move>& out,
                                 int cap) {
    out.clear();
    if (n < 1) return Verdict::FAILS;
    _load(board, side);
    MoveList moves;
    _board.generate_moves(_side, moves);
    for (const Move& m : moves) {
        const bool check = _gives_check(m);
        if (_checks_only && !check) continue;
        const int captured = _play(m);
        const int r = _defend(n, 1);
        _unplay(m, captured);
        if (r < 0) return Verdict::UNKNOWN;
        if (r > 0) {
            out.push_back(m);
            if (static_cast<int>(out.size()) >= cap) break;
        }
    }
    return out.empty() ? Verdict::FAILS : Verdict::MATES;
}

MateLine MateSolver::solve(const BoardState& board, int side, int max_moves) {
    MateLine result;
    _load(board, side);
    const int distance = _distance_here(max_moves);
    if (distance < 0) return result;
    if (distance == 0) {
        result.verdict = Verdict::FAILS;
        return result;
    }
    result.verdict = Verdict::MATES;
    result.moves = distance;
    int left = distance;
    while (left > 0) {
        // Attacker: the first move in generation order that mates within what is left.
        MoveList moves;
        _board.generate_moves(_side, moves);
        Move key = NO_MOVE;
        for (const Move& m : moves) {
            const bool check = _gives_check(m);
            if (_checks_only && !check) continue;
            const int captured = _play(m);
            const int r = _defend(left, 1);
            _unplay(m, captured);
            if (r < 0) return MateLine{};
            if (r > 0) {
                key = m;
                break;
            }
        }
        if (key.is_none()) return MateLine{};  // cannot happen after a proof
        result.line.push_back(key);
        _play(key);
        MoveList replies;
        _board.generate_moves(_side, replies);
        if (replies.empty() || left == 1) break;
        // Defender: the reply after which the mate takes longest.
        Move best = NO_MOVE;
        int best_left = 0;
        for (const Move& d : replies) {
            const int captured = _play(d);
            const int k = _distance_here(left - 1);
            _unplay(d, captured);
            if (k < 0) return MateLine{};
            if (k > best_left) {
                best_left = k;
                best = d;
            }
        }
        if (best.is_none()) return MateLine{};
        result.line.push_back(best);
        _play(best);
        left = best_left;
    }
    return result;
}

}  // namespace xq::endgame
