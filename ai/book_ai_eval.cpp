// BookAI's static evaluation: material, piece tables and the hand-set profile terms, plus
// the trained terms (outcome features, teacher tables, teacher strategy features) and the
// two small networks' hidden layers, value and move priors.
//
// Sections: piece tables, helpers, _evaluate, outcome features, teacher terms, networks.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "ai/book_ai.h"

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

constexpr int RED = BoardState::RED;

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
// Canonical square for the side the network looks from: Black sees the board turned round.
inline int canonical_square(int side, int x, int y) {
    return side == RED ? y * 9 + x : (9 - y) * 9 + (8 - x);
}

// The pieces of a position in board scan order (row by row, column by column), with the
// first king of each side as find_king reports it. Every term below walks this list in the
// order the board scan would visit the pieces, so each sum adds the same numbers in the
// same order as a scan of all 90 points.
struct PieceScan {
    struct Piece {
        int x, y, code;
    };
    Piece pieces[BoardState::ROWS * BoardState::COLS];
    int count = 0;
    Point red_king, black_king;
    Point king(int side) const { return side == RED ? red_king : black_king; }
};

void scan_pieces(const BoardState& position, PieceScan& scan) {
    scan.count = 0;
    scan.red_king = scan.black_king = Point{};
    for (int y = 0; y < BoardState::ROWS; ++y) {
        for (int x = 0; x < BoardState::COLS; ++x) {
            const int code = position.board[y][x];
            if (code == 0) continue;
            scan.pieces[scan.count++] = {x, y, code};
            if (code == BoardState::KING && !scan.red_king.valid()) scan.red_king = {x, y};
            if (code == -BoardState::KING && !scan.black_king.valid()) scan.black_king = {x, y};
        }
    }
}

}  // namespace

int book_table_value(int type, int row, int x) {
    switch (type) {
        case BoardState::SOLDIER:
            return SOLDIER_TABLE[row][x];
        case BoardState::HORSE:
            return HORSE_TABLE[row][x];
        case BoardState::CANNON:
            return CANNON_TABLE[row][x];
        case BoardState::CHARIOT:
            return CHARIOT_TABLE[row][x];
        case BoardState::KING:
            return KING_TABLE[row][x];
        default:
            return 0;
    }
}

// ---- _evaluate ------------------------------------------------------------------------

namespace {

std::array<double, OUTCOME_FEATURE_COUNT> outcome_from_scan(const BoardState& position,
                                                            const PieceScan& scan, int side);
double pst_from_scan(const PieceScan& scan, int side,
                     const std::array<double, TEACHER_PST_COUNT>& w);
double strategy_from_scan(const PieceScan& scan, int side,
                          const std::array<double, TEACHER_STRATEGY_COUNT>& w);
void hidden_from_scan(const PieceScan& scan, int side, int hidden_count,
                      const std::vector<double>& bias, const std::vector<double>& embedding,
                      const HiddenGrid& grid, double* hidden);

}  // namespace

