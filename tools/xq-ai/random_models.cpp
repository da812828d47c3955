/*
 * Draws pseudo-random arrays and saves them as three JSON documents. One generator, seeded once,
 * is passed by reference through the helpers, so each draw depends on those before it: adding,
 * removing or reordering an array changes the numbers in the ones that follow. The documents are
 * completed in memory before the first is written.
 */
#include "tools/xq-ai/random_models.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <vector>

namespace xq::tools {

namespace {

// Draws lie in [lo, hi). The standard fixes the generator's sequence but not the distribution's
// algorithm, so one seed may give different numbers under another standard library.
std::vector<double> values(std::mt19937_64& rng, std::size_t n, double lo, double hi) {
    std::uniform_real_distribution<double> d(lo, hi);
    std::vector<double> out(n);
    for (double& v : out) v = d(rng);
    return out;
}

// Whole numbers for the quantised arrays and multiples of 1/256 for the hidden biases, as
// the trainer writes them, so the opponent takes the same integer hidden layer as with
// trained files.
std::vector<double> whole(std::mt19937_64& rng, std::size_t n, double lo, double hi) {
    // Rounding goes to the nearest whole number, halves away from zero, so 12.5 becomes 13 and
    // both ends of the range can occur.
    std::vector<double> out = values(rng, n, lo, hi);
    for (double& v : out) v = std::round(v);
    return out;
}
std::vector<double> on_grid(std::mt19937_64& rng, std::size_t n, double lo, double hi) {
    std::vector<double> out = values(rng, n, lo, hi);
    // The grid can carry a value slightly past its bound: 0.0999 * 256 is about 25.6, which rounds
    // to 26 and gives 0.1015625. Division by a power of two keeps the result exact.
    for (double& v : out) v = std::round(v * 256) / 256;
    return out;
}

// An existing file is overwritten. The directory must already exist, since opening a stream does
// not create it; a failed open leaves the stream in a failed state and gives false.
bool write(const std::string& path, const nlohmann::json& j) {
    std::ofstream out(path, std::ios::trunc);
    out << j.dump();
    return static_cast<bool>(out);
}

}  // namespace

bool write_random_models(const std::string& dir, int hidden, int latent, std::uint64_t seed) {
    std::mt19937_64 rng(seed);
    // Widened before the products below: a latent count of 1048576 needs 8100 * L = 8493465600
    // values, which a 32-bit int cannot hold.
    const auto H = static_cast<std::size_t>(hidden);
    const auto L = static_cast<std::size_t>(latent);

    nlohmann::json model;
    model["weights"] = nlohmann::json::object();
    model["outcome_weights"] = values(rng, 32, -0.5, 0.5);
    model["teacher_pst_weights"] = values(rng, 1260, -0.2, 0.2);
    model["teacher_strategy_weights"] = values(rng, 32, -0.3, 0.3);

    nlohmann::json nnue;
    nnue["format"] = 1;
    nnue["hidden_count"] = hidden;
    nnue["embedding_q"] = whole(rng, 1260 * H, -64, 64);
    nnue["hidden_bias"] = on_grid(rng, H, -0.1, 0.1);
    nnue["value_weights"] = values(rng, H, -0.2, 0.2);
    nnue["from_q"] = whole(rng, H * 90, -64, 64);
    nnue["from_bias"] = values(rng, 90, -0.1, 0.1);
    nnue["to_q"] = whole(rng, H * 90, -64, 64);
    nnue["to_bias"] = values(rng, 90, -0.1, 0.1);
    nnue["embedding_scale"] = 1.0 / 256;
    nnue["from_scale"] = 1.0 / 256;
    nnue["to_scale"] = 1.0 / 256;
    nnue["value_enabled"] = true;

    nlohmann::json policy;
    policy["format"] = 1;
    policy["hidden_count"] = hidden;
    policy["latent_count"] = latent;
    policy["embedding_q"] = whole(rng, 1260 * H, -64, 64);
    policy["hidden_bias"] = on_grid(rng, H, -0.1, 0.1);
    policy["projection_q"] = whole(rng, H * L, -64, 64);
    policy["move_embedding_q"] = whole(rng, 8100 * L, -64, 64);
    policy["move_bias"] = values(rng, 8100, -0.1, 0.1);
    policy["embedding_scale"] = 1.0 / 256;
    policy["projection_scale"] = 1.0 / 256;
    policy["move_embedding_scale"] = 1.0 / 256;

    // The first failure stops the chain, and files written before it stay on disk.
    return write(dir + "/ai_model.json", model) && write(dir + "/mobile_nnue.json", nnue) &&
           write(dir + "/mobile_policy.json", policy);
}

}  // namespace xq::tools
