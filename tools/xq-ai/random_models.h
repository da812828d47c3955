#pragma once
// Model files with random weights in the shapes the trained files have, so the cost of
// the trained terms and both networks can be measured before real files exist.
#include <cstdint>
#include <string>

namespace xq::tools {

// Writes ai_model.json, mobile_nnue.json (H hidden units, value head on) and
// mobile_policy.json (H hidden, L latent units) into `dir`. False on a write failure.
bool write_random_models(const std::string& dir, int hidden, int latent, std::uint64_t seed);

}  // namespace xq::tools
