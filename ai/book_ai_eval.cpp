// BookAI's static evaluation: material, piece tables and the hand-set profile terms, plus
// the trained terms (outcome features, teacher tables, teacher strategy features) and the
// two small networks' hidden layers, value and move priors.
//
// Sections: piece tables, helpers, _evaluate, outcome features, teacher terms, networks.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "ai/book_ai.h"
#include "ai/piece_scan.h"

namespace xq {

namespace {

using Table = std::array<std::array<int, 9>, 10>;

// ---- piece tables (row 0 is the enemy's back rank for the piece's side) ---------------

constexpr Table SOLDIER_TABLE = {{
    {0, 0, 0, 90, 110, 90, 0, 0, 0},
    {0, 0, 30, 70, 90, 70, 30, 0, 0},
    {0, 10, 30, 60, 70, 60, 30, 10, 0},
    {0, 10, 30, 50, 60, 50, 30, 10, 0},
    {0, 0, 20, 40, 50, 40, 20, 0, 0},
    {0, 0, 10, 20, 30, 20, 10, 0, 0},
    {0, 0, 5, 10, 15, 10, 5, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0},
}};

constexpr Table HORSE_TABLE = {{
    {0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 10, 20, 30, 30, 30, 20, 10, 0},
    {0, 20, 30, 50, 60, 50, 30, 20, 0},
    {10, 30, 40, 50, 60, 50, 40, 30, 10},
    {10, 30, 40, 50, 60, 50, 40, 30, 10},
    {10, 20, 30, 40, 50, 40, 30, 20, 10},
    {0, 20, 30, 40, 40, 40, 30, 20, 0},
    {0, 10, 20, 30, 30, 30, 20, 10, 0},
    {0, 0, 10, 20, 20, 20, 10, 0, 0},
    {0, 0, 10, 10, 10, 10, 10, 0, 0},
}};

constexpr Table CANNON_TABLE = {{
    {0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 10, 20, 30, 20, 10, 0, 0},
    {0, 10, 20, 30, 40, 30, 20, 10, 0},
    {0, 10, 20, 30, 30, 30, 20, 10, 0},
    {0, 0, 10, 20, 20, 20, 10, 0, 0},
    {0, 0, 5, 10, 10, 10, 5, 0, 0},
    {0, 0, 0, 5, 5, 5, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 5, 0, 0, 0, 0},
    {0, 0, 0, 0, 10, 0, 0, 0, 0},
}};

constexpr Table CHARIOT_TABLE = {{
    {0, 0, 0, 0, 0, 0, 0, 0, 0},
    {10, 10, 20, 30, 30, 30, 20, 10, 10},
    {20, 20, 30, 40, 50, 40, 30, 20, 20},
    {20, 20, 30, 40, 50, 40, 30, 20, 20},
    {10, 10, 20, 30, 30, 30, 20, 10, 10},
    {10, 10, 10, 20, 20, 20, 10, 10, 10},
    {5, 5, 10, 15, 15, 15, 10, 5, 5},
    {0, 0, 0, 5, 5, 5, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0},
}};

constexpr Table KING_TABLE = {{
    {0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 10, 15, 10, 0, 0, 0},
    {0, 0, 0, 20, 25, 20, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 5, 0, 0, 0, 0},
    {0, 0, 0, 5, 0, 5, 0, 0, 0},
}};

// ---- helpers ----------------------------------------------------------------------------

using eval_scan::canonical_square;
using eval_scan::PieceScan;
using eval_scan::scan_pieces;

constexpr int RED = BoardState::RED;

constexpr Table NO_TABLE = {};
// The piece table of each type (Advisors and Elephants have none).
constexpr const Table* TABLE_OF[8] = {&NO_TABLE,    &KING_TABLE,    &NO_TABLE,     &NO_TABLE,
                                      &HORSE_TABLE, &CHARIOT_TABLE, &CANNON_TABLE, &SOLDIER_TABLE};

inline double clampd(double v, double lo, double hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}

// Table row: y for Red, 9 - y for Black (row 0 is then the enemy's back rank).
inline int table_row(int piece_side, int y) {
    return piece_side == RED ? y : 9 - y;
}
// Progress: 0 on the own back rank, 9 on the enemy's.
inline int progress_of(int piece_side, int y) {
    return piece_side == RED ? 9 - y : y;
}
inline bool across_river(int piece_side, int y) {
    return piece_side == RED ? y <= 4 : y >= 5;
}
inline int distance(int x1, int y1, int x2, int y2) {
    return std::abs(x1 - x2) + std::abs(y1 - y2);
}

// ---- term sums --------------------------------------------------------------------------
//
// Each trained term is a sum over the pieces, gathered by one of these with `add` per piece
// in scan order and finished once. The single-term functions (outcome_features and the
// teacher scores) run one of them alone; _evaluate runs every active one in the same pass.
// Each sum sees the same pieces in the same order either way, so both give the same doubles.

// Per-type flags as numbers, so the per-piece sums below add them without branching (the
// pieces of the two sides alternate unpredictably in scan order).
constexpr int IS_GUARD[8] = {0, 0, 1, 1, 0, 0, 0, 0};
constexpr int IS_SOLDIER[8] = {0, 0, 0, 0, 0, 0, 0, 1};
constexpr int NOT_KING[8] = {0, 0, 1, 1, 1, 1, 1, 1};
// A distance index that stands for "no such king": every share read with it is 0.
constexpr int NO_KING_DISTANCE = 18;

inline int distance_to(int x, int y, Point king) {
    return king.valid() ? distance(x, y, king.x, king.y) : NO_KING_DISTANCE;
}

// The integer-valued sums (material, tables, river, centre) are kept as integers: a double
// sum of whole numbers this small is exact in any order, so they equal the doubles.
struct OutcomeSums {
    int count[2][8] = {};  // [mine/theirs][type]
    int material = 0;
    int positional = 0;
    int advanced = 0;
    int central = 0;
    int progress[2] = {0, 0};
    int pressure[2] = {0, 0};
    Point my_king, their_king;

