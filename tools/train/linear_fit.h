#pragma once
// The linear parts of the evaluation and their fit: regularised logistic regression of the
// teacher's win probability on the exact features, through the evaluation's own clamps.
#include <array>
#include <vector>

#include "tools/train/features.h"

namespace xq::train {

struct LinearModel {
    std::array<double, BASE_COUNT> base{};
    std::array<double, OUTCOME_FEATURE_COUNT> outcome{};
    std::array<double, TEACHER_PST_COUNT> pst{};
    std::array<double, TEACHER_STRATEGY_COUNT> strategy{};
    static LinearModel defaults();  // the profile's defaults, no learned terms
};

// The evaluation (outside endgame mode, style 0, without the network) under `model`.
double linear_eval(const LinearModel& model, const PositionFeatures& f);

double sigmoid(double z);

// The scale K of p = sigmoid(x / K) that best explains the targets (cross-entropy, targets
// in 0..1), searched on a logarithmic grid and refined.
double fit_logistic_scale(const std::vector<double>& x, const std::vector<double>& target);

struct LinearFitConfig {
    double scale = 400;  // evaluation units per logit
    int iterations = 400;
    double l2_base = 3e-3;  // pulls the profile towards its defaults (relative units)
    double l2_outcome = 1e-3;
    double l2_pst = 2e-2;
    double l2_strategy = 1e-3;
};

// Full-batch Adam on the mean cross-entropy plus the penalties; weights are kept inside
// the loader's clamps (outcome 3, tables and strategy 2).
LinearModel fit_linear(const std::vector<PositionFeatures>& features,
                       const std::vector<double>& target, const LinearFitConfig& config);

double cross_entropy(double target, double p);

// Pearson correlation of two equally long series (0 when either is constant).
double pearson(const std::vector<double>& a, const std::vector<double>& b);

}  // namespace xq::train
