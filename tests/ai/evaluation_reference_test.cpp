// BookAI's evaluation against a plain restatement of its arithmetic: every term a scan of
// the 90 points in board order, each piece's share computed where it is used, checks and
// facing kings asked of the board. The evaluation gathers all terms in one pass with
// precomputed shares and integer sums; over random positions (lopsided material, extra or
// missing kings, kings in check) both must give the same doubles, bit for bit, so the
// search's trees and scores do not depend on how the evaluation is computed.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <vector>

#include "ai/book_ai.h"

namespace xq {
namespace {

using B = BoardState;
constexpr int RED = B::RED;

// A value inside the range comes back unchanged, bit for bit, which the exact comparisons below
// rely on.
double clampd(double v, double lo, double hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
// The position tables are written from Red's point of view, so Black's rows are mirrored: a Black
// piece on row 2 reads table row 7. Columns are not mirrored.
int table_row(int ps, int y) {
    return ps == RED ? y : 9 - y;
}
// Rows travelled from the piece's own back rank, 0 to 9. Red moves towards row 0, so a Red soldier
// on row 6 and a Black one on row 3 both count 3.
int progress_of(int ps, int y) {
    return ps == RED ? 9 - y : y;
}
// Equivalent to progress_of() >= 5, since the river lies between rows 4 and 5.
bool across_river(int ps, int y) {
    return ps == RED ? y <= 4 : y >= 5;
}
int distance(int x1, int y1, int x2, int y2) {
    return std::abs(x1 - x2) + std::abs(y1 - y2);
}

// One set of weights used twice: plain_evaluate() reads it directly and load() hands the same
// numbers to BookAI. The two sides of the comparison are only comparable while both hold the same
// set.
struct Weights {
    EvaluationProfile profile;
    std::array<double, OUTCOME_FEATURE_COUNT> outcome{};
    std::array<double, TEACHER_PST_COUNT> pst{};
    std::array<double, TEACHER_STRATEGY_COUNT> strategy{};
};

// Builds the features as seen by `side`: 16 base values scaled by rough maxima and clamped, then
// 16 copies weighted by how full the board is. A positive value favours `side`.
std::array<double, OUTCOME_FEATURE_COUNT> plain_outcome(const B& b, int side) {
    // The first index is 0 for `side` and 1 for the opponent; the second is the piece type, with
    // slot 0 unused because empty points are skipped.
    int count[2][8] = {};
    double material = 0, positional = 0, advanced = 0, central = 0;
    int pieces = 0, progress[2] = {0, 0}, pressure[2] = {0, 0};
    // Either king may be absent on the test boards, so each use of these points has to ask valid()
    // first.
    const Point mk = b.find_king(side), tk = b.find_king(-side);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 9; ++x) {
            const int code = b.board[y][x];
            if (code == 0) continue;
            const int type = B::type_of(code), ps = B::side_of(code);
            const int who = ps == side ? 0 : 1;
            const double sign = who == 0 ? 1.0 : -1.0;
            ++pieces;
            ++count[who][type];
            // Kings are left out of material only; they still count in the positional, advanced
            // and central sums.
            if (type != B::KING) material += sign * B::PIECE_VALUE[type];
            positional += sign * book_table_value(type, table_row(ps, y), x);
            if (across_river(ps, y)) advanced += sign;
            // Columns 2 to 6 and rows 3 to 6 are symmetric about the river, so no mirroring by
            // side is needed.
            if (x >= 2 && x <= 6 && y >= 3 && y <= 6) central += sign;
            if (type == B::SOLDIER) progress[who] += progress_of(ps, y);
            const Point enemy = who == 0 ? tk : mk;
            // Pressure counts pieces within three steps of the opposing king. A missing king gives
            // none, and on boards with several kings only the one find_king() returned matters.
            if (type != B::KING && enemy.valid() && distance(x, y, enemy.x, enemy.y) <= 3)
                ++pressure[who];
        }
    const int gm = count[0][B::ADVISOR] + count[0][B::ELEPHANT];
    const int gt = count[1][B::ADVISOR] + count[1][B::ELEPHANT];
    double check_balance = 0.0;
    // Two separate tests rather than an else: when both kings are in check the terms cancel to 0.
    if (b.is_in_check(-side)) check_balance += 1.0;
    if (b.is_in_check(side)) check_balance -= 1.0;
    double king_activity = 0.0;
    if (mk.valid() && tk.valid()) {
        // Distance from the board's centre, (4, 4.5). A king at home on (4,9) is 4.5 away; if
        // `side`'s king has stepped to (4,7) while the other is at home, the feature is (4.5 -
        // 2.5) / 5 = 0.4.
        auto kd = [](Point k) { return std::abs(k.x - 4) + std::fabs(k.y - 4.5); };
        king_activity = (kd(tk) - kd(mk)) / 5.0;
    }
    const int R = B::CHARIOT, C = B::CANNON, H = B::HORSE, S = B::SOLDIER;
    std::array<double, OUTCOME_FEATURE_COUNT> f{};
    // Divisors are the size of a full set, so normal play stays within 1. Random boards can exceed
    // that, for instance five chariots to none gives 2.5, which the clamp cuts to 2.
    f[0] = (count[0][R] - count[1][R]) / 2.0;
    f[1] = (count[0][C] - count[1][C]) / 2.0;
    f[2] = (count[0][H] - count[1][H]) / 2.0;
    f[3] = (count[0][S] - count[1][S]) / 5.0;
    f[4] = (gm - gt) / 4.0;
    f[5] = material / 2000.0;
    f[6] = positional / 500.0;
    f[7] = advanced / 6.0;
    f[8] = (progress[0] - progress[1]) / 30.0;
    f[9] = central / 6.0;
    // Products reward holding both kinds together: two chariots and two cannons against one
    // chariot and two cannons gives (4 - 2) / 4 = 0.5.
    f[10] = (count[0][R] * count[0][C] - count[1][R] * count[1][C]) / 4.0;
    f[11] = (count[0][H] * count[0][C] - count[1][H] * count[1][C]) / 4.0;
    f[12] = (gm * gm - gt * gt) / 16.0;
    f[13] = check_balance;
    f[14] = king_activity;
    f[15] = (pressure[0] - pressure[1]) / 4.0;
    // This clamp must come before the copies below, which are built from the clamped values and
    // then clamped again.
    for (int i = 0; i < 16; ++i) f[i] = clampd(f[i], -2.0, 2.0);
    // Kings are counted here, so a full board of 32 pieces is cut back to 1. plain_pst() leaves
    // kings out of its own count; the two phases are not interchangeable.
    const double opening = clampd(pieces / 30.0, 0.0, 1.0);
    for (int i = 0; i < 8; ++i) {
        // The first eight features gain weight as the board empties and the last eight lose it.
        // With 15 pieces both factors are 0.85; on a full board they are 0.35 and 1.35.
        f[16 + i] = clampd(f[i] * (0.35 + (1.0 - opening)), -2.0, 2.0);
        f[24 + i] = clampd(f[8 + i] * (0.35 + opening), -2.0, 2.0);
    }
    return f;
}

// Needs two passes, because the blend between opening and ending weights depends on the piece
// count of the whole board. Kings do not count towards the phase but do add their own table
// entries.
double plain_pst(const B& b, int side, const std::array<double, TEACHER_PST_COUNT>& w) {
    int count = 0;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 9; ++x)
            if (b.board[y][x] != 0 && B::type_of(b.board[y][x]) != B::KING) ++count;
    const double opening = clampd(count / 30.0, 0.0, 1.0);
    const double ending = 1.0 - opening;
    double score = 0.0;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 9; ++x) {
            const int code = b.board[y][x];
            if (code == 0) continue;
            const int ps = B::side_of(code);
            // Each type owns 90 entries, rows first, and the ending tables start 630 after the
            // opening ones. A Black chariot (type 5) on (0,0) uses row 9: 4 x 90 + 81 + 0 = 441,
            // and 1071 for the ending.
            const int i = (B::type_of(code) - 1) * 90 + table_row(ps, y) * 9 + x;
            // Floating-point sums depend on the order of additions, so regrouping this expression
            // or changing the scan order could alter the last bit and fail the test.
            score += (ps == side ? 1.0 : -1.0) * (w[i] * opening + w[630 + i] * ending);
        }
    return score;
}

