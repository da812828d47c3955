// BookAI's evaluation: every term on small positions worked out by hand, the outcome and
// teacher features, both networks with known weights, and colour symmetry over many
// random positions.
#include <cmath>
#include <random>

#include "ai/book_ai.h"
#include "model_fixture.h"

namespace xq {
namespace {

using test::AssetFolder;

BoardState board(const std::string& fen) {
    BoardState b;
    EXPECT_GE(b.from_fen(fen), 0) << fen;
    return b;
}

// Black king e9 (4,0), Red king d0 (3,9), a Red soldier on (4,1) giving check.
const char* SOLDIER_CHECK = "4k4/4P4/9/9/9/9/9/9/9/3K5";
// Black king (4,0), Red king (3,9), a Red chariot on (0,3).
const char* LONE_CHARIOT = "4k4/9/9/R8/9/9/9/9/9/3K5";
// The two kings facing on an open file.
const char* FACING = "4k4/9/9/9/9/9/9/9/9/4K4";

TEST(Evaluation, StartPositionIsLevelWithoutModels) {
    BookAI ai(nullptr);
    BoardState b;
    EXPECT_EQ(ai.evaluate(b, BoardState::RED, 0.0), 0.0);
    EXPECT_EQ(ai.evaluate(b, BoardState::BLACK, 0.0), 0.0);
    ai.set_endgame_mode(true);
    EXPECT_EQ(ai.evaluate(b, BoardState::RED, 0.0), 0.0);
    EXPECT_EQ(ai.evaluate(b, BoardState::BLACK, 0.0), 0.0);
}

TEST(Evaluation, MaterialTablesAggressionAndStyle) {
    BookAI ai(nullptr);
    BoardState b = board(LONE_CHARIOT);
    // Kings 10000 + table 5 (Red, row 9 col 3) against 10000 + 0; chariot 900 + 20;
    // one piece across the river: 12.
    EXPECT_DOUBLE_EQ(ai.evaluate(b, BoardState::RED, 0.0), 937.0);
    EXPECT_DOUBLE_EQ(ai.evaluate(b, BoardState::BLACK, 0.0), -937.0);
    // Style 1 doubles the aggression term.
    EXPECT_DOUBLE_EQ(ai.evaluate(b, BoardState::RED, 1.0), 949.0);
    EXPECT_DOUBLE_EQ(ai.evaluate(b, BoardState::RED, -1.0), 925.0);

    ai.set_evaluation_profile(
        {{"material_scale", 2}, {"chariot_scale", 0.5}, {"position_scale", 2}});
    // 20010 - 20000 + (900 + 40) + 12
    EXPECT_DOUBLE_EQ(ai.evaluate(b, BoardState::RED, 0.0), 962.0);
}

TEST(Evaluation, GuardsAndFacingKingsScaleWithStyle) {
    BookAI ai(nullptr);
    BoardState b = board(FACING);
    EXPECT_DOUBLE_EQ(ai.evaluate(b, BoardState::RED, 0.0), -80.0);
    EXPECT_DOUBLE_EQ(ai.evaluate(b, BoardState::BLACK, 0.0), -80.0);
    EXPECT_DOUBLE_EQ(ai.evaluate(b, BoardState::RED, 1.0), -48.0);  // x 0.6

    // A Red advisor in the palace centre blocks nothing (it is beside the file) and
    // counts as a guard: 200 + 8 x g.
    BoardState g = board("4k4/9/9/9/9/9/9/9/3A5/4K4");
    EXPECT_DOUBLE_EQ(ai.evaluate(g, BoardState::RED, 0.0), 200.0 + 8.0 - 80.0);
    EXPECT_DOUBLE_EQ(ai.evaluate(g, BoardState::RED, 1.0), 200.0 + (8.0 - 80.0) * 0.6);
    EXPECT_DOUBLE_EQ(ai.evaluate(g, BoardState::BLACK, 1.0), -200.0 + (-8.0 - 80.0) * 0.6);
}

TEST(Evaluation, EndgameTerms) {
    BookAI ai(nullptr);
    BoardState b = board(SOLDIER_CHECK);
    // 10005 - 10000 + soldier 100 + 90 + across 12.
    EXPECT_DOUBLE_EQ(ai.evaluate(b, BoardState::RED, 0.0), 207.0);
    ai.set_endgame_mode(true);
    // + across 32, mobility (5 - 3) x 10, pawn progress 8 x 18, Black in check 260.
    EXPECT_DOUBLE_EQ(ai.evaluate(b, BoardState::RED, 0.0), 207.0 + 32 + 20 + 144 + 260);
    EXPECT_DOUBLE_EQ(ai.evaluate(b, BoardState::BLACK, 0.0), -(207.0 + 32 + 20 + 144 + 260));
    EXPECT_EQ(BookAI::pawn_progress(b, BoardState::RED), 8);
    EXPECT_EQ(BookAI::pawn_progress(b, BoardState::BLACK), 0);
    BoardState start;
    EXPECT_EQ(BookAI::pawn_progress(start, BoardState::RED), 15);  // 3 per soldier at home
    EXPECT_EQ(BookAI::pawn_progress(start, BoardState::BLACK), 15);
}

TEST(OutcomeFeatures, WorkedExample) {
    BookAI ai(nullptr);
    BoardState b = board(SOLDIER_CHECK);
    const auto f = ai.outcome_features(b, BoardState::RED);
    const std::vector<std::pair<int, double>> expected = {
        {0, 0.0},
        {3, 0.2},
        {4, 0.0},
        {5, 100.0 / 2000},
        {6, 95.0 / 500},
        {7, 1.0 / 6},
        {8, 8.0 / 30},
        {9, 0.0},
        {12, 0.0},
        {13, 1.0},
        {14, -0.2},
        {15, 0.25},
        {19, 0.2 * 1.25},
        {21, 0.05 * 1.25},
        {22, 0.19 * 1.25},
        {23, 1.0 / 6 * 1.25},
        {24, 8.0 / 30 * 0.45},
        {29, 0.45},
        {30, -0.2 * 0.45},
        {31, 0.25 * 0.45},
    };
    for (auto [i, v] : expected) EXPECT_NEAR(f[i], v, 1e-12) << "feature " << i;
    const auto g = ai.outcome_features(b, BoardState::BLACK);
    for (int i = 0; i < 32; ++i) EXPECT_NEAR(g[i], -f[i], 1e-12) << i;
}

TEST(OutcomeFeatures, KingActivityAndCheckBalanceEdges) {
    BookAI ai(nullptr);
    // Without the Black king, king activity is 0 (and Black counts as in check).
    BoardState no_king = board("9/4P4/9/9/9/9/9/9/9/3K5");
    EXPECT_EQ(ai.outcome_features(no_king, BoardState::RED)[14], 0.0);
    // Facing kings put both sides in check: the balance is 0.
    BoardState facing = board(FACING);
    EXPECT_EQ(ai.outcome_features(facing, BoardState::RED)[13], 0.0);
    EXPECT_EQ(ai.outcome_features(facing, BoardState::RED)[14], 0.0);  // equal distances
}

TEST(OutcomeTerm, AddedScaledAndClampedAfterScaling) {
    BookAI ai(nullptr);
    // Red's whole army against a lone king: features 0..4 are 1, feature 5 clamps at 2.
    BoardState b = board("4k4/9/9/9/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR");
    const double base = ai.evaluate(b, BoardState::RED, 0.0);
    std::vector<double> w(32, 0.0);
    w[0] = 3.0;
    ai.set_outcome_weights(w);
    EXPECT_NEAR(ai.evaluate(b, BoardState::RED, 0.0) - base, 660.0, 1e-9);
    for (int i = 0; i <= 5; ++i) w[i] = 3.0;  // learned 21 -> 4620 -> 2400
    ai.set_outcome_weights(w);
    EXPECT_NEAR(ai.evaluate(b, BoardState::RED, 0.0) - base, 2400.0, 1e-9);
    EXPECT_NEAR(ai.evaluate(b, BoardState::BLACK, 0.0) + base, -2400.0, 1e-9);
    // All zeros, or all within the activity threshold: no term at all.
    ai.set_outcome_weights(test::filled(32, 0.0000009));
    EXPECT_EQ(ai.evaluate(b, BoardState::RED, 0.0), base);
    ai.set_outcome_weights(test::filled(32, 0.0));
    EXPECT_EQ(ai.evaluate(b, BoardState::RED, 0.0), base);
}

TEST(Phases, OutcomeCountsKingsTeacherTableDoesNot) {
    BookAI ai(nullptr);
    // The start without Black's chariots: 30 pieces, 28 of them not kings.
    BoardState b = board("1nbakabn1/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR");
    EXPECT_NEAR(ai.outcome_features(b, BoardState::RED)[16], 1.0 * 0.35, 1e-12);  // ending 0
    std::vector<double> w(1260, 0.0);
    const int red_chariot_a0 = (5 - 1) * 90 + 9 * 9 + 0;
    w[red_chariot_a0] = 1.0;
    w[630 + red_chariot_a0] = 0.5;
    ai.set_teacher_pst_weights(w);
    const double opening = 28.0 / 30.0;
    EXPECT_NEAR(ai.teacher_pst_score(b, BoardState::RED), opening + (1 - opening) * 0.5, 1e-12);
    const double base = BookAI(nullptr).evaluate(b, BoardState::RED, 0.0);
    EXPECT_NEAR(ai.evaluate(b, BoardState::RED, 0.0) - base,
                700.0 * (opening + (1 - opening) * 0.5), 1e-9);
}

TEST(TeacherTable, RowsTurnForBlackColumnsDoNotAndTheTermClamps) {
    BookAI ai(nullptr);
    // A Black horse on (1, 0): table row 9, column 1 (not 7).
    BoardState b = board("1n2k4/9/9/9/9/9/9/9/9/3K5");
    std::vector<double> w(1260, 0.0);
    w[(4 - 1) * 90 + 9 * 9 + 1] = 1.5;
    w[(4 - 1) * 90 + 9 * 9 + 7] = -2.0;  // the mirrored column: must not count
    ai.set_teacher_pst_weights(w);
    const double opening = 1.0 / 30.0;
    EXPECT_NEAR(ai.teacher_pst_score(b, BoardState::RED), -1.5 * opening, 1e-12);
    EXPECT_NEAR(ai.teacher_pst_score(b, BoardState::BLACK), 1.5 * opening, 1e-12);

    // All weights at the clamp (2, from 9): the start gives 0 by symmetry, a lone army
    // against a king far more than 3000/700, clamped to 3000.
    ai.set_teacher_pst_weights(test::filled(1260, 9.0));
    BoardState army = board("4k4/9/9/9/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR");
    const double base = BookAI(nullptr).evaluate(army, BoardState::RED, 0.0);
    EXPECT_NEAR(ai.teacher_pst_score(army, BoardState::RED), 15 * 2.0 * 0.5 + 15 * 2.0 * 0.5, 1e-9);
    EXPECT_NEAR(ai.evaluate(army, BoardState::RED, 0.0) - base, 3000.0, 1e-9);
}

TEST(TeacherStrategy, FeaturesOneByOne) {
    BoardState b = board(SOLDIER_CHECK);
    // Expected clamped features for Red (see the worked example in the comments).
    std::vector<double> f(32, 0.0);
    f[6] = 0.2;                    // soldier count / 5
    f[13] = 8.0 / 9 / 5;           // soldier progress
    f[14] = 0.75 - 1.0;            // kings' centrality: Red (3,9) 3/4, Black (4,0) 1
    f[20] = 1.0 / 5;               // soldier centrality
    f[27] = (1.0 - 1.0 / 12) / 5;  // soldier near the enemy king
    f[28] = 0.2;                   // soldier progress >= 5
    f[29] = 1.0 / 6;               // attacker progress >= 4
    for (int i = 0; i < 32; ++i) {
        BookAI ai(nullptr);
        std::vector<double> w(32, 0.0);
        w[i] = 1.0;
        ai.set_teacher_strategy_weights(w);
        EXPECT_NEAR(ai.teacher_strategy_score(b, BoardState::RED), f[i], 1e-12) << "feature " << i;
        EXPECT_NEAR(ai.teacher_strategy_score(b, BoardState::BLACK), -f[i], 1e-12) << i;
    }
    // Guards near their king and chariots on the enemy king's file.
    BoardState c = board("4k4/9/9/9/9/9/9/4R4/3A5/3K5");
    BookAI ai(nullptr);
    std::vector<double> w(32, 0.0);
    w[30] = 1.0;
    w[31] = 2.0;
    ai.set_teacher_strategy_weights(w);
    // Advisor (3,8) is 1 from its king; the chariot (4,7) is 3 away. The chariot shares
    // the Black king's file.
    EXPECT_NEAR(ai.teacher_strategy_score(c, BoardState::RED), 1.0 / 5 + 2.0 * (1.0 / 4), 1e-12);
}

// ---- networks -------------------------------------------------------------------------

TEST(MobileNnue, HiddenLayerValueAndPriorByHand) {
    AssetFolder assets;
    nlohmann::json j = test::nnue_json(1);
    // Red soldier on (4,1) for Red: plane 6, square 13 -> feature 553.
    j["embedding_q"][553] = 0.5;
    j["embedding_scale"] = 2.0;
    j["value_weights"][0] = 1.0;
    j["value_bias"] = 0.25;
    j["from_bias"][13] = 0.1;
    j["to_bias"][12] = 0.2;
    j["from_q"][13] = 1.0;
    j["from_scale"] = 0.5;
    j["to_q"][12] = 2.0;
    j["to_scale"] = 0.25;
    assets.put_json("n.json", j);
    BookAI ai(nullptr);
    ASSERT_TRUE(ai.load_mobile_nnue(assets.path("n.json")));
    BoardState b = board(SOLDIER_CHECK);
    const double hidden = std::tanh(1.0);
    EXPECT_NEAR(ai.mobile_nnue_value(b, BoardState::RED), std::tanh(0.25 + hidden), 1e-12);
    const Move left{4, 1, 3, 1};
    EXPECT_NEAR(ai.mobile_nnue_prior(b, BoardState::RED, left), 0.3 + hidden * (0.5 + 0.5), 1e-12);

    // For Black the soldier is an enemy piece on canonical square (4,8): feature
    // (7 + 6) x 90 + 76, unset here, so the hidden unit is tanh(0).
    EXPECT_NEAR(ai.mobile_nnue_value(b, BoardState::BLACK), std::tanh(0.25), 1e-12);

    BookAI base(nullptr);
    const double plain = base.evaluate(b, BoardState::RED, 0.0);
    EXPECT_NEAR(ai.evaluate(b, BoardState::RED, 0.0) - plain, 1800.0 * std::tanh(0.25 + hidden),
                1e-9);
    // Without the value head switched on, the network never touches the evaluation.
    j["value_enabled"] = false;
    assets.put_json("n2.json", j);
    ASSERT_TRUE(ai.load_mobile_nnue(assets.path("n2.json")));
    EXPECT_EQ(ai.evaluate(b, BoardState::RED, 0.0), plain);
}

TEST(MobilePolicy, LatentAndPriorByHand) {
    AssetFolder assets;
    nlohmann::json j = test::policy_json(1, 1);
    j["embedding_q"][553] = 1.0;
    j["embedding_scale"] = 0.5;
    j["hidden_bias"][0] = 0.25;
    j["projection_q"][0] = 4.0;
    j["projection_scale"] = 0.5;
    const int m = 13 * 90 + 12;
    j["move_bias"][m] = -0.5;
    j["move_embedding_q"][m] = 3.0;
    j["move_embedding_scale"] = 2.0;
    assets.put_json("p.json", j);
    BookAI ai(nullptr);
    ASSERT_TRUE(ai.load_mobile_policy(assets.path("p.json")));
    BoardState b = board(SOLDIER_CHECK);
    const double hidden = std::tanh(0.25 + 0.5);
    const double latent = std::tanh(hidden * 2.0);
    EXPECT_NEAR(ai.mobile_policy_prior(b, BoardState::RED, Move{4, 1, 3, 1}), -0.5 + latent * 6.0,
                1e-12);
    // A different move reads a different row: bias and embedding 0.
    EXPECT_NEAR(ai.mobile_policy_prior(b, BoardState::RED, Move{4, 1, 5, 1}), 0.0, 1e-12);
}

// ---- symmetry ---------------------------------------------------------------------------

// The board turned half round with the colours exchanged.
BoardState turned(const BoardState& b) {
    BoardState t;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 9; ++x) t.board[9 - y][8 - x] = -b.board[y][x];
    return t;
}

std::vector<double> random_values(std::mt19937& rng, std::size_t n, double lo, double hi) {
    std::uniform_real_distribution<double> d(lo, hi);
    std::vector<double> v(n);
    for (auto& x : v) x = d(rng);
    return v;
}

TEST(Evaluation, ColourSymmetryOverRandomPositions) {
    std::mt19937 rng(20241230);
    AssetFolder assets;
    const int H = 4;
    nlohmann::json n = test::nnue_json(H);
    n["embedding_q"] = random_values(rng, 1260 * H, -1, 1);
    n["hidden_bias"] = random_values(rng, H, -0.5, 0.5);
    n["value_weights"] = random_values(rng, H, -1, 1);
    n["value_bias"] = 0.1;
    n["embedding_scale"] = 0.7;
    assets.put_json("n.json", n);

    BookAI ai(nullptr);
    ASSERT_TRUE(ai.load_mobile_nnue(assets.path("n.json")));
    ai.set_outcome_weights(random_values(rng, 32, -3, 3));
    ai.set_teacher_strategy_weights(random_values(rng, 32, -2, 2));
    // Teacher tables do not mirror columns, so the half turn keeps their score only for
    // tables that are the same on both wings.
    std::vector<double> pst = random_values(rng, 1260, -0.2, 0.2);
    for (int base = 0; base < 1260; base += 9)
        for (int x = 5; x < 9; ++x) pst[base + x] = pst[base + 8 - x];
    ai.set_teacher_pst_weights(pst);
    ai.set_evaluation_profile({{"facing_penalty", 55.0}, {"check_pressure", 120.0}});

    const double styles[] = {-1.0, -0.5, 0.0, 0.5, 1.0};
    int positions = 0;
    for (int game = 0; game < 40; ++game) {
        BoardState b;
        int side = BoardState::RED;
        const int plies = 10 + static_cast<int>(rng() % 90);
        for (int ply = 0; ply < plies; ++ply) {
            std::vector<Move> moves = b.generate_moves(side);
            if (moves.empty()) break;
            const Move m = moves[rng() % moves.size()];
            b.make_move(m.from(), m.to());
            side = -side;
            if (ply % 7 != 3) continue;
            BoardState t = turned(b);
            for (bool endgame : {false, true}) {
                ai.set_endgame_mode(endgame);
                const double style = styles[rng() % 5];
                for (int who : {BoardState::RED, BoardState::BLACK}) {
                    const double a = ai.evaluate(b, who, style);
                    const double c = ai.evaluate(t, -who, style);
                    ASSERT_NEAR(a, c, 1e-6) << b.to_fen(who) << " endgame " << endgame;
                }
            }
            ++positions;
        }
    }
    EXPECT_GT(positions, 200);
}

// ---- integer hidden layer ---------------------------------------------------------------

// The hidden layer and value written out the plain way: bias, plus each piece's row of
// quantised numbers times the scale, in board scan order, then tanh.
double plain_value(const nlohmann::json& n, const BoardState& b, int side) {
    const int H = n["hidden_count"].get<int>();
    const double scale = n["embedding_scale"].get<double>();
    double value = n["value_bias"].get<double>();
    for (int h = 0; h < H; ++h) {
        double sum = n["hidden_bias"][h].get<double>();
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 9; ++x) {
                const int code = b.board[y][x];
                if (code == 0) continue;
                const int channel = BoardState::side_of(code) == side ? 0 : 7;
                const int square = side == BoardState::RED ? y * 9 + x : (9 - y) * 9 + (8 - x);
                const int f = (channel + BoardState::type_of(code) - 1) * 90 + square;
                sum += n["embedding_q"][f * H + h].get<double>() * scale;
            }
        value += std::tanh(sum) * n["value_weights"][h].get<double>();
    }
    return std::tanh(value);
}

