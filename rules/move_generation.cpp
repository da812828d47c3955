// BoardState move questions: attacks, check, the facing-kings rule, pseudo-legal and
// legal move generation.
//
// Index: king_attacked (the exact check test seen from the king) · can_attack ·
// facing_kings / is_in_check / would_be_in_check · pseudo-legal generation · legal
// filtering (a quick accept for moves that cannot expose the king, else make/test/undo).
#include <array>
#include <cstdlib>
#include <vector>

#include "rules/board_cells.h"
#include "rules/board_geometry.h"
#include "rules/board_state.h"

namespace xq {

namespace {

using geometry::TABLES;
constexpr int POINTS = geometry::POINTS;

struct XY {
    int x, y;
};
// Indices run row by row, sq = y * 9 + x, so 40 unpacks to x = 4, y = 4. filter_legal packs them
// again with the same formula.
constexpr std::array<XY, POINTS> make_xy() {
    std::array<XY, POINTS> t{};
    for (int sq = 0; sq < POINTS; ++sq) t[sq] = {sq % 9, sq / 9};
    return t;
}
constexpr std::array<XY, POINTS> XY_OF = make_xy();

// Writes into a MoveList's storage through a pointer kept in a register; a full list
// keeps its first CAPACITY moves.
struct ListWriter {
    // p is the next free slot and cap is one past the storage; the number written is p minus the
    // start, which the caller must hand to resize().
    Move* p;
    Move* cap;
    void push_back(const Move& m) {
        if (p != cap) *p++ = m;
    }
};

// Appends to either a fixed MoveList (bounded) or a vector (unbounded).
template <class List>
inline void add_move(List& out, int from, int to) {
    const XY f = XY_OF[from];
    const XY t = XY_OF[to];
    out.push_back(Move{f.x, f.y, t.x, t.y});
}

// Appends the pseudo-legal moves of the piece on sq. King, advisor, elephant, horse and soldier
// only choose a step table and share the loop at the bottom; chariot and cannon walk the rays
// themselves and return early, because steps stays null for them.
template <class List>
void append_targets(const int* c, int side, int sq, List& out) {
    const int code = c[sq];
    const int si = geometry::side_index(side);
    const geometry::Steps* steps = nullptr;
    // Multiplying by side makes the mover's own codes positive whichever colour moves, so an enemy
    // piece matches no case and falls to default.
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
                // i outlives the first loop because the second resumes from the screen it stopped
                // at.
                int i = 0;
                for (; i < ray.count; ++i) {
                    const int t = ray.sq[i];
                    if (c[t] != 0) break;
                    add_move(out, sq, t);
                }
                // The ++i steps over the screen. The first piece beyond it ends the ray, captured
                // if hostile. When no screen was found, i is already past the end and this loop
                // does not run.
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
        // A negative block means the step has no blocking point; otherwise any piece there, of
        // either side, stops it.
        if (b >= 0 && c[b] != 0) continue;
        // An empty target gives 0 and an enemy a negative product, so only the mover's own pieces
        // are refused.
        if (c[t] * side > 0) continue;
        add_move(out, sq, t);
    }
}

// Where the kings stand, found while scanning for the mover's pieces.
struct Kings {
    int own = -1, enemy = -1;  // first in scan order, -1 when absent
    int own_count = 0, enemy_count = 0;
};

// One scan both collects the moves and locates the kings. It emits each piece's moves together,
// which filter_legal relies on for its per-piece cache. kings must arrive freshly initialised,
// since the counts are added to.
template <class List>
void pseudo_moves(const int* c, int side, List& out, Kings& kings) {
    const int own_king = side * BoardState::KING;
    for (int sq = 0; sq < POINTS; ++sq) {
        const int code = c[sq];
        if (code == 0) continue;
        if (code * side > 0) {
            if (code == own_king && kings.own_count++ == 0) kings.own = sq;
            append_targets(c, side, sq, out);
        } else if (code == -own_king && kings.enemy_count++ == 0) {
            kings.enemy = sq;
        }
    }
}

// Keeps the moves of `out` after which `side` is not in check, in their order.
template <class List>
void filter_legal(BoardState& board, int side, List& out, const Kings& kings) {
    // Moves are tried directly on the board's cells, so each change below has to be put back
    // before the next move is read.
    int* c = detail::cells(board);
    const int own_king = side * BoardState::KING;
    const int ksq = kings.own;
    const int eksq = kings.enemy;
    std::size_t kept = 0;
    const std::size_t n = out.size();
    // The fast path indexes tables by ksq and compares against a single enemy king, so it needs
    // exactly one own king and at most one enemy king. With no own king ksq is -1, and the slow
    // path then rejects every move because is_in_check reports true.
    if (kings.own_count != 1 || kings.enemy_count > 1) {
        // Boards set up with missing or extra kings: the plain definition.
        for (std::size_t i = 0; i < n; ++i) {
            // Copied before writing: the list is compacted in place, and kept never passes i, so
            // unread moves are not overwritten.
            const Move m = out[i];
            if (!board.would_be_in_check(side, m.from(), m.to())) out[kept++] = m;
        }
        out.resize(kept);
        return;
    }
    const bool in_check = detail::king_attacked(c, side, ksq, eksq);
    // Maps a point to its relation to the king: 0 to 3 is the ray it lies on, and other values are
    // off the four lines.
    const auto& line_of = TABLES.line_of[ksq];
    // Moves come grouped by their from-point; whether lifting that piece alone already
    // exposes the king is worked out once per piece.
    int last_from = -1;
    bool exposed = false;
    for (std::size_t i = 0; i < n; ++i) {
        const Move m = out[i];
        const int from = m.from_y * 9 + m.from_x;
        const int to = m.to_y * 9 + m.to_x;
        const int piece = c[from];
        const int lt = line_of[to];
        // If the king is already attacked, or is itself moving, the shortcuts below do not hold
        // and the whole attack test is run.
        const bool full = in_check || piece == own_king;
        const int lf = line_of[from];
        if (!full && from != last_from) {
            last_from = from;
            exposed = false;
            if (lf != geometry::NOT_SENSITIVE) {
                c[from] = 0;
                // A piece on a ray can only uncover something along that ray, and one diagonally
                // next to the king can only unblock a jump. Enemy soldiers need no test here:
                // nothing blocks them, and the king was not in check.
                exposed = lf < 4 ? detail::line_attacked(c, side, ksq, lf, eksq)
                                 : detail::jump_attacked(c, side, ksq);
                c[from] = piece;
            }
        }
        // The king was safe and stays put, and lifting the piece opens nothing: only a
        // new screen on one of the king's lines can matter.
        if (!full && !exposed && (lt < 0 || lt >= 4)) {
            out[kept++] = m;
            continue;
        }
        const int captured = c[to];
        // After the enemy king is captured its point holds the mover's piece; passing -1 keeps
        // line_attacked from taking that piece for a facing king.
        const int enemy_king = to == eksq ? -1 : eksq;
        c[to] = piece;
        c[from] = 0;
        bool attacked;
        if (full) {
            attacked = detail::king_attacked(c, side, piece == own_king ? to : ksq, enemy_king);
        } else if (!exposed) {
            // The landing piece may become a cannon's screen. With king, empty, empty, enemy
            // cannon on a ray, landing on either empty point leaves exactly one piece between
            // them, so the move is dropped.
            attacked = detail::line_attacked(c, side, ksq, lt, enemy_king);
        } else {
            // Lifting the piece opened an attack, but the move may close it again by staying on
            // the same ray or capturing the attacker. The left line, the entered line and, for a
            // diagonal neighbour, the jumps are therefore tested with the piece in its new place.
            attacked = false;
            if (lf >= 0 && lf < 4) attacked = detail::line_attacked(c, side, ksq, lf, enemy_king);
            if (!attacked && lt >= 0 && lt < 4 && lt != lf)
                attacked = detail::line_attacked(c, side, ksq, lt, enemy_king);
            if (!attacked && lf == geometry::DIAGONAL_NEIGHBOUR)
                attacked = detail::jump_attacked(c, side, ksq);
        }
        c[from] = piece;
        c[to] = captured;
        if (!attacked) out[kept++] = m;
    }
    out.resize(kept);
}

}  // namespace