double BookAI::_evaluate(BoardState& position, int side, double style) {
    const EvaluationProfile& p = _profile;
    const double type_scale[8] = {0.0,
                                  1.0,
                                  p.guard_piece_scale,
                                  p.guard_piece_scale,
                                  p.horse_scale,
                                  p.chariot_scale,
                                  p.cannon_scale,
                                  p.soldier_scale};
    PieceScan scan;
    scan_pieces(position, scan);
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
        const double material = BoardState::PIECE_VALUE[type] * p.material_scale * type_scale[type];
        score += sign * (material + book_table_value(type, table_row(ps, y), x) * p.position_scale);
        if (type == BoardState::ADVISOR || type == BoardState::ELEPHANT) ++guards[who];
        if (across_river(ps, y)) ++across[who];
        if (type == BoardState::SOLDIER) pawn_progress[who] += progress_of(ps, y);
    }
    const double g = 1.0 - 0.4 * style;
    score += (guards[0] - guards[1]) * p.guard_weight * g;
    if (position.facing_kings(side)) score -= p.facing_penalty * g;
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
        if (position.is_in_check(-side)) score += p.check_pressure;
        if (position.is_in_check(side)) score -= p.check_pressure;
    }
    if (_outcome.active) {
        const auto features = outcome_from_scan(position, scan, side);
        double learned = 0.0;
        for (int i = 0; i < OUTCOME_FEATURE_COUNT; ++i) learned += _outcome.values[i] * features[i];
        score += clampd(learned * OUTCOME_SCORE_SCALE, -2400.0, 2400.0);
    }
    if (_teacher_pst.active) {
        score += clampd(pst_from_scan(scan, side, _teacher_pst.values) * TEACHER_PST_SCORE_SCALE,
                        -3000.0, 3000.0);
    }
    if (_teacher_strategy.active) {
        score += clampd(
            strategy_from_scan(scan, side, _teacher_strategy.values) * TEACHER_STRATEGY_SCORE_SCALE,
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

// ---- outcome features ----------------------------------------------------------------

std::array<double, OUTCOME_FEATURE_COUNT> BookAI::outcome_features(const BoardState& position,
                                                                   int side) const {
    PieceScan scan;
    scan_pieces(position, scan);
    return outcome_from_scan(position, scan, side);
}

namespace {

std::array<double, OUTCOME_FEATURE_COUNT> outcome_from_scan(const BoardState& position,
                                                            const PieceScan& scan, int side) {
    int count[2][8] = {};  // [mine/theirs][type]
    double material = 0.0;
    double positional = 0.0;
    double advanced = 0.0;
    double central = 0.0;
    const int pieces = scan.count;
    int progress[2] = {0, 0};
    const Point my_king = scan.king(side);
    const Point their_king = scan.king(-side);
    int pressure[2] = {0, 0};
    for (int i = 0; i < scan.count; ++i) {
        const auto [x, y, code] = scan.pieces[i];
        const int type = BoardState::type_of(code);
        const int ps = BoardState::side_of(code);
        const int who = ps == side ? 0 : 1;
        const double sign = who == 0 ? 1.0 : -1.0;
        ++count[who][type];
        if (type != BoardState::KING) material += sign * BoardState::PIECE_VALUE[type];
        positional += sign * book_table_value(type, table_row(ps, y), x);
        if (across_river(ps, y)) advanced += sign;
        if (x >= 2 && x <= 6 && y >= 3 && y <= 6) central += sign;
        if (type == BoardState::SOLDIER) progress[who] += progress_of(ps, y);
        if (type != BoardState::KING) {
            const Point enemy = who == 0 ? their_king : my_king;
            if (enemy.valid() && distance(x, y, enemy.x, enemy.y) <= 3) ++pressure[who];
        }
    }
    const int guards_mine = count[0][BoardState::ADVISOR] + count[0][BoardState::ELEPHANT];
    const int guards_theirs = count[1][BoardState::ADVISOR] + count[1][BoardState::ELEPHANT];
    double check_balance = 0.0;
    if (position.is_in_check(-side)) check_balance += 1.0;
    if (position.is_in_check(side)) check_balance -= 1.0;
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
    f[5] = material / 2000.0;
    f[6] = positional / 500.0;
    f[7] = advanced / 6.0;
    f[8] = (progress[0] - progress[1]) / 30.0;
    f[9] = central / 6.0;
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

}  // namespace

// ---- teacher terms ---------------------------------------------------------------------

double BookAI::teacher_pst_score(const BoardState& position, int side) const {
    PieceScan scan;
    scan_pieces(position, scan);
    return pst_from_scan(scan, side, _teacher_pst.values);
}

double BookAI::teacher_strategy_score(const BoardState& position, int side) const {
    PieceScan scan;
    scan_pieces(position, scan);
    return strategy_from_scan(scan, side, _teacher_strategy.values);
}

namespace {

double pst_from_scan(const PieceScan& scan, int side,
                     const std::array<double, TEACHER_PST_COUNT>& w) {
    int count = 0;
    for (int i = 0; i < scan.count; ++i)
        if (BoardState::type_of(scan.pieces[i].code) != BoardState::KING) ++count;
    const double opening = clampd(count / 30.0, 0.0, 1.0);
    const double ending = 1.0 - opening;
    double score = 0.0;
    for (int i = 0; i < scan.count; ++i) {
        const auto [x, y, code] = scan.pieces[i];
        const int ps = BoardState::side_of(code);
        const int index = (BoardState::type_of(code) - 1) * 90 + table_row(ps, y) * 9 + x;
        const double sign = ps == side ? 1.0 : -1.0;
        score += sign * (w[index] * opening + w[630 + index] * ending);
    }
    return score;
}

// The per-piece shares of the strategy features, computed once with the very operations
// the features are defined by (so each share is the same double); a piece of the other
// side adds the negated share, which is what multiplying by a sign of -1 gives exactly.
struct StrategyShares {
    double count[8];          // 1 / limit
    double progress[8][10];   // (progress / 9) / limit
    double centre[8][9];      // ((4 - |x - 4|) / 4) / limit
    double near_king[8][18];  // max(0, 1 - distance / 12) / limit
    StrategyShares() {
        static constexpr double LIMIT[8] = {0, 1, 2, 2, 2, 2, 2, 5};
        for (int t = 1; t < 8; ++t) {
            const double limit = LIMIT[t];
            count[t] = 1.0 / limit;
            for (int p = 0; p < 10; ++p) progress[t][p] = (p / 9.0) / limit;
            for (int x = 0; x < 9; ++x) centre[t][x] = ((4 - std::abs(x - 4)) / 4.0) / limit;
            for (int d = 0; d < 18; ++d) {
                const double dd = d;
                near_king[t][d] = std::max(0.0, 1.0 - dd / 12.0) / limit;
            }
        }
    }
};

double strategy_from_scan(const PieceScan& scan, int side,
                          const std::array<double, TEACHER_STRATEGY_COUNT>& w) {
    static const StrategyShares shares;
    double f[TEACHER_STRATEGY_COUNT] = {};
    const Point kings[2] = {scan.king(side), scan.king(-side)};
    for (int i = 0; i < scan.count; ++i) {
        const auto [x, y, code] = scan.pieces[i];
        const int type = BoardState::type_of(code);
        const int ps = BoardState::side_of(code);
        const int who = ps == side ? 0 : 1;
        const bool mine = who == 0;
        auto add = [mine](double& feature, double share) { feature += mine ? share : -share; };
        const int slot = type - 1;
        const int progress = progress_of(ps, y);
        const Point own_king = kings[who];
        const Point enemy_king = kings[1 - who];
        add(f[slot], shares.count[type]);
        add(f[7 + slot], shares.progress[type][progress]);
        add(f[14 + slot], shares.centre[type][x]);
        if (type != BoardState::KING && enemy_king.valid()) {
            add(f[21 + slot], shares.near_king[type][distance(x, y, enemy_king.x, enemy_king.y)]);
        }
        if (type == BoardState::SOLDIER && progress >= 5) add(f[28], 1.0 / 5.0);
        if ((type == BoardState::HORSE || type == BoardState::CHARIOT ||
             type == BoardState::CANNON || type == BoardState::SOLDIER) &&
            progress >= 4) {
            add(f[29], 1.0 / 6.0);
        }
        if (type != BoardState::KING && own_king.valid() &&
            distance(x, y, own_king.x, own_king.y) <= 2) {
            add(f[30], 1.0 / 5.0);
        }
        if ((type == BoardState::CHARIOT || type == BoardState::CANNON) && enemy_king.valid() &&
            (x == enemy_king.x || y == enemy_king.y)) {
            add(f[31], 1.0 / 4.0);
        }
    }
    double score = 0.0;
    for (int i = 0; i < TEACHER_STRATEGY_COUNT; ++i) score += w[i] * clampd(f[i], -2.0, 2.0);
    return score;
}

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
