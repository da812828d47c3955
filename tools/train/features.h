#pragma once
// The exact features of the built-in opponent's evaluation outside endgame mode, laid
// out so that the evaluation is a function of one weight vector:
//
//   evaluate = constant + base . profile_part
//            + clamp(220 x outcome_weights . outcome_features, +-2400)
//            + clamp(700 x pst_weights . pst_features, +-3000)
//            + clamp(700 x strategy_weights . strategy_features, +-2400)
//            (+ the value network's term, trained separately)
//
// The profile part is linear once "material_scale" stays 1: the per-type material scales,
// "position_scale", "guard_weight", "facing_penalty" and "aggression_weight" (style 0).
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "ai/model_files.h"
#include "rules/board_state.h"

namespace xq::train {

// The profile keys the fit adjusts, in the order of PositionFeatures::base.
inline constexpr int BASE_COUNT = 9;
inline constexpr const char* BASE_KEYS[BASE_COUNT] = {
    "chariot_scale",  "cannon_scale", "horse_scale",    "soldier_scale",    "guard_piece_scale",
    "position_scale", "guard_weight", "facing_penalty", "aggression_weight"};
inline constexpr double BASE_DEFAULTS[BASE_COUNT] = {1, 1, 1, 1, 1, 1, 8.0, 80.0, 12.0};

struct PositionFeatures {
    double constant = 0;  // the king material, which no key scales
    std::array<double, BASE_COUNT> base{};
    std::array<double, OUTCOME_FEATURE_COUNT> outcome{};
    std::vector<std::pair<int, double>> pst;  // sparse: index 0..1259, value
    std::array<double, TEACHER_STRATEGY_COUNT> strategy{};
};

PositionFeatures position_features(const BoardState& position, int side);

// The teacher strategy features before their weights (each already clamped to -2..2).
std::array<double, TEACHER_STRATEGY_COUNT> strategy_features(const BoardState& position, int side);

// Network inputs: the piece feature indices (channel + type - 1) x 90 + canonical square
// seen from `side`, in board scan order.
std::vector<int> piece_feature_indices(const BoardState& position, int side);
// A move's canonical from- and to-square for its mover.
int canonical_square(int side, int x, int y);

}  // namespace xq::train