namespace detail {

// Looks outward from the king along ray d. The first piece attacks if it is a chariot or the
// facing king; otherwise it serves as a screen, and the second piece attacks only if it is a
// cannon.
bool line_attacked(const int* c, int side, int ksq, int d, int eksq) {
    const int enemy = -side;
    const auto& ray = TABLES.ray[ksq][d];
    int i = 0;
    for (; i < ray.count; ++i)
        if (c[ray.sq[i]] != 0) break;
    if (i == ray.count) return false;
    const int first = ray.sq[i];
    if (c[first] == enemy * BoardState::CHARIOT) return true;
    // Kings facing each other along the column count as check for both.
    if (d >= 2 && first == eksq) return true;
    for (++i; i < ray.count; ++i) {
        const int code = c[ray.sq[i]];
        if (code == 0) continue;
        // The second piece settles the ray: a cannon behind two pieces gives no check.
        return code == enemy * BoardState::CANNON;
    }
    return false;
}

// Looks up the points from which a blockable or short-range attacker could reach ksq, rather than
// scanning the board. Each horse entry pairs the horse's point with the leg point that must be
// empty.
bool jump_attacked(const int* c, int side, int ksq) {
    const int enemy = -side;
    const auto& horses = TABLES.horse_attackers[ksq];
    for (int i = 0; i < horses.count; ++i)
        if (c[horses.to[i]] == enemy * BoardState::HORSE && c[horses.block[i]] == 0) return true;
    const auto& others = TABLES.other_attackers[geometry::side_index(enemy)][ksq];
    for (int i = 0; i < others.count; ++i) {
        const auto& a = others.list[i];
        if (c[a.from] == enemy * a.type && (a.block < 0 || c[a.block] == 0)) return true;
    }
    return false;
}

// Combines the four rays, the soldiers and the jumps. ksq must be a real point, while eksq may be
// -1 because no ray point equals it. Soldier origins are looked up for the enemy side, as the two
// sides advance in opposite directions.
bool king_attacked(const int* c, int side, int ksq, int eksq) {
    for (int d = 0; d < 4; ++d)
        if (line_attacked(c, side, ksq, d, eksq)) return true;
    const auto& soldiers = TABLES.soldier_attackers[geometry::side_index(-side)][ksq];
    for (int i = 0; i < soldiers.count; ++i)
        if (c[soldiers.to[i]] == -side * BoardState::SOLDIER) return true;
    return jump_attacked(c, side, ksq);
}

}  // namespace detail