    OutcomeSums(const PieceScan& scan, int side)
        : my_king(scan.king(side)), their_king(scan.king(-side)) {}

    void add(int x, int y, int type, int ps, int who) {
        const int s = who == 0 ? 1 : -1;
        ++count[who][type];
        material += s * BoardState::PIECE_VALUE[type] * NOT_KING[type];
        positional += s * (*TABLE_OF[type])[table_row(ps, y)][x];
        advanced += s * static_cast<int>(across_river(ps, y));
        central += s * static_cast<int>(x >= 2 && x <= 6 && y >= 3 && y <= 6);
        progress[who] += IS_SOLDIER[type] * progress_of(ps, y);
        const Point enemy = who == 0 ? their_king : my_king;
        pressure[who] += NOT_KING[type] * static_cast<int>(distance_to(x, y, enemy) <= 3);
    }

    // The 32 features; `pieces` counts every piece, kings included.
    std::array<double, OUTCOME_FEATURE_COUNT> features(int pieces, bool they_are_in_check,
                                                       bool i_am_in_check) const {
        const int guards_mine = count[0][BoardState::ADVISOR] + count[0][BoardState::ELEPHANT];
        const int guards_theirs = count[1][BoardState::ADVISOR] + count[1][BoardState::ELEPHANT];
        double check_balance = 0.0;
        if (they_are_in_check) check_balance += 1.0;
        if (i_am_in_check) check_balance -= 1.0;
        double king_activity = 0.0;
        if (my_king.valid() && their_king.valid()) {
            auto king_distance = [](Point k) { return std::abs(k.x - 4) + std::fabs(k.y - 4.5); };
            king_activity = (king_distance(their_king) - king_distance(my_king)) / 5.0;
        }
        const int R = BoardState::CHARIOT, C = BoardState::CANNON, H = BoardState::HORSE,
                  S = BoardState::SOLDIER;
        std::array<double, OUTCOME_FEATURE_COUNT> f{};
        f[0] = (count[0][R] - count[1][R]) / 2.0;
        f[1] = (count[0][C] - count[1][C]) / 2.0;
        f[2] = (count[0][H] - count[1][H]) / 2.0;
        f[3] = (count[0][S] - count[1][S]) / 5.0;
        f[4] = (guards_mine - guards_theirs) / 4.0;
        f[5] = static_cast<double>(material) / 2000.0;
        f[6] = static_cast<double>(positional) / 500.0;
        f[7] = static_cast<double>(advanced) / 6.0;
        f[8] = (progress[0] - progress[1]) / 30.0;
        f[9] = static_cast<double>(central) / 6.0;
        f[10] = (count[0][R] * count[0][C] - count[1][R] * count[1][C]) / 4.0;
        f[11] = (count[0][H] * count[0][C] - count[1][H] * count[1][C]) / 4.0;
        f[12] = (guards_mine * guards_mine - guards_theirs * guards_theirs) / 16.0;
        f[13] = check_balance;
        f[14] = king_activity;
        f[15] = (pressure[0] - pressure[1]) / 4.0;
        for (int i = 0; i < 16; ++i) f[i] = clampd(f[i], -2.0, 2.0);
        const double opening = clampd(pieces / 30.0, 0.0, 1.0);
        const double ending = 1.0 - opening;
        for (int i = 0; i < 8; ++i) {
            f[16 + i] = clampd(f[i] * (0.35 + ending), -2.0, 2.0);
            f[24 + i] = clampd(f[8 + i] * (0.35 + opening), -2.0, 2.0);
        }
        return f;
    }
};

// Teacher tables: the phase counts the pieces other than kings.
struct PstSum {
    const double* w;
    double opening, ending;
    double score = 0.0;