TEST(MobileNnue, IntegerHiddenLayerGivesThePlainSumsBitForBit) {
    // Whole quantised numbers, a power-of-two scale and biases on its grid take the
    // integer layer with its tanh table; a scale of 3/128 keeps the real-valued layer.
    // Both must give the plain arithmetic's value exactly, over random positions.
    std::mt19937 rng(16);
    const int H = 24;
    nlohmann::json n = test::nnue_json(H);
    std::uniform_int_distribution<int> q(-300, 300);
    for (auto& v : n["embedding_q"]) v = q(rng);
    for (auto& v : n["hidden_bias"]) v = q(rng) / 128.0;
    n["value_weights"] = random_values(rng, H, -0.3, 0.3);
    n["value_bias"] = 0.05;
    for (double scale : {1.0 / 128, 3.0 / 128}) {
        n["embedding_scale"] = scale;
        AssetFolder assets;
        assets.put_json("n.json", n);
        const auto model = read_nnue_file(assets.path("n.json"));
        ASSERT_TRUE(model);
        EXPECT_EQ(model->grid.exact, scale == 1.0 / 128);
        BookAI ai(nullptr);
        ASSERT_TRUE(ai.load_mobile_nnue(assets.path("n.json")));
        BookAI base(nullptr);
        int checked = 0;
        for (int game = 0; game < 30; ++game) {
            BoardState b;
            int side = BoardState::RED;
            const int plies = static_cast<int>(rng() % 150);
            for (int ply = 0; ply < plies; ++ply) {
                std::vector<Move> moves = b.generate_moves(side);
                if (moves.empty()) break;
                const Move m = moves[rng() % moves.size()];
                b.make_move(m.from(), m.to());
                side = -side;
            }
            for (int who : {BoardState::RED, BoardState::BLACK}) {
                const double expected = plain_value(n, b, who);
                ASSERT_EQ(ai.mobile_nnue_value(b, who), expected) << b.to_fen(who);
                EXPECT_NEAR(ai.evaluate(b, who, 0.0) - base.evaluate(b, who, 0.0),
                            1800.0 * expected, 1e-6);
                ++checked;
            }
        }
        EXPECT_EQ(checked, 60);
    }
}

}  // namespace
}  // namespace xq