// Tests reach only. The occupant of `to` is not examined, so a point held by the same side counts
// as attacked, and a cannon needs its one screen even when `to` is empty.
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
        // Stops only on meeting `to` exactly, so the points must share a row or column; the
        // chariot and cannon cases check that first and rely on && to skip the call otherwise.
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
            // Halving the offsets gives the midpoint: from (2, 9) to (4, 7) it is (3, 8), which
            // must be empty.
            return adx == 2 && ady == 2 && geometry::on_own_half(side, to.y) &&
                   board[from.y + dy / 2][from.x + dx / 2] == EMPTY;
        case HORSE:
            // The leg is the neighbour along the longer axis: for dx = 2, dy = 1 it is one column
            // over in the same row.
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

// The relation is the same for both sides, so the argument is ignored. A missing king gives false.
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

// A side without a king counts as in check, which leaves it with no legal moves.
bool BoardState::is_in_check(int side) const {
    if (side != RED && side != BLACK) return true;  // no such side, so no king
    const int* c = detail::cells(*this);
    const int ksq = detail::find_first(c, side * KING);
    if (ksq < 0) return true;
    return detail::king_attacked(c, side, ksq, detail::find_first(c, -side * KING));
}

// Plays the move, tests and takes it back, so the board changes only during the call. The captured
// code has to reach undo_move or the taken piece would be lost.
bool BoardState::would_be_in_check(int side, Point from, Point to) {
    const int captured = make_move(from, to);
    const bool check = is_in_check(side);
    undo_move(from, to, captured);
    return check;
}

void BoardState::generate_pseudo_moves(int side, MoveList& out) const {
    out.clear();
    if (side != RED && side != BLACK) return;
    Kings kings;
    ListWriter w{out.data(), out.data() + MoveList::CAPACITY};
    pseudo_moves(detail::cells(*this), side, w, kings);
    // The writer bypasses the list's own size, so the moves become visible only here.
    out.resize(static_cast<std::size_t>(w.p - out.data()));
}

// Not const, because filter_legal tries moves on this board; the cells are restored by the time it
// returns.
void BoardState::generate_moves(int side, MoveList& out) {
    out.clear();
    if (side != RED && side != BLACK) return;
    Kings kings;
    ListWriter w{out.data(), out.data() + MoveList::CAPACITY};
    pseudo_moves(detail::cells(*this), side, w, kings);
    out.resize(static_cast<std::size_t>(w.p - out.data()));
    filter_legal(*this, side, out, kings);
}

std::vector<Move> BoardState::generate_pseudo_moves(int side) const {
    std::vector<Move> out;
    if (side != RED && side != BLACK) return out;
    // Only a starting capacity; unlike MoveList, the vector grows and drops no moves.
    out.reserve(64);
    Kings kings;
    pseudo_moves(detail::cells(*this), side, out, kings);
    return out;
}

std::vector<Move> BoardState::generate_moves(int side) {
    std::vector<Move> out;
    if (side != RED && side != BLACK) return out;
    out.reserve(64);
    Kings kings;
    pseudo_moves(detail::cells(*this), side, out, kings);
    filter_legal(*this, side, out, kings);
    return out;
}

}  // namespace xq