// Features 0 to 27 are four groups of seven, one slot per piece type: presence, progress,
// centrality and closeness to the enemy king. Features 28 to 31 are sums across types.
double plain_strategy(const B& b, int side, const std::array<double, TEACHER_STRATEGY_COUNT>& w) {
    // The starting number of each type per side, indexed by type. Dividing by it makes a full set
    // add up to at most 1 in each group.
    static constexpr double LIMIT[8] = {0, 1, 2, 2, 2, 2, 2, 5};
    double f[TEACHER_STRATEGY_COUNT] = {};
    const Point kings[2] = {b.find_king(side), b.find_king(-side)};
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 9; ++x) {
            const int code = b.board[y][x];
            if (code == 0) continue;
            const int type = B::type_of(code), ps = B::side_of(code);
            const int who = ps == side ? 0 : 1;
            const double sign = who == 0 ? 1.0 : -1.0;
            const double limit = LIMIT[type];
            const int slot = type - 1, progress = progress_of(ps, y);
            const Point own = kings[who], enemy = kings[1 - who];
            f[slot] += sign * (1.0 / limit);
            f[7 + slot] += sign * ((progress / 9.0) / limit);
            // Only the column matters: 1 on the middle file, falling to 0 on either edge.
            f[14 + slot] += sign * (((4 - std::abs(x - 4)) / 4.0) / limit);
            if (type != B::KING && enemy.valid()) {
                const double d = distance(x, y, enemy.x, enemy.y);
                // Closeness fades to 0 at twelve steps, and the maximum stops farther pieces from
                // counting negatively. A chariot three steps away adds 0.75 / 2 = 0.375.
                f[21 + slot] += sign * (std::max(0.0, 1.0 - d / 12.0) / limit);
            }
            if (type == B::SOLDIER && progress >= 5) f[28] += sign * (1.0 / 5.0);
            // Progress 4 is the last row before the river, so attackers already count here on
            // their own bank, one row earlier than the soldiers in feature 28.
            if ((type == B::HORSE || type == B::CHARIOT || type == B::CANNON ||
                 type == B::SOLDIER) &&
                progress >= 4)
                f[29] += sign * (1.0 / 6.0);
            if (type != B::KING && own.valid() && distance(x, y, own.x, own.y) <= 2)
                f[30] += sign * (1.0 / 5.0);
            // Sharing a row or column is enough; pieces standing in between are not looked at.
            if ((type == B::CHARIOT || type == B::CANNON) && enemy.valid() &&
                (x == enemy.x || y == enemy.y))
                f[31] += sign * (1.0 / 4.0);
        }
    double score = 0.0;
    // Each feature is clamped before its weight is applied, so one lopsided term cannot exceed
    // twice its weight.
    for (int i = 0; i < TEACHER_STRATEGY_COUNT; ++i) score += w[i] * clampd(f[i], -2.0, 2.0);
    return score;
}

