/*
 * Turns a board and a viewing side into the numbers that the fitted weights multiply, and into the
 * network's input indices. position_features scans the board twice: the first pass sums material
 * and counts pieces, and the second needs that count to share each piece between the opening and
 * ending tables. It then adds the outcome features from BookAI and the result of
 * strategy_features. In the signed features the viewing side's pieces add and the opponent's
 * subtract.
 */
#include "tools/train/features.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "ai/book_ai.h"

namespace xq::train {

namespace {

constexpr int RED = BoardState::RED;

// Flips Black's rows so that one table serves both sides: a Black piece on row 2 reads row 7.
// Columns are not mirrored here, unlike in canonical_square.
int table_row(int piece_side, int y) {
    return piece_side == RED ? y : 9 - y;
}
// Rows advanced from the side's own edge, 0 to 9: Red on row 6 and Black on row 3 both give 3.
int progress_of(int piece_side, int y) {
    return piece_side == RED ? 9 - y : y;
}
bool across_river(int piece_side, int y) {
    return piece_side == RED ? y <= 4 : y >= 5;
}
int distance(int x1, int y1, int x2, int y2) {
    return std::abs(x1 - x2) + std::abs(y1 - y2);
}

}  // namespace

// Black's view turns the board half round, columns included: x 8, y 0 for Black and x 0, y 9 for
// Red are both square 81.
int canonical_square(int side, int x, int y) {
    return side == RED ? y * 9 + x : (9 - y) * 9 + (8 - x);
}

std::vector<int> piece_feature_indices(const BoardState& position, int side) {
    std::vector<int> out;
    for (int y = 0; y < BoardState::ROWS; ++y)
        for (int x = 0; x < BoardState::COLS; ++x) {
            const int code = position.board[y][x];
            if (code == 0) continue;
            // The viewing side's types fill channels 0 to 6 and the opponent's 7 to 13, with 90
            // squares each, so the highest index is 13 x 90 + 89 = 1259.
            const int channel = BoardState::side_of(code) == side ? 0 : 7;
            out.push_back((channel + BoardState::type_of(code) - 1) * 90 +
                          canonical_square(side, x, y));
        }
    return out;
}

std::array<double, TEACHER_STRATEGY_COUNT> strategy_features(const BoardState& position, int side) {
    // Divisors by piece type: with a limit of 2, each of a pair adds 0.5 and the full pair 1.
    // Entry 0 is never read, since empty squares are skipped.
    static constexpr double LIMIT[8] = {0, 1, 2, 2, 2, 2, 2, 5};
    std::array<double, TEACHER_STRATEGY_COUNT> f{};
    // Indexed like who: 0 is the viewing side, 1 the opponent. Terms that need a king are left out
    // when its point is not valid.
    const Point kings[2] = {position.find_king(side), position.find_king(-side)};
    for (int y = 0; y < BoardState::ROWS; ++y) {
        for (int x = 0; x < BoardState::COLS; ++x) {
            const int code = position.board[y][x];
            if (code == 0) continue;
            const int type = BoardState::type_of(code);
            const int ps = BoardState::side_of(code);
            const int who = ps == side ? 0 : 1;
            const double sign = who == 0 ? 1.0 : -1.0;
            const double limit = LIMIT[type];
            const int slot = type - 1;
            const int progress = progress_of(ps, y);
            const Point own_king = kings[who];
            const Point enemy_king = kings[1 - who];
            // Four blocks of seven slots, one per type, hold presence, advance, closeness to the
            // centre file and closeness to the enemy king; slots 28 to 31 are totals across types.
            f[slot] += sign / limit;
            f[7 + slot] += sign * (progress / 9.0) / limit;
            // The centre column 4 gives 1, column 2 gives 0.5 and the edge columns 0.
            f[14 + slot] += sign * ((4 - std::abs(x - 4)) / 4.0) / limit;
            if (type != BoardState::KING && enemy_king.valid()) {
                const double d = distance(x, y, enemy_king.x, enemy_king.y);
                // Falls evenly to 0 at 12 steps: a distance of 3 gives 0.75.
                f[21 + slot] += sign * std::max(0.0, 1.0 - d / 12.0) / limit;
            }
            if (type == BoardState::SOLDIER && progress >= 5) f[28] += sign / 5.0;
            // Progress 4 is the side's own river bank, so this counts one row earlier than the
            // crossed soldiers above.
            if ((type == BoardState::HORSE || type == BoardState::CHARIOT ||
                 type == BoardState::CANNON || type == BoardState::SOLDIER) &&
                progress >= 4)
                f[29] += sign / 6.0;
            if (type != BoardState::KING && own_king.valid() &&
                distance(x, y, own_king.x, own_king.y) <= 2)
                f[30] += sign / 5.0;
            // Only the shared file or row counts; pieces standing between are not looked at.
            if ((type == BoardState::CHARIOT || type == BoardState::CANNON) && enemy_king.valid() &&
                (x == enemy_king.x || y == enemy_king.y))
                f[31] += sign / 4.0;
        }
    }
    for (double& v : f) v = std::clamp(v, -2.0, 2.0);
    return f;
}

PositionFeatures position_features(const BoardState& position, int side) {
    PositionFeatures out;
    int guards[2] = {0, 0};
    int across[2] = {0, 0};
    int non_kings = 0;
    for (int y = 0; y < BoardState::ROWS; ++y)
        for (int x = 0; x < BoardState::COLS; ++x) {
            const int code = position.board[y][x];
            if (code == 0) continue;
            const int type = BoardState::type_of(code);
            const int ps = BoardState::side_of(code);
            const int who = ps == side ? 0 : 1;
            const double sign = who == 0 ? 1.0 : -1.0;
            const double value = BoardState::PIECE_VALUE[type];
            switch (type) {
                case BoardState::KING:
                    out.constant += sign * value;
                    break;
                case BoardState::CHARIOT:
                    out.base[0] += sign * value;
                    break;
                case BoardState::CANNON:
                    out.base[1] += sign * value;
                    break;
                case BoardState::HORSE:
                    out.base[2] += sign * value;
                    break;
                case BoardState::SOLDIER:
                    out.base[3] += sign * value;
                    break;
                // Only advisors and elephants are left here, so they share one scale.
                default:
                    out.base[4] += sign * value;
                    break;
            }
            out.base[5] += sign * book_table_value(type, table_row(ps, y), x);
            if (type == BoardState::ADVISOR || type == BoardState::ELEPHANT) ++guards[who];
            if (across_river(ps, y)) ++across[who];
            if (type != BoardState::KING) ++non_kings;
        }
    out.base[6] = guards[0] - guards[1];
    // The feature is -1 or 0, so a positive weight acts as a penalty: the default 80 takes 80 off.
    out.base[7] = position.facing_kings(side) ? -1.0 : 0.0;
    out.base[8] = across[0] - across[1];

    // The teacher table: opening and ending shares of each piece's two weights.
    const double opening = std::clamp(non_kings / 30.0, 0.0, 1.0);
    // With 15 pieces besides the kings, both shares are 0.5.
    const double ending = 1.0 - opening;
    for (int y = 0; y < BoardState::ROWS; ++y)
        for (int x = 0; x < BoardState::COLS; ++x) {
            const int code = position.board[y][x];
            if (code == 0) continue;
            const int ps = BoardState::side_of(code);
            // Both sides use the same weight with opposite signs, so pieces facing each other on
            // mirrored rows of one column cancel out.
            const int index = (BoardState::type_of(code) - 1) * 90 + table_row(ps, y) * 9 + x;
            const double sign = ps == side ? 1.0 : -1.0;
            // Zero shares are not stored. The ending table follows the opening one's 7 x 90 = 630
            // entries.
            if (opening != 0) out.pst.emplace_back(index, sign * opening);
            if (ending != 0) out.pst.emplace_back(630 + index, sign * ending);
        }

    // Asking BookAI itself keeps these features equal to the ones its evaluation computes.
    BookAI probe(MonotonicClock{}, "/nonexistent");
    out.outcome = probe.outcome_features(position, side);
    out.strategy = strategy_features(position, side);
    return out;
}

}  // namespace xq::train