    PstSum(const PieceScan& scan, const std::array<double, TEACHER_PST_COUNT>& weights)
        : w(weights.data()),
          opening(clampd((scan.count - scan.kings) / 30.0, 0.0, 1.0)),
          ending(1.0 - opening) {}

    void add(int x, int y, int type, int ps, double sign) {
        const int index = (type - 1) * 90 + table_row(ps, y) * 9 + x;
        score += sign * (w[index] * opening + w[630 + index] * ending);
    }
};

// The per-piece shares of the strategy features, computed once with the very operations
// the features are defined by (so each share is the same double), and 0 where a feature
// does not count the piece. A piece of the other side adds the share times -1, the exact
// negation; a zero share leaves a feature as it was (a sum that starts at +0 never becomes
// -0, and x + 0 is x), so every piece may add to every feature it could count for.
struct StrategyShares {
    double count[8];                            // 1 / limit
    double progress[8][10];                     // (progress / 9) / limit
    double centre[8][9];                        // ((4 - |x - 4|) / 4) / limit
    double near_king[8][NO_KING_DISTANCE + 1];  // max(0, 1 - distance / 12) / limit
    double deep_soldier[8][10];                 // 1 / 5 for a Soldier at progress 5 or more
    double advanced[8][10];                     // 1 / 6 for an attacker at progress 4 or more
    double guarding[8][NO_KING_DISTANCE + 1];   // 1 / 5 within distance 2 of the own king
    double on_king_line[8][2];                  // 1 / 4 for a Chariot or Cannon on its lines
    StrategyShares() {
        static constexpr double LIMIT[8] = {1, 1, 2, 2, 2, 2, 2, 5};
        for (int t = 0; t < 8; ++t) {
            const double limit = LIMIT[t];
            const bool piece = t != 0;
            const bool king = t == BoardState::KING;
            const bool attacker = t == BoardState::HORSE || t == BoardState::CHARIOT ||
                                  t == BoardState::CANNON || t == BoardState::SOLDIER;
            count[t] = piece ? 1.0 / limit : 0.0;
            for (int p = 0; p < 10; ++p) {
                progress[t][p] = piece ? (p / 9.0) / limit : 0.0;
                deep_soldier[t][p] = t == BoardState::SOLDIER && p >= 5 ? 1.0 / 5.0 : 0.0;
                advanced[t][p] = attacker && p >= 4 ? 1.0 / 6.0 : 0.0;
            }
            for (int x = 0; x < 9; ++x)
                centre[t][x] = piece ? ((4 - std::abs(x - 4)) / 4.0) / limit : 0.0;
            for (int d = 0; d <= NO_KING_DISTANCE; ++d) {
                const double dd = d;
                const bool counted = piece && !king && d != NO_KING_DISTANCE;
                near_king[t][d] = counted ? std::max(0.0, 1.0 - dd / 12.0) / limit : 0.0;
                guarding[t][d] = counted && d <= 2 ? 1.0 / 5.0 : 0.0;
            }
            const bool liner = t == BoardState::CHARIOT || t == BoardState::CANNON;
            on_king_line[t][0] = 0.0;
            on_king_line[t][1] = liner ? 1.0 / 4.0 : 0.0;
        }
    }
};

const StrategyShares& strategy_shares() {
    static const StrategyShares shares;
    return shares;
}

struct StrategySums {
    const StrategyShares& shares = strategy_shares();
    double f[TEACHER_STRATEGY_COUNT] = {};
    Point kings[2];  // [0] the side's own, [1] the other side's