// Adds the profile-weighted score first, then the endgame terms, then three learned terms, each
// clamped separately. The order of additions is part of what is compared.
double plain_evaluate(B& b, int side, double style, bool endgame, const Weights& w) {
    const EvaluationProfile& p = w.profile;
    const double type_scale[8] = {0.0,
                                  1.0,
                                  p.guard_piece_scale,
                                  p.guard_piece_scale,
                                  p.horse_scale,
                                  p.chariot_scale,
                                  p.cannon_scale,
                                  p.soldier_scale};
    double score = 0.0;
    int guards[2] = {0, 0}, across[2] = {0, 0}, pawns[2] = {0, 0};
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 9; ++x) {
            const int code = b.board[y][x];
            if (code == 0) continue;
            const int type = B::type_of(code), ps = B::side_of(code);
            const int who = ps == side ? 0 : 1;
            const double sign = who == 0 ? 1.0 : -1.0;
            // Unlike the material feature in plain_outcome(), this sum includes the king's value,
            // so a board with a missing or extra king shifts strongly.
            const double material = B::PIECE_VALUE[type] * p.material_scale * type_scale[type];
            score +=
                sign * (material + book_table_value(type, table_row(ps, y), x) * p.position_scale);
            if (type == B::ADVISOR || type == B::ELEPHANT) ++guards[who];
            if (across_river(ps, y)) ++across[who];
            if (type == B::SOLDIER) pawns[who] += progress_of(ps, y);
        }
    // A higher style cares less about guards and facing kings and more about crossing the river:
    // style 1 gives factors 0.6 and 2, style -1 gives 1.4 and 0.
    const double g = 1.0 - 0.4 * style;
    score += (guards[0] - guards[1]) * p.guard_weight * g;
    if (b.facing_kings(side)) score -= p.facing_penalty * g;
    score += (across[0] - across[1]) * p.aggression_weight * (1.0 + style);
    if (endgame) {
        // The sizes are unsigned; without the casts to int, a side with fewer moves would make the
        // difference wrap round instead of going negative.
        const int mine = static_cast<int>(b.generate_pseudo_moves(side).size());
        const int theirs = static_cast<int>(b.generate_pseudo_moves(-side).size());
        score += (across[0] - across[1]) * p.endgame_aggression;
        score += (mine - theirs) * p.endgame_mobility;
        score += (pawns[0] - pawns[1]) * p.pawn_progress;
        if (b.is_in_check(-side)) score += p.check_pressure;
        if (b.is_in_check(side)) score -= p.check_pressure;
    }
    const auto f = plain_outcome(b, side);
    double learned = 0.0;
    for (int i = 0; i < OUTCOME_FEATURE_COUNT; ++i) learned += w.outcome[i] * f[i];
    // The clamp applies to the scaled sum, not to the weights, so a large learned term can move
    // the score by at most 2400 either way.
    score += clampd(learned * OUTCOME_SCORE_SCALE, -2400.0, 2400.0);
    score += clampd(plain_pst(b, side, w.pst) * TEACHER_PST_SCORE_SCALE, -3000.0, 3000.0);
    score +=
        clampd(plain_strategy(b, side, w.strategy) * TEACHER_STRATEGY_SCORE_SCALE, -2400.0, 2400.0);
    return score;
}

