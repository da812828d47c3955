// BoardState basics: the starting set-up, point access, make/undo, the search key, the
// static evaluation and the whole-game questions (game over, who is in check).
#include "rules/board_state.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "rules/board_cells.h"

namespace xq {

namespace {

// Position tables for Soldier and Horse, read at row y for Red and 9 - y for Black.
constexpr int SOLDIER_TABLE[10][9] = {
    {0, 0, 0, 0, 0, 0, 0, 0, 0},      {0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0},      {0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0},      {0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 10, 20, 10, 0, 0, 0},   {0, 0, 0, 20, 30, 20, 0, 0, 0},
    {0, 0, 20, 50, 60, 50, 20, 0, 0}, {0, 0, 0, 80, 100, 80, 0, 0, 0},
};
// Bonuses in the same units as PIECE_VALUE. evaluate scales each entry by 1 + style before adding
// it, so with style 0.5 an entry of 30 adds 45.
constexpr int HORSE_TABLE[10][9] = {
    {0, 0, 0, 0, 0, 0, 0, 0, 0},        {0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0},        {0, 0, 10, 0, 0, 0, 10, 0, 0},
    {0, 0, 10, 20, 20, 20, 10, 0, 0},   {0, 20, 20, 30, 40, 30, 20, 20, 0},
    {0, 10, 30, 40, 50, 40, 30, 10, 0}, {0, 10, 20, 40, 60, 40, 20, 10, 0},
    {0, 0, 10, 20, 30, 20, 10, 0, 0},   {0, 0, 0, 10, 10, 10, 0, 0, 0},
};

// Truncation toward zero that stays defined for any double.
int truncate_to_int(double v) {
    // Every ordered comparison with NaN is false, so NaN would slip past both limits below and
    // reach a cast whose result is undefined.
    if (!(v == v)) return 0;  // NaN
    // Converting an out-of-range double to int is undefined, so both ends are clamped first. A
    // double holds both int limits exactly, so the comparisons lose nothing.
    if (v >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (v <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(std::trunc(v));
}

}  // namespace

BoardState::BoardState() {
    reset();
}

void BoardState::reset() {
    for (auto& row : board) row.fill(EMPTY);
    // The back rank is symmetric, so one array serves both sides and Black's row is just its
    // negation.
    constexpr int BACK[9] = {CHARIOT, HORSE,    ELEPHANT, ADVISOR, KING,
                             ADVISOR, ELEPHANT, HORSE,    CHARIOT};
    for (int x = 0; x < COLS; ++x) {
        board[0][x] = -BACK[x];
        board[9][x] = BACK[x];
    }
    board[2][1] = board[2][7] = -CANNON;
    board[7][1] = board[7][7] = CANNON;
    for (int x = 0; x < COLS; x += 2) {
        board[3][x] = -SOLDIER;
        board[6][x] = SOLDIER;
    }
}

int BoardState::get_piece(Point p) const {
    return is_inside(p) ? board[p.y][p.x] : EMPTY;
}

// A point off the board is silently ignored. The code itself is stored unchecked, which is why
// evaluate has to filter unknown types.
void BoardState::set_piece(Point p, int code) {
    if (is_inside(p)) board[p.y][p.x] = code;
}

// With several kings of one side the first in scan order wins. Other side values are refused up
// front: side 0 would make the search code 0 and match the first empty point.
Point BoardState::find_king(int side) const {
    if (side != RED && side != BLACK) return {-1, -1};
    const int sq = detail::find_first(detail::cells(*this), side * KING);
    if (sq < 0) return {-1, -1};
    // Undoes sq = y * 9 + x: cell 85 gives x = 4, y = 9, Red's king at the start.
    return {sq % COLS, sq / COLS};
}

bool BoardState::is_king(Point p) const {
    return type_of(get_piece(p)) == KING;
}

// Recomputed from the whole grid on each call. Multiplying before mixing in a cell makes the key
// depend on where a piece stands, not only on which pieces exist; the unsigned arithmetic wraps by
// definition.
std::int64_t BoardState::search_hash(int side_to_move) const {
    std::uint64_t key = 1469598103934665603ULL;
    const int* c = detail::cells(*this);
    for (int sq = 0; sq < ROWS * COLS; ++sq) {
        key *= 1099511628211ULL;
        // The offset maps the codes -7..7 to 1..15, so an empty point also contributes a non-zero
        // value.
        key ^= static_cast<std::uint64_t>(static_cast<std::int64_t>(c[sq]) + 8);
    }
    // Red mixes in 3 and Black 1, so the same grid gets different keys for the two sides to move.
    key ^= static_cast<std::uint64_t>(static_cast<std::int64_t>(side_to_move) + 2);
    // Clearing the top bit keeps the signed result non-negative.
    key &= 0x7FFFFFFFFFFFFFFFULL;
    return static_cast<std::int64_t>(key);
}

// Material and table bonuses are summed as Red minus Black, while aggression, defence and
// undeveloped count only the pieces of `side`. The result is seen from `side`: higher is better
// for it.
int BoardState::evaluate(int side, double style, bool advanced) const {
    const double weight = 1.0 + style;
    const Point king = find_king(side);
    int score = 0;
    int aggression = 0;
    int defence = 0;
    int undeveloped = 0;
    for (int y = 0; y < ROWS; ++y) {
        for (int x = 0; x < COLS; ++x) {
            const int code = board[y][x];
            const int type = type_of(code);
            // A type above SOLDIER would index past the end of PIECE_VALUE.
            if (code == EMPTY || type > SOLDIER) continue;
            const int piece_side = side_of(code);
            const int table_row = piece_side == RED ? y : 9 - y;
            int total = PIECE_VALUE[type];
            if (type == SOLDIER) total += truncate_to_int(SOLDIER_TABLE[table_row][x] * weight);
            if (type == HORSE) total += truncate_to_int(HORSE_TABLE[table_row][x] * weight);
            score += piece_side == RED ? total : -total;
            if (piece_side != side) continue;
            if (piece_side == RED ? y <= 4 : y >= 5) ++aggression;
            // A 5 x 5 window around the king, cut off by the board edge. The king counts itself,
            // so at the start defence is 5: king, two advisors and two elephants.
            if (king.valid() && std::abs(x - king.x) <= 2 && std::abs(y - king.y) <= 2) ++defence;
            // Counts chariots, horses, elephants and cannons on the home row. At the start that is
            // 6 pieces, worth -90 in the advanced terms.
            if (advanced && y == (piece_side == RED ? 9 : 0) && type != ADVISOR && type != KING &&
                type != SOLDIER)
                ++undeveloped;
        }
    }
    if (side == BLACK) score = -score;
    // Wide arithmetic so that an extreme style cannot overflow; the result is clamped.
    long long total = score;
    // A positive style rewards crossed pieces and penalises those near the king: 0.5 gives +100
    // for each of the first and -75 for each of the second.
    total += static_cast<long long>(truncate_to_int(style * 200)) * aggression +
             static_cast<long long>(truncate_to_int(-style * 150)) * defence;
    if (advanced) total += -15LL * undeveloped + 30LL * aggression;
    if (total > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (total < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(total);
}

// Looks at both sides whoever is to move, so one side without moves is enough. The list can be
// reused because generate_moves clears it first.
bool BoardState::is_game_over() {
    MoveList list;
    generate_moves(RED, list);
    if (list.empty()) return true;
    generate_moves(BLACK, list);
    return list.empty();
}

// Red is tested first, so Red is reported if both sides are in check.
int BoardState::who_in_check() const {
    if (is_in_check(RED)) return RED;
    if (is_in_check(BLACK)) return BLACK;
    return 0;
}

std::string BoardState::side_name(int side) {
    return side == RED ? "红方" : "黑方";
}

}  // namespace xq
