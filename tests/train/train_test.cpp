// The trainer fits weights to its own copy of the evaluation's features and trains its
// networks with its own forward pass; both must be the opponent's, or the shipped files
// would mean something else in play.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "ai/book_ai.h"
#include "tests/ai/model_fixture.h"
#include "tools/train/features.h"
#include "tools/train/linear_fit.h"
#include "tools/train/model_json.h"
#include "tools/train/networks.h"

namespace xq::train {
namespace {

// Positions from random play: openings, middle games with captures, bare endings.
std::vector<std::pair<BoardState, int>> random_positions(int count, std::uint64_t seed) {
    AiRandom rng(seed);
    std::vector<std::pair<BoardState, int>> out;
    while (static_cast<int>(out.size()) < count) {
        BoardState b;
        int side = BoardState::RED;
        const int plies = rng.below(160);
        for (int p = 0; p < plies; ++p) {
            auto moves = b.generate_moves(side);
            if (moves.empty()) break;
            const Move m =
                moves[static_cast<std::size_t>(rng.below(static_cast<int>(moves.size())))];
            b.make_move(m.from(), m.to());
            side = -side;
        }
        if (!b.find_king(side).valid() || b.generate_moves(side).empty()) continue;
        out.emplace_back(b, side);
    }
    return out;
}

nlohmann::json random_array(AiRandom& rng, std::size_t n, double r) {
    nlohmann::json a = nlohmann::json::array();
    for (std::size_t i = 0; i < n; ++i) a.push_back(rng.uniform(-r, r));
    return a;
}

TEST(TrainFeatures, LinearModelIsTheOpponentsEvaluation) {
    // Small weights keep every clamp open; large ones drive the terms into their clamps.
    for (double size : {0.05, 2.0}) {
        AiRandom rng(size > 1 ? 7 : 3);
        LinearModel m = LinearModel::defaults();
        nlohmann::json profile = nlohmann::json::object();
        for (int i = 0; i < BASE_COUNT; ++i) {
            m.base[i] = BASE_DEFAULTS[i] * rng.uniform(0.5, 1.5);
            profile[BASE_KEYS[i]] = m.base[i];
        }
        const auto outcome = random_array(rng, OUTCOME_FEATURE_COUNT, size);
        const auto pst = random_array(rng, TEACHER_PST_COUNT, size / 4);
        const auto strategy = random_array(rng, TEACHER_STRATEGY_COUNT, size);
        for (int i = 0; i < OUTCOME_FEATURE_COUNT; ++i) m.outcome[i] = outcome[i];
        for (int i = 0; i < TEACHER_PST_COUNT; ++i) m.pst[i] = pst[i];
        for (int i = 0; i < TEACHER_STRATEGY_COUNT; ++i) m.strategy[i] = strategy[i];
        BookAI ai(MonotonicClock{}, "/nonexistent");
        ai.set_evaluation_profile(profile);
        ai.set_outcome_weights(outcome);
        ai.set_teacher_pst_weights(pst);
        ai.set_teacher_strategy_weights(strategy);
        for (auto& [board, side] : random_positions(300, 11)) {
            const double expected = ai.evaluate(board, side, 0.0);
            const double got = linear_eval(m, position_features(board, side));
            ASSERT_NEAR(got, expected, 1e-9 * (1 + std::fabs(expected))) << board.to_fen(side);
        }
    }
}

TEST(TrainNetworks, QuantisedFilesPlayAsTrained) {
    // A short training run on teacher-free targets, quantised and written as the opponent's
    // files: the opponent's value and both kinds of move prior must equal the trainer's
    // forward pass bit for bit, with the integer hidden layer in use.
    auto positions = random_positions(120, 5);
    std::vector<NetSample> samples;
    for (auto& [board, side] : positions) {
        NetSample s;
        s.pieces = piece_feature_indices(board, side);
        s.linear = board.evaluate(side);
        s.target = sigmoid(s.linear / 400.0);
        for (const Move& m : board.generate_moves(side)) {
            s.moves.emplace_back(canonical_square(side, m.from_x, m.from_y),
                                 canonical_square(side, m.to_x, m.to_y));
            s.move_target.push_back(s.moves.size() == 1 ? 1.0 : 0.0);
        }
        samples.push_back(s);
    }
    NetTrainConfig config;
    config.epochs = 2;
    ValueNet value = make_value_net(8, 1);
    PolicyNet policy = make_policy_net(8, 4, 2);
    train_value_net(value, samples, config);
    train_policy_net(policy, samples, config);
    test::AssetFolder folder;
    folder.put_json("mobile_nnue.json", quantise_value_net(value, 300));
    folder.put_json("mobile_policy.json", quantise_policy_net(policy, 300));
    BookAI ai(MonotonicClock{}, folder.dir());
    ASSERT_TRUE(ai.load_mobile_nnue());
    ASSERT_TRUE(ai.load_mobile_policy());
    ASSERT_TRUE(read_nnue_file(folder.path("mobile_nnue.json"))->grid.exact);
    ASSERT_TRUE(read_policy_file(folder.path("mobile_policy.json"))->grid.exact);
    ai.set_strong_mode(true);
    std::vector<double> hidden(8), latent(4);
    for (auto& [board, side] : positions) {
        const auto pieces = piece_feature_indices(board, side);
        value_hidden(value, pieces, hidden.data());
        ASSERT_EQ(ai.mobile_nnue_value(board, side), value_output(value, hidden.data()));
        policy_latent(policy, pieces, latent.data());
        for (const Move& m : board.generate_moves(side)) {
            const int a = canonical_square(side, m.from_x, m.from_y);
            const int b = canonical_square(side, m.to_x, m.to_y);
            ASSERT_EQ(ai.mobile_nnue_prior(board, side, m),
                      value_prior(value, hidden.data(), a, b));
            ASSERT_EQ(ai.mobile_policy_prior(board, side, m),
                      policy_prior(policy, latent.data(), a, b));
        }
    }
}

TEST(TrainLinearFit, RecoversAKnownScaleAndWeights) {
    // Targets made by a known model: the logistic scale and the fit must find it again.
    auto positions = random_positions(400, 9);
    LinearModel truth = LinearModel::defaults();
    truth.base[0] = 1.3;  // chariots worth more than the default
    truth.strategy[28] = 0.4;
    std::vector<PositionFeatures> features;
    std::vector<double> evals, targets;
    for (auto& [board, side] : positions) {
        features.push_back(position_features(board, side));
        evals.push_back(linear_eval(truth, features.back()));
        targets.push_back(sigmoid(evals.back() / 500.0));
    }
    EXPECT_NEAR(fit_logistic_scale(evals, targets), 500.0, 5.0);
    LinearFitConfig config;
    config.scale = 500.0;
    config.iterations = 600;
    config.l2_base = config.l2_outcome = config.l2_pst = config.l2_strategy = 0;
    const LinearModel fitted = fit_linear(features, targets, config);
    // Chariot material is also reachable through the outcome and table weights, so the
    // test asks for the known model's predictions, not its exact weights.
    double before = 0, after = 0;
    for (std::size_t i = 0; i < features.size(); ++i) {
        before += std::fabs(sigmoid(linear_eval(LinearModel::defaults(), features[i]) / 500.0) -
                            targets[i]);
        after += std::fabs(sigmoid(linear_eval(fitted, features[i]) / 500.0) - targets[i]);
    }
    before /= static_cast<double>(features.size());
    after /= static_cast<double>(features.size());
    EXPECT_GT(before, 0.02);
    EXPECT_LT(after, before / 3);
}

}  // namespace
}  // namespace xq::train