// Profile fields not drawn here keep their defaults, and load() does not send them either, so the
// comparison counts on a fresh BookAI having those same defaults.
Weights random_weights(std::mt19937& rng, double spread) {
    std::uniform_real_distribution<double> unit(-1.0, 1.0), scale(0.8, 1.2);
    Weights w;
    w.profile.material_scale = scale(rng);
    w.profile.chariot_scale = scale(rng);
    w.profile.cannon_scale = scale(rng);
    w.profile.horse_scale = scale(rng);
    w.profile.soldier_scale = scale(rng);
    w.profile.guard_piece_scale = scale(rng);
    w.profile.position_scale = scale(rng);
    w.profile.guard_weight = 8.0 * scale(rng);
    w.profile.aggression_weight = 12.0 * scale(rng);
    // Large weights all of one sign add up, so the lopsided positions leave the clamps.
    auto draw = [&] {
        // At spread 1.9 each draw lies between 0.95 and 1.9 and is positive; at 0.3 it lies
        // between -0.3 and 0.3, so the terms largely offset each other.
        return spread > 1.0 ? spread * (0.5 + 0.5 * std::fabs(unit(rng))) : spread * unit(rng);
    };
    for (auto& v : w.outcome) v = draw();
    for (auto& v : w.pst) v = 0.05 * draw();
    for (auto& v : w.strategy) v = draw();
    return w;
}

// Profile values are passed by name. A field newly randomised in random_weights() must be added
// here too, or BookAI and the plain scan would work with different numbers.
void load(BookAI& ai, const Weights& w) {
    const EvaluationProfile& p = w.profile;
    ai.set_evaluation_profile({{"material_scale", p.material_scale},
                               {"chariot_scale", p.chariot_scale},
                               {"cannon_scale", p.cannon_scale},
                               {"horse_scale", p.horse_scale},
                               {"soldier_scale", p.soldier_scale},
                               {"guard_piece_scale", p.guard_piece_scale},
                               {"position_scale", p.position_scale},
                               {"guard_weight", p.guard_weight},
                               {"aggression_weight", p.aggression_weight}});
    ai.set_outcome_weights(std::vector<double>(w.outcome.begin(), w.outcome.end()));
    ai.set_teacher_pst_weights(std::vector<double>(w.pst.begin(), w.pst.end()));
    ai.set_teacher_strategy_weights(std::vector<double>(w.strategy.begin(), w.strategy.end()));
}