    StrategySums(const PieceScan& scan, int side) : kings{scan.king(side), scan.king(-side)} {}

    void add(int x, int y, int type, int ps, int who) {
        const double sign = who == 0 ? 1.0 : -1.0;
        const int slot = type - 1;
        const int progress = progress_of(ps, y);
        const Point own_king = kings[who];
        const Point enemy_king = kings[1 - who];
        const int on_line =
            static_cast<int>(enemy_king.valid() && (x == enemy_king.x || y == enemy_king.y));
        f[slot] += sign * shares.count[type];
        f[7 + slot] += sign * shares.progress[type][progress];
        f[14 + slot] += sign * shares.centre[type][x];
        f[21 + slot] += sign * shares.near_king[type][distance_to(x, y, enemy_king)];
        f[28] += sign * shares.deep_soldier[type][progress];
        f[29] += sign * shares.advanced[type][progress];
        f[30] += sign * shares.guarding[type][distance_to(x, y, own_king)];
        f[31] += sign * shares.on_king_line[type][on_line];
    }

    double score(const std::array<double, TEACHER_STRATEGY_COUNT>& w) const {
        double total = 0.0;
        for (int i = 0; i < TEACHER_STRATEGY_COUNT; ++i) total += w[i] * clampd(f[i], -2.0, 2.0);
        return total;
    }
};

}  // namespace

int book_table_value(int type, int row, int x) {
    if (type < 0 || type > 7) return 0;
    return (*TABLE_OF[type])[row][x];
}

// ---- _evaluate ------------------------------------------------------------------------

namespace {

void hidden_from_scan(const PieceScan& scan, int side, int hidden_count,
                      const std::vector<double>& bias, const std::vector<double>& embedding,
                      const HiddenGrid& grid, double* hidden);

}  // namespace

// One pass over the pieces feeds the material and table sum and every active trained term;
// the checks are tested once with the kings the scan found (`side_in_check` when the
// caller already knows it: -1 unknown, 0 no, 1 yes).
double BookAI::_evaluate(BoardState& position, int side, double style, int side_in_check) {
    const EvaluationProfile& p = _profile;
    const double type_scale[8] = {0.0,
                                  1.0,
                                  p.guard_piece_scale,
                                  p.guard_piece_scale,
                                  p.horse_scale,
                                  p.chariot_scale,
                                  p.cannon_scale,
                                  p.soldier_scale};
    double material_of[8];
    for (int t = 0; t < 8; ++t)
        material_of[t] = BoardState::PIECE_VALUE[t] * p.material_scale * type_scale[t];
    PieceScan scan;
    scan_pieces(position, scan);
    const bool outcome_on = _outcome.active;
    const bool pst_on = _teacher_pst.active;
    const bool strategy_on = _teacher_strategy.active;
    OutcomeSums outcome(scan, side);
    PstSum pst(scan, _teacher_pst.values);
    StrategySums strategy(scan, side);
    double score = 0.0;
    int guards[2] = {0, 0};  // [0] side, [1] the other side
    int across[2] = {0, 0};
    int pawn_progress[2] = {0, 0};
    for (int i = 0; i < scan.count; ++i) {
        const auto [x, y, code] = scan.pieces[i];
        const int type = BoardState::type_of(code);
        const int ps = BoardState::side_of(code);
        const int who = ps == side ? 0 : 1;
        const double sign = who == 0 ? 1.0 : -1.0;
        score +=
            sign * (material_of[type] + (*TABLE_OF[type])[table_row(ps, y)][x] * p.position_scale);
        guards[who] += IS_GUARD[type];
        across[who] += static_cast<int>(across_river(ps, y));
        pawn_progress[who] += IS_SOLDIER[type] * progress_of(ps, y);
        if (outcome_on) outcome.add(x, y, type, ps, who);
        if (pst_on) pst.add(x, y, type, ps, sign);
        if (strategy_on) strategy.add(x, y, type, ps, who);
    }
    // The two checks, each tested at most once.
    int checks[2] = {side_in_check, -1};  // [0] side, [1] the other side
    auto in_check = [&](int who) {
        if (checks[who] < 0)
            checks[who] = eval_scan::in_check(position, scan, who == 0 ? side : -side) ? 1 : 0;
        return checks[who] == 1;
    };
    const double g = 1.0 - 0.4 * style;
    score += (guards[0] - guards[1]) * p.guard_weight * g;
    if (eval_scan::facing_kings(position, scan)) score -= p.facing_penalty * g;
    score += (across[0] - across[1]) * p.aggression_weight * (1.0 + style);
    if (_endgame_mode) {
        MoveList moves;
        position.generate_pseudo_moves(side, moves);
        const int my_mobility = static_cast<int>(moves.size());
        position.generate_pseudo_moves(-side, moves);
        const int their_mobility = static_cast<int>(moves.size());
        score += (across[0] - across[1]) * p.endgame_aggression;
        score += (my_mobility - their_mobility) * p.endgame_mobility;
        score += (pawn_progress[0] - pawn_progress[1]) * p.pawn_progress;
        if (in_check(1)) score += p.check_pressure;
        if (in_check(0)) score -= p.check_pressure;
    }
    if (outcome_on) {
        const bool they = in_check(1);
        const auto features = outcome.features(scan.count, they, in_check(0));
        double learned = 0.0;
        for (int i = 0; i < OUTCOME_FEATURE_COUNT; ++i) learned += _outcome.values[i] * features[i];
        score += clampd(learned * OUTCOME_SCORE_SCALE, -2400.0, 2400.0);
    }
    if (pst_on) score += clampd(pst.score * TEACHER_PST_SCORE_SCALE, -3000.0, 3000.0);
    if (strategy_on) {
        score += clampd(strategy.score(_teacher_strategy.values) * TEACHER_STRATEGY_SCORE_SCALE,
                        -2400.0, 2400.0);
    }
    if (_nnue && _nnue->value_enabled) {
        _scratch_hidden.resize(_nnue->hidden_count);
        hidden_from_scan(scan, side, _nnue->hidden_count, _nnue->hidden_bias, _nnue->embedding,
                         _nnue->grid, _scratch_hidden.data());
        double sum = _nnue->value_bias;
        for (int h = 0; h < _nnue->hidden_count; ++h)
            sum += _scratch_hidden[h] * _nnue->value_weights[h];
        score += clampd(std::tanh(sum) * MOBILE_NNUE_VALUE_SCALE, -1800.0, 1800.0);
    }
    return score;
}

int BookAI::pawn_progress(const BoardState& position, int side) {
    int total = 0;
    for (int y = 0; y < BoardState::ROWS; ++y) {
        for (int x = 0; x < BoardState::COLS; ++x) {
            const int code = position.board[y][x];
            if (BoardState::type_of(code) == BoardState::SOLDIER &&
                BoardState::side_of(code) == side) {
                total += progress_of(side, y);
            }
        }
    }
    return total;
}

// ---- single terms ----------------------------------------------------------------------

std::array<double, OUTCOME_FEATURE_COUNT> BookAI::outcome_features(const BoardState& position,
                                                                   int side) const {
    PieceScan scan;
    scan_pieces(position, scan);
    OutcomeSums sums(scan, side);
    for (int i = 0; i < scan.count; ++i) {
        const auto [x, y, code] = scan.pieces[i];
        const int ps = BoardState::side_of(code);
        const int who = ps == side ? 0 : 1;
        sums.add(x, y, BoardState::type_of(code), ps, who);
    }
    return sums.features(scan.count, position.is_in_check(-side), position.is_in_check(side));
}

double BookAI::teacher_pst_score(const BoardState& position, int side) const {
    PieceScan scan;
    scan_pieces(position, scan);
    PstSum sum(scan, _teacher_pst.values);
    for (int i = 0; i < scan.count; ++i) {
        const auto [x, y, code] = scan.pieces[i];
        const int ps = BoardState::side_of(code);
        sum.add(x, y, BoardState::type_of(code), ps, ps == side ? 1.0 : -1.0);
    }
    return sum.score;
}

double BookAI::teacher_strategy_score(const BoardState& position, int side) const {
    PieceScan scan;
    scan_pieces(position, scan);
    StrategySums sums(scan, side);
    for (int i = 0; i < scan.count; ++i) {
        const auto [x, y, code] = scan.pieces[i];
        const int ps = BoardState::side_of(code);
        sums.add(x, y, BoardState::type_of(code), ps, ps == side ? 0 : 1);
    }
    return sums.score(_teacher_strategy.values);
}

namespace {

// ---- networks ---------------------------------------------------------------------------

// Hidden layer shared by both networks: bias, plus one embedding row per piece, then tanh.
// With an exact grid the rows are added as integers and tanh is read from the table; the
// results are the real-valued layer's bit for bit (see hidden_grid.h).
void hidden_from_scan(const PieceScan& scan, int side, int hidden_count,
                      const std::vector<double>& bias, const std::vector<double>& embedding,
                      const HiddenGrid& grid, double* hidden) {
    if (grid.exact) {
        constexpr int STACK_UNITS = 256;
        std::int32_t stack_acc[STACK_UNITS];
        std::vector<std::int32_t> heap_acc;
        std::int32_t* acc = stack_acc;
        if (hidden_count > STACK_UNITS) {
            heap_acc.resize(static_cast<std::size_t>(hidden_count));
            acc = heap_acc.data();
        }
        for (int h = 0; h < hidden_count; ++h) acc[h] = grid.bias[h];
        for (int i = 0; i < scan.count; ++i) {
            const auto [x, y, code] = scan.pieces[i];
            const int channel = BoardState::side_of(code) == side ? 0 : 7;
            const int feature =
                (channel + BoardState::type_of(code) - 1) * 90 + canonical_square(side, x, y);
            const std::int32_t* row =
                grid.embedding.data() + static_cast<std::size_t>(feature) * hidden_count;
            for (int h = 0; h < hidden_count; ++h) acc[h] += row[h];
        }
        for (int h = 0; h < hidden_count; ++h) hidden[h] = grid.tanh_of(acc[h]);
        return;
    }
    for (int h = 0; h < hidden_count; ++h) hidden[h] = bias[h];
    for (int i = 0; i < scan.count; ++i) {
        const auto [x, y, code] = scan.pieces[i];
        const int channel = BoardState::side_of(code) == side ? 0 : 7;
        const int feature =
            (channel + BoardState::type_of(code) - 1) * 90 + canonical_square(side, x, y);
        const double* row = embedding.data() + static_cast<std::size_t>(feature) * hidden_count;
        for (int h = 0; h < hidden_count; ++h) hidden[h] += row[h];
    }
    for (int h = 0; h < hidden_count; ++h) hidden[h] = std::tanh(hidden[h]);
}

}  // namespace

void BookAI::_nnue_hidden(const BoardState& position, int side, double* hidden) const {
    PieceScan scan;
    scan_pieces(position, scan);
    hidden_from_scan(scan, side, _nnue->hidden_count, _nnue->hidden_bias, _nnue->embedding,
                     _nnue->grid, hidden);
}

void BookAI::_policy_hidden(const BoardState& position, int side, double* hidden) const {
    PieceScan scan;
    scan_pieces(position, scan);
    hidden_from_scan(scan, side, _policy->hidden_count, _policy->hidden_bias, _policy->embedding,
                     _policy->grid, hidden);
}

void BookAI::_policy_latent(const BoardState& position, int side, double* latent) const {
    const int hc = _policy->hidden_count;
    const int lc = _policy->latent_count;
    _scratch_hidden.resize(hc);
    _policy_hidden(position, side, _scratch_hidden.data());
    // Products in the order hidden x quantised weight x scale, as the file's numbers are
    // defined, so the priors (rounded into ordering keys) do not depend on regrouping.
    const double scale = _policy->projection_scale;
    for (int l = 0; l < lc; ++l) {
        double sum = 0.0;
        for (int h = 0; h < hc; ++h) {
            sum += _scratch_hidden[h] *
                   _policy->projection_q[static_cast<std::size_t>(h) * lc + l] * scale;
        }
        latent[l] = std::tanh(sum);
    }
}

double BookAI::_nnue_prior_from(const double* hidden, int mover, const Move& move) const {
    const int a = canonical_square(mover, move.from_x, move.from_y);
    const int b = canonical_square(mover, move.to_x, move.to_y);
    double prior = _nnue->from_bias[a] + _nnue->to_bias[b];
    for (int h = 0; h < _nnue->hidden_count; ++h) {
        prior += hidden[h] * (_nnue->from_w[static_cast<std::size_t>(h) * 90 + a] +
                              _nnue->to_w[static_cast<std::size_t>(h) * 90 + b]);
    }
    return prior;
}

double BookAI::_policy_prior_from(const double* latent, int mover, const Move& move) const {
    const int a = canonical_square(mover, move.from_x, move.from_y);
    const int b = canonical_square(mover, move.to_x, move.to_y);
    const std::size_t m = static_cast<std::size_t>(a) * 90 + b;
    const int lc = _policy->latent_count;
    const double* row = _policy->move_embedding_q.data() + m * lc;
    const double scale = _policy->move_embedding_scale;
    double prior = _policy->move_bias[m];
    for (int l = 0; l < lc; ++l) prior += latent[l] * row[l] * scale;
    return prior;
}

double BookAI::mobile_nnue_value(const BoardState& position, int side) const {
    if (!_nnue || !_nnue->value_enabled) return 0.0;
    _scratch_hidden.resize(_nnue->hidden_count);
    _nnue_hidden(position, side, _scratch_hidden.data());
    double sum = _nnue->value_bias;
    for (int h = 0; h < _nnue->hidden_count; ++h)
        sum += _scratch_hidden[h] * _nnue->value_weights[h];
    return std::tanh(sum);
}

double BookAI::mobile_nnue_prior(const BoardState& position, int mover, const Move& move) const {
    if (!_nnue) return 0.0;
    std::vector<double> hidden(_nnue->hidden_count);
    _nnue_hidden(position, mover, hidden.data());
    return _nnue_prior_from(hidden.data(), mover, move);
}

double BookAI::mobile_policy_prior(const BoardState& position, int mover, const Move& move) const {
    if (!_policy) return 0.0;
    std::vector<double> latent(_policy->latent_count);
    _policy_latent(position, mover, latent.data());
    return _policy_prior_from(latent.data(), mover, move);
}

}  // namespace xq
