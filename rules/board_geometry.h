#pragma once
// Precomputed board geometry for the move generator and the check test (internal).
//
// Points are numbered sq = y * 9 + x (scan order). Every step table lists its targets in
// the order the generator must produce them, already filtered for the board edge, the
// palace and the river, so the hot loops only look at what stands on the points.
//
// Sections: point helpers, step tables, rays, attacker tables (the same geometry seen
// from the attacked point), the "sensitive points" of a king.
#include <array>
#include <cstdint>

namespace xq::geometry {

inline constexpr int COLS = 9;
inline constexpr int ROWS = 10;
inline constexpr int POINTS = COLS * ROWS;

// Side index: 0 for Red (1), 1 for Black (-1).
constexpr int side_index(int side) {
    return side > 0 ? 0 : 1;
}
constexpr int sq_of(int x, int y) {
    return y * COLS + x;
}
constexpr int x_of(int sq) {
    return sq % COLS;
}
constexpr int y_of(int sq) {
    return sq / COLS;
}
constexpr bool on_board(int x, int y) {
    return x >= 0 && x < COLS && y >= 0 && y < ROWS;
}
constexpr bool in_palace(int side, int x, int y) {
    return x >= 3 && x <= 5 && (side > 0 ? (y >= 7 && y <= 9) : (y >= 0 && y <= 2));
}
constexpr bool on_own_half(int side, int y) {
    return side > 0 ? y >= 5 : y <= 4;
}
constexpr bool has_crossed(int side, int y) {
    return side > 0 ? y <= 4 : y >= 5;
}
constexpr int forward_step(int side) {
    return side > 0 ? -1 : 1;
}

// Orthogonal directions in generation order: (+1,0), (-1,0), (0,+1), (0,-1).
inline constexpr int ORTHO_DX[4] = {1, -1, 0, 0};
inline constexpr int ORTHO_DY[4] = {0, 0, 1, -1};
// Diagonal directions in generation order: (+1,+1), (+1,-1), (-1,+1), (-1,-1).
inline constexpr int DIAG_DX[4] = {1, 1, -1, -1};
inline constexpr int DIAG_DY[4] = {1, -1, 1, -1};
// Horse jumps in generation order: the leg offset, then the landing offset.
inline constexpr int HORSE_LEG_DX[8] = {1, 1, -1, -1, 0, 0, 0, 0};
inline constexpr int HORSE_LEG_DY[8] = {0, 0, 0, 0, 1, 1, -1, -1};
inline constexpr int HORSE_DX[8] = {2, 2, -2, -2, 1, -1, 1, -1};
inline constexpr int HORSE_DY[8] = {1, -1, 1, -1, 2, 2, -2, -2};

// A short list of points, each with the point that must be empty for the step (the
// elephant's eye, the horse's leg), or -1 when nothing can block it.
struct Steps {
    std::uint8_t count = 0;
    std::array<std::int8_t, 8> to{};
    std::array<std::int8_t, 8> block{};
    constexpr void add(int t, int b) {
        to[count] = static_cast<std::int8_t>(t);
        block[count] = static_cast<std::int8_t>(b);
        ++count;
    }
};

// The points along one direction from a point, nearest first.
struct Ray {
    std::uint8_t count = 0;
    std::array<std::int8_t, 9> sq{};
};

// Pieces that strike a point from fixed places and can only be blocked on one point:
// an enemy of `type` on `from` attacks when `block` is -1 or empty.
struct FixedAttacker {
    std::int8_t from = 0;
    std::int8_t type = 0;
    std::int8_t block = -1;
};
struct FixedAttackers {
    std::uint8_t count = 0;
    std::array<FixedAttacker, 12> list{};
    constexpr void add(int f, int t, int b) {
        list[count].from = static_cast<std::int8_t>(f);
        list[count].type = static_cast<std::int8_t>(t);
        list[count].block = static_cast<std::int8_t>(b);
        ++count;
    }
};

inline constexpr std::int8_t DIAGONAL_NEIGHBOUR = 4;
inline constexpr std::int8_t NOT_SENSITIVE = -1;

struct Tables {
    // Step targets by the mover's side index and its point.
    std::array<std::array<Steps, POINTS>, 2> king{};
    std::array<std::array<Steps, POINTS>, 2> advisor{};
    std::array<std::array<Steps, POINTS>, 2> elephant{};
    std::array<Steps, POINTS> horse{};
    std::array<std::array<Steps, POINTS>, 2> soldier{};
    std::array<std::array<Ray, 4>, POINTS> ray{};
    // Attackers of a point, by the attacker's side index and the attacked point. Horses
    // and soldiers are what reach a king in its palace; kings, advisors and elephants can
    // only do so on boards set up with pieces out of their usual places.
    std::array<Steps, POINTS> horse_attackers{};  // to = the horse's point, block = its leg
    std::array<std::array<Steps, POINTS>, 2> soldier_attackers{};
    std::array<std::array<FixedAttackers, POINTS>, 2> other_attackers{};
    // line_of[k][o]: how a change on point o can change whether a king on k is attacked
    // by a sliding piece or a blockable jump: 0..3, the direction (as in ray) from k along
    // which o lies on k's row or column; DIAGONAL_NEIGHBOUR when o is one of the four
    // points every horse leg and elephant eye leading to k lies on; NOT_SENSITIVE else.
    std::array<std::array<std::int8_t, POINTS>, POINTS> line_of{};
};

constexpr Tables build_tables() {
    Tables t{};
    for (int sq = 0; sq < POINTS; ++sq) {
        const int x = x_of(sq);
        const int y = y_of(sq);
        for (int si = 0; si < 2; ++si) {
            const int side = si == 0 ? 1 : -1;
            for (int d = 0; d < 4; ++d) {
                const int kx = x + ORTHO_DX[d], ky = y + ORTHO_DY[d];
                if (on_board(kx, ky) && in_palace(side, kx, ky))
                    t.king[si][sq].add(sq_of(kx, ky), -1);
            }
            for (int d = 0; d < 4; ++d) {
                const int ax = x + DIAG_DX[d], ay = y + DIAG_DY[d];
                if (on_board(ax, ay) && in_palace(side, ax, ay))
                    t.advisor[si][sq].add(sq_of(ax, ay), -1);
            }
            for (int d = 0; d < 4; ++d) {
                const int ex = x + 2 * DIAG_DX[d], ey = y + 2 * DIAG_DY[d];
                if (on_board(ex, ey) && on_own_half(side, ey))
                    t.elephant[si][sq].add(sq_of(ex, ey), sq_of(x + DIAG_DX[d], y + DIAG_DY[d]));
            }
            const int fy = y + forward_step(side);
            if (on_board(x, fy)) t.soldier[si][sq].add(sq_of(x, fy), -1);
            if (has_crossed(side, y)) {
                if (on_board(x - 1, y)) t.soldier[si][sq].add(sq_of(x - 1, y), -1);
                if (on_board(x + 1, y)) t.soldier[si][sq].add(sq_of(x + 1, y), -1);
            }
        }
        for (int j = 0; j < 8; ++j) {
            const int hx = x + HORSE_DX[j], hy = y + HORSE_DY[j];
            if (on_board(hx, hy))
                t.horse[sq].add(sq_of(hx, hy), sq_of(x + HORSE_LEG_DX[j], y + HORSE_LEG_DY[j]));
        }
        for (int d = 0; d < 4; ++d) {
            int rx = x + ORTHO_DX[d], ry = y + ORTHO_DY[d];
            auto& r = t.ray[sq][d];
            while (on_board(rx, ry)) {
                r.sq[r.count++] = static_cast<std::int8_t>(sq_of(rx, ry));
                rx += ORTHO_DX[d];
                ry += ORTHO_DY[d];
            }
        }
        for (int o = 0; o < POINTS; ++o) {
            const int ox = x_of(o), oy = y_of(o);
            const int adx = ox > x ? ox - x : x - ox;
            const int ady = oy > y ? oy - y : y - oy;
            std::int8_t line = NOT_SENSITIVE;
            if (o == sq)
                line = NOT_SENSITIVE;
            else if (oy == y)
                line = ox > x ? 0 : 1;
            else if (ox == x)
                line = oy > y ? 2 : 3;
            else if (adx == 1 && ady == 1)
                line = DIAGONAL_NEIGHBOUR;
            t.line_of[sq][o] = line;
        }
    }
    // The attacker tables are the step tables read backwards, so both follow one geometry.
    for (int from = 0; from < POINTS; ++from) {
        const Steps& h = t.horse[from];
        for (int i = 0; i < h.count; ++i) t.horse_attackers[h.to[i]].add(from, h.block[i]);
        for (int si = 0; si < 2; ++si) {
            const Steps& s = t.soldier[si][from];
            for (int i = 0; i < s.count; ++i) t.soldier_attackers[si][s.to[i]].add(from, -1);
            const Steps& k = t.king[si][from];
            for (int i = 0; i < k.count; ++i) t.other_attackers[si][k.to[i]].add(from, 1, -1);
            const Steps& a = t.advisor[si][from];
            for (int i = 0; i < a.count; ++i) t.other_attackers[si][a.to[i]].add(from, 2, -1);
            const Steps& e = t.elephant[si][from];
            for (int i = 0; i < e.count; ++i)
                t.other_attackers[si][e.to[i]].add(from, 3, e.block[i]);
        }
    }
    return t;
}

inline constexpr Tables TABLES = build_tables();

}  // namespace xq::geometry
