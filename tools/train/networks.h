#pragma once
// The two small networks in training precision, their forward pass exactly as the
// opponent computes it (embedding sums, tanh, heads), gradient-descent training, and the
// quantisation into the files' integer arrays with power-of-two scales.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

namespace xq::train {

struct NetSample {
    std::vector<int> pieces;                 // piece feature indices seen from the side to move
    double linear = 0;                       // the evaluation without the network (fitted profile)
    double target = 0.5;                     // teacher win probability for the side to move
    double value_weight = 1;                 // 0: the position teaches the move heads only
    std::vector<std::pair<int, int>> moves;  // legal moves: canonical from, to
    std::vector<double> move_target;         // teacher preference over `moves`, sums to 1
};

struct ValueNet {
    int hidden = 0;
    std::vector<double> embedding, hidden_bias, value_weights, from_w, to_w, from_bias, to_bias;
    double value_bias = 0;
};

struct PolicyNet {
    int hidden = 0, latent = 0;
    std::vector<double> embedding, hidden_bias, projection, move_embedding, move_bias;
};

ValueNet make_value_net(int hidden, std::uint64_t seed);
PolicyNet make_policy_net(int hidden, int latent, std::uint64_t seed);

// The forward passes (the opponent's arithmetic, in the same order).
void value_hidden(const ValueNet& net, const std::vector<int>& pieces, double* hidden);
double value_output(const ValueNet& net, const double* hidden);  // -1..1
double value_prior(const ValueNet& net, const double* hidden, int from, int to);
void policy_latent(const PolicyNet& net, const std::vector<int>& pieces, double* latent);
double policy_prior(const PolicyNet& net, const double* latent, int from, int to);

struct NetTrainConfig {
    double eval_scale = 400;  // evaluation units per logit, as in the linear fit
    int epochs = 12;
    double rate = 2e-3;
    double move_weight = 1.0;  // the move heads' share of the value network's loss
    std::uint64_t seed = 16;
};

// Trains in place; returns the last epoch's mean loss.
double train_value_net(ValueNet& net, const std::vector<NetSample>& samples,
                       const NetTrainConfig& config);
double train_policy_net(PolicyNet& net, const std::vector<NetSample>& samples,
                        const NetTrainConfig& config);

// Replaces every quantised array by its integer grid (q x scale) and returns the file's
// JSON: integers in "_q" arrays, power-of-two scales, and the hidden biases rounded to
// the embedding's grid so that hidden sums are exact in any order.
nlohmann::json quantise_value_net(ValueNet& net, double policy_score_scale);
nlohmann::json quantise_policy_net(PolicyNet& net, double policy_score_scale);

}  // namespace xq::train
