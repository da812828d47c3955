// BoardState move questions: attacks, check, the facing-kings rule, pseudo-legal and
// legal move generation.
//
// Index: king_attacked (the exact check test seen from the king) · can_attack ·
// facing_kings / is_in_check / would_be_in_check · pseudo-legal generation · legal
// filtering (a quick accept for moves that cannot expose the king, else make/test/undo).
#include <cstdlib>
#include <vector>

#include "rules/board_cells.h"
#include "rules/board_geometry.h"
#include "rules/board_state.h"

namespace xq {

namespace {

using geometry::TABLES;
constexpr int POINTS = geometry::POINTS;

// Appends to either a fixed MoveList (bounded) or a vector (unbounded).
template <class List>
inline void add_move(List& out, int from, int to) {
    out.push_back(Move{from % 9, from / 9, to % 9, to / 9});
}

template <class List>
void append_targets(const int* c, int side, int sq, List& out) {
    const int code = c[sq];
    const int si = geometry::side_index(side);
    const geometry::Steps* steps = nullptr;
    switch (code * side) {
        case BoardState::KING:
            steps = &TABLES.king[si][sq];
            break;
        case BoardState::ADVISOR:
            steps = &TABLES.advisor[si][sq];
            break;
        case BoardState::ELEPHANT:
            steps = &TABLES.elephant[si][sq];
            break;
        case BoardState::HORSE:
            steps = &TABLES.horse[sq];
            break;
        case BoardState::SOLDIER:
            steps = &TABLES.soldier[si][sq];
            break;
        case BoardState::CHARIOT:
            for (const auto& ray : TABLES.ray[sq]) {
                for (int i = 0; i < ray.count; ++i) {
                    const int t = ray.sq[i];
                    if (c[t] == 0) {
                        add_move(out, sq, t);
                        continue;
                    }
                    if (c[t] * side < 0) add_move(out, sq, t);
                    break;
                }
            }
            return;
        case BoardState::CANNON:
            for (const auto& ray : TABLES.ray[sq]) {
                int i = 0;
                for (; i < ray.count; ++i) {
                    const int t = ray.sq[i];
                    if (c[t] != 0) break;
                    add_move(out, sq, t);
                }
                for (++i; i < ray.count; ++i) {
                    const int t = ray.sq[i];
                    if (c[t] == 0) continue;
                    if (c[t] * side < 0) add_move(out, sq, t);
                    break;
                }
            }
            return;
        default:
            return;  // not a piece of this side, or an unknown code
    }
    for (int i = 0; i < steps->count; ++i) {
        const int t = steps->to[i];
        const int b = steps->block[i];
        if (b >= 0 && c[b] != 0) continue;
        if (c[t] * side > 0) continue;
        add_move(out, sq, t);
    }
}

template <class List>
void pseudo_moves(const int* c, int side, List& out) {
    for (int sq = 0; sq < POINTS; ++sq)
        if (c[sq] * side > 0) append_targets(c, side, sq, out);
}

// Keeps the moves of `out` after which `side` is not in check, in their order.
template <class List>
void filter_legal(BoardState& board, int side, List& out) {
    int* c = detail::cells(board);
    const int own_king = side * BoardState::KING;
    int ksq = -1, eksq = -1, own_kings = 0, enemy_kings = 0;
    for (int sq = 0; sq < POINTS; ++sq) {
        if (c[sq] == own_king) {
            if (own_kings++ == 0) ksq = sq;
        } else if (c[sq] == -own_king) {
            if (enemy_kings++ == 0) eksq = sq;
        }
    }
    std::size_t kept = 0;
    const std::size_t n = out.size();
    if (own_kings != 1 || enemy_kings > 1) {
        // Boards set up with missing or extra kings: the plain definition.
        for (std::size_t i = 0; i < n; ++i) {
            const Move m = out[i];
            if (!board.would_be_in_check(side, m.from(), m.to())) out[kept++] = m;
        }
        out.resize(kept);
        return;
    }
    const bool in_check = detail::king_attacked(c, side, ksq, eksq);
    const auto& sensitive = TABLES.sensitive[ksq];
    for (std::size_t i = 0; i < n; ++i) {
        const Move m = out[i];
        const int from = m.from_y * 9 + m.from_x;
        const int to = m.to_y * 9 + m.to_x;
        const int piece = c[from];
        // A piece other than the king that leaves and enters points off the king's lines
        // and diagonal neighbours cannot open or create an attack on it.
        if (!in_check && piece != own_king && !sensitive[from] && !sensitive[to]) {
            out[kept++] = m;
            continue;
        }
        const int captured = c[to];
        c[to] = piece;
        c[from] = 0;
        const bool attacked =
            detail::king_attacked(c, side, piece == own_king ? to : ksq, to == eksq ? -1 : eksq);
        c[from] = piece;
        c[to] = captured;
        if (!attacked) out[kept++] = m;
    }
    out.resize(kept);
}

}  // namespace

namespace detail {

bool king_attacked(const int* c, int side, int ksq, int eksq) {
    const int enemy = -side;
    const int ei = geometry::side_index(enemy);
    // Chariots and cannons along the four lines; the enemy king straight along the column
    // (kings facing each other count as check for both).
    for (int d = 0; d < 4; ++d) {
        const auto& ray = TABLES.ray[ksq][d];
        int i = 0;
        for (; i < ray.count; ++i)
            if (c[ray.sq[i]] != 0) break;
        if (i == ray.count) continue;
        const int first = ray.sq[i];
        if (c[first] == enemy * BoardState::CHARIOT) return true;
        if (d >= 2 && first == eksq) return true;
        for (++i; i < ray.count; ++i) {
            const int code = c[ray.sq[i]];
            if (code == 0) continue;
            if (code == enemy * BoardState::CANNON) return true;
            break;
        }
    }
    const auto& horses = TABLES.horse_attackers[ksq];
    for (int i = 0; i < horses.count; ++i)
        if (c[horses.to[i]] == enemy * BoardState::HORSE && c[horses.block[i]] == 0) return true;
    const auto& soldiers = TABLES.soldier_attackers[ei][ksq];
    for (int i = 0; i < soldiers.count; ++i)
        if (c[soldiers.to[i]] == enemy * BoardState::SOLDIER) return true;
    const auto& others = TABLES.other_attackers[ei][ksq];
    for (int i = 0; i < others.count; ++i) {
        const auto& a = others.list[i];
        if (c[a.from] == enemy * a.type && (a.block < 0 || c[a.block] == 0)) return true;
    }
    return false;
}

}  // namespace detail

bool BoardState::can_attack(Point from, Point to) const {
    if (!is_inside(from) || !is_inside(to)) return false;
    const int code = board[from.y][from.x];
    if (code == EMPTY) return false;
    const int side = side_of(code);
    const int dx = to.x - from.x;
    const int dy = to.y - from.y;
    const int adx = std::abs(dx);
    const int ady = std::abs(dy);
    // Pieces strictly between two points of one line.
    auto between = [&]() {
        int count = 0;
        const int sx = dx > 0 ? 1 : (dx < 0 ? -1 : 0);
        const int sy = dy > 0 ? 1 : (dy < 0 ? -1 : 0);
        for (int x = from.x + sx, y = from.y + sy; x != to.x || y != to.y; x += sx, y += sy)
            if (board[y][x] != EMPTY) ++count;
        return count;
    };
    switch (type_of(code)) {
        case KING:
            return adx + ady == 1 && geometry::in_palace(side, to.x, to.y);
        case ADVISOR:
            return adx == 1 && ady == 1 && geometry::in_palace(side, to.x, to.y);
        case ELEPHANT:
            return adx == 2 && ady == 2 && geometry::on_own_half(side, to.y) &&
                   board[from.y + dy / 2][from.x + dx / 2] == EMPTY;
        case HORSE:
            if (adx == 2 && ady == 1) return board[from.y][from.x + dx / 2] == EMPTY;
            if (adx == 1 && ady == 2) return board[from.y + dy / 2][from.x] == EMPTY;
            return false;
        case CHARIOT:
            return (dx == 0) != (dy == 0) && between() == 0;
        case CANNON:
            return (dx == 0) != (dy == 0) && between() == 1;
        case SOLDIER:
            if (dx == 0 && dy == geometry::forward_step(side)) return true;
            return geometry::has_crossed(side, from.y) && dy == 0 && adx == 1;
        default:
            return false;
    }
}

bool BoardState::facing_kings(int /*side*/) const {
    const Point red = find_king(RED);
    const Point black = find_king(BLACK);
    if (!red.valid() || !black.valid() || red.x != black.x) return false;
    const int lo = red.y < black.y ? red.y : black.y;
    const int hi = red.y < black.y ? black.y : red.y;
    for (int y = lo + 1; y < hi; ++y)
        if (board[y][red.x] != EMPTY) return false;
    return true;
}

bool BoardState::is_in_check(int side) const {
    if (side != RED && side != BLACK) return true;  // no such side, so no king
    const int* c = detail::cells(*this);
    const int ksq = detail::find_first(c, side * KING);
    if (ksq < 0) return true;
    return detail::king_attacked(c, side, ksq, detail::find_first(c, -side * KING));
}

bool BoardState::would_be_in_check(int side, Point from, Point to) {
    const int captured = make_move(from, to);
    const bool check = is_in_check(side);
    undo_move(from, to, captured);
    return check;
}

void BoardState::generate_pseudo_moves(int side, MoveList& out) const {
    out.clear();
    if (side != RED && side != BLACK) return;
    pseudo_moves(detail::cells(*this), side, out);
}

void BoardState::generate_moves(int side, MoveList& out) {
    generate_pseudo_moves(side, out);
    filter_legal(*this, side, out);
}

std::vector<Move> BoardState::generate_pseudo_moves(int side) const {
    std::vector<Move> out;
    if (side != RED && side != BLACK) return out;
    out.reserve(64);
    pseudo_moves(detail::cells(*this), side, out);
    return out;
}

std::vector<Move> BoardState::generate_moves(int side) {
    std::vector<Move> out = generate_pseudo_moves(side);
    filter_legal(*this, side, out);
    return out;
}

}  // namespace xq