// Games of random pseudo-legal moves: kings walk into check, get captured, face each other.
std::vector<B> played_positions(std::mt19937& rng, int games) {
    std::vector<B> out;
    for (int game = 0; game < games; ++game) {
        B b;
        int side = RED;
        const int plies = 20 + static_cast<int>(rng() % 160);
        for (int ply = 0; ply < plies; ++ply) {
            const std::vector<Move> moves = b.generate_pseudo_moves(side);
            if (moves.empty()) break;
            const Move m = moves[rng() % moves.size()];
            b.make_move(m.from(), m.to());
            side = -side;
            // Sampled after the move, at plies 0, 5, 10 and so on, so the shortest game of 20
            // plies yields four boards. Both sides are evaluated later, so whose turn it is need
            // not be kept.
            if (ply % 5 == 0) out.push_back(b);
        }
    }
    return out;
}

// Boards filled at random: any piece on any point, any number of kings (0 to 3 a side).
std::vector<B> scattered_positions(std::mt19937& rng, int count) {
    std::vector<B> out;
    for (int i = 0; i < count; ++i) {
        B b;
        // A new board starts with the opening position, which has to be cleared before scattering.
        for (auto& row : b.board) row.fill(0);
        const int pieces = static_cast<int>(rng() % 40);
        for (int k = 0; k < pieces; ++k) {
            const int code = static_cast<int>(rng() % 7 + 1) * (rng() % 2 ? 1 : -1);
            // Points may repeat, and a later piece then replaces the earlier one, so the board can
            // hold fewer than `pieces`.
            b.board[rng() % 10][rng() % 9] = code;
        }
        out.push_back(b);
    }
    return out;
}

// Compares the separate terms before the total, so a mismatch stops at the term that caused it.
// The fixed seed repeats the same run.
TEST(EvaluationReference, EveryTermEqualsThePlainScanBitForBit) {
    std::mt19937 rng(7031);
    std::vector<B> positions = played_positions(rng, 60);
    const std::vector<B> scattered = scattered_positions(rng, 300);
    positions.insert(positions.end(), scattered.begin(), scattered.end());
    int in_check = 0, kingless = 0, clamped = 0;
    // Small weights keep the learned terms inside their clamps, large ones push them out
    // (within the loaders' own limits on a weight: 3 for outcome weights, 2 for the rest).
    for (double spread : {0.3, 1.9}) {
        const Weights w = random_weights(rng, spread);
        BookAI ai(nullptr);
        load(ai, w);
        for (B& b : positions) {
            for (int side : {RED, -RED}) {
                const auto f = ai.outcome_features(b, side);
                ASSERT_EQ(f, plain_outcome(b, side)) << b.to_fen(side);
                ASSERT_EQ(ai.teacher_pst_score(b, side), plain_pst(b, side, w.pst));
                ASSERT_EQ(ai.teacher_strategy_score(b, side), plain_strategy(b, side, w.strategy))
                    << b.to_fen(side);
                for (bool endgame : {false, true}) {
                    ai.set_endgame_mode(endgame);
                    // One of -1, -0.5, 0, 0.5 and 1, drawn anew for each evaluation.
                    const double style = (static_cast<int>(rng() % 5) - 2) * 0.5;
                    ASSERT_EQ(ai.evaluate(b, side, style),
                              plain_evaluate(b, side, style, endgame, w))
                        << b.to_fen(side) << " endgame " << endgame << " style " << style;
                }
                // A side without a king is kept out of this count, so it measures real checks
                // only.
                in_check += b.is_in_check(side) && b.find_king(side).valid();
                kingless += !b.find_king(side).valid();
                double learned = 0.0;
                for (int i = 0; i < OUTCOME_FEATURE_COUNT; ++i) learned += w.outcome[i] * f[i];
                // Repeats the learned sum to see whether the clamp really cuts in; with small
                // weights alone this edge could go untested.
                clamped += std::fabs(learned * OUTCOME_SCORE_SCALE) > 2400.0;
            }
        }
    }
    // The positions reach the edges the shortcuts must get right.
    EXPECT_GT(in_check, 50);
    // Boards and sides are the same for both spreads, so each case is counted twice: passing 50
    // takes at least 26 different board and side pairs.
    EXPECT_GT(kingless, 50);
    EXPECT_GT(clamped, 50);
}

}  // namespace
}  // namespace xq
