/*
 * Scores a position's features under a set of weights and fits those weights to target win
 * probabilities. raw_terms forms four sums, which linear_eval scales and clamps. fit_linear uses
 * both in each iteration: the clamped score gives the prediction error, and the raw sums tell
 * which groups can still pass on a gradient. fit_logistic_scale separately finds the divisor that
 * turns scores into probabilities. Nothing is kept between calls.
 */
#include "tools/train/linear_fit.h"

#include <algorithm>
#include <cmath>

#include "ai/book_ai.h"

namespace xq::train {

LinearModel LinearModel::defaults() {
    LinearModel m;
    for (int i = 0; i < BASE_COUNT; ++i) m.base[i] = BASE_DEFAULTS[i];
    return m;
}

double sigmoid(double z) {
    return 1.0 / (1.0 + std::exp(-z));
}

double cross_entropy(double t, double p) {
    // Keeps both logarithms finite: a prediction of 0 against a target of 1 costs about 27.6
    // instead of infinity.
    p = std::clamp(p, 1e-12, 1 - 1e-12);
    return -(t * std::log(p) + (1 - t) * std::log(1 - p));
}

double pearson(const std::vector<double>& a, const std::vector<double>& b) {
    const double n = static_cast<double>(a.size());
    double ma = 0, mb = 0;
    for (std::size_t i = 0; i < a.size(); ++i) ma += a[i], mb += b[i];
    ma /= n, mb /= n;
    double sab = 0, saa = 0, sbb = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        sab += (a[i] - ma) * (b[i] - mb);
        saa += (a[i] - ma) * (a[i] - ma);
        sbb += (b[i] - mb) * (b[i] - mb);
    }
    // Empty series also return 0, because neither spread is above zero.
    return saa > 0 && sbb > 0 ? sab / std::sqrt(saa * sbb) : 0;
}

namespace {

// Sums before scaling and clamping, kept apart because each learned group is clamped on its own.
struct Terms {
    double base = 0, outcome = 0, pst = 0, strategy = 0;
};

Terms raw_terms(const LinearModel& m, const PositionFeatures& f) {
    Terms t;
    t.base = f.constant;
    for (int i = 0; i < BASE_COUNT; ++i) t.base += m.base[i] * f.base[i];
    for (int i = 0; i < OUTCOME_FEATURE_COUNT; ++i) t.outcome += m.outcome[i] * f.outcome[i];
    for (const auto& [i, v] : f.pst) t.pst += m.pst[static_cast<std::size_t>(i)] * v;
    for (int i = 0; i < TEACHER_STRATEGY_COUNT; ++i) t.strategy += m.strategy[i] * f.strategy[i];
    return t;
}

}  // namespace

double linear_eval(const LinearModel& m, const PositionFeatures& f) {
    const Terms t = raw_terms(m, f);
    // The base part is the only one without a clamp.
    return t.base + std::clamp(t.outcome * OUTCOME_SCORE_SCALE, -2400.0, 2400.0) +
           std::clamp(t.pst * TEACHER_PST_SCORE_SCALE, -3000.0, 3000.0) +
           std::clamp(t.strategy * TEACHER_STRATEGY_SCORE_SCALE, -2400.0, 2400.0);
}

double fit_logistic_scale(const std::vector<double>& x, const std::vector<double>& target) {
    auto loss = [&](double k) {
        double sum = 0;
        for (std::size_t i = 0; i < x.size(); ++i)
            sum += cross_entropy(target[i], sigmoid(x[i] / k));
        return sum;
    };
    double best = 100, best_loss = loss(best);
    // Each try is 5 % above the last, about 140 in all. Only a strictly lower loss replaces the
    // starting value, so empty input returns 100.
    for (double k = 20; k <= 20000; k *= 1.05) {
        const double l = loss(k);
        if (l < best_loss) best_loss = l, best = k;
    }
    // Refines around the grid's best in steps from 2 % down to about 0.01 %: at 400 the first pass
    // tries 392 and 408. Both candidates are fixed before either is measured.
    for (double step = best * 0.02; step > best * 1e-4; step *= 0.5) {
        for (double k : {best - step, best + step}) {
            // A candidate that is not positive gets a loss that cannot win, so loss never divides
            // by zero.
            const double l = k > 0 ? loss(k) : best_loss + 1;
            if (l < best_loss) best_loss = l, best = k;
        }
    }
    return best;
}

LinearModel fit_linear(const std::vector<PositionFeatures>& features,
                       const std::vector<double>& target, const LinearFitConfig& c) {
    // One flat parameter vector: base, outcome, pst, strategy.
    constexpr int NB = BASE_COUNT, NO = OUTCOME_FEATURE_COUNT, NP = TEACHER_PST_COUNT,
                  NS = TEACHER_STRATEGY_COUNT;
    // step_of, param and the offsets into grad all rely on this group order and must change
    // together.
    constexpr int N = NB + NO + NP + NS;
    LinearModel m = LinearModel::defaults();
    std::vector<double> grad(N), mom(N, 0), vel(N, 0);
    // Steps per group: the profile's scales are near 1, its weights near 10..100.
    auto step_of = [&](int i) {
        // The first six base entries are scales; the other three default to 8, 80 and 12 and need
        // larger steps, since an Adam step is roughly this size whatever the gradient's size.
        if (i < NB) return i < 6 ? 0.004 : 0.3;
        if (i < NB + NO) return 0.004;
        if (i < NB + NO + NP) return 0.002;
        return 0.004;
    };
    auto param = [&](int i) -> double& {
        if (i < NB) return m.base[i];
        if (i < NB + NO) return m.outcome[i - NB];
        if (i < NB + NO + NP) return m.pst[i - NB - NO];
        return m.strategy[i - NB - NO - NP];
    };
    const double n = static_cast<double>(features.size());
    for (int it = 1; it <= c.iterations; ++it) {
        std::fill(grad.begin(), grad.end(), 0.0);
        for (std::size_t s = 0; s < features.size(); ++s) {
            const PositionFeatures& f = features[s];
            const Terms t = raw_terms(m, f);
            const double z = linear_eval(m, f);
            // Slope of the mean cross-entropy with respect to the score. At score 0, target 0.7
            // and scale 400 it is -0.2 / 400 = -0.0005 before the division by n, which pushes the
            // score up.
            const double dz = (sigmoid(z / c.scale) - target[s]) / c.scale / n;
            for (int i = 0; i < NB; ++i) grad[i] += dz * f.base[i];
            const double o = t.outcome * OUTCOME_SCORE_SCALE;
            // Beyond its clamp a group no longer changes the score, so this position gives its
            // weights no gradient. The two groups below follow the same rule.
            if (o > -2400 && o < 2400)
                for (int i = 0; i < NO; ++i)
                    grad[NB + i] += dz * OUTCOME_SCORE_SCALE * f.outcome[i];
            const double p = t.pst * TEACHER_PST_SCORE_SCALE;
            if (p > -3000 && p < 3000)
                for (const auto& [i, v] : f.pst)
                    grad[NB + NO + i] += dz * TEACHER_PST_SCORE_SCALE * v;
            const double st = t.strategy * TEACHER_STRATEGY_SCORE_SCALE;
            if (st > -2400 && st < 2400)
                for (int i = 0; i < NS; ++i)
                    grad[NB + NO + NP + i] += dz * TEACHER_STRATEGY_SCORE_SCALE * f.strategy[i];
        }
        for (int i = 0; i < NB; ++i) {
            const double d = BASE_DEFAULTS[i];
            // Measures the deviation relative to the default: moving 80 to 88 costs as much as
            // moving 1 to 1.1. The defaults must therefore not be zero.
            grad[i] += 2 * c.l2_base * (m.base[i] - d) / (d * d);
        }
        for (int i = 0; i < NO; ++i) grad[NB + i] += 2 * c.l2_outcome * m.outcome[i];
        for (int i = 0; i < NP; ++i) grad[NB + NO + i] += 2 * c.l2_pst * m.pst[i];
        for (int i = 0; i < NS; ++i) grad[NB + NO + NP + i] += 2 * c.l2_strategy * m.strategy[i];
        const double b1 = 0.9, b2 = 0.999;
        for (int i = 0; i < N; ++i) {
            mom[i] = b1 * mom[i] + (1 - b1) * grad[i];
            vel[i] = b2 * vel[i] + (1 - b2) * grad[i] * grad[i];
            // The running means start at zero and would be too small early on. In iteration 1 the
            // mean is 0.1 of the gradient, and dividing by 0.1 restores it; counting from 0 would
            // divide by zero.
            const double mh = mom[i] / (1 - std::pow(b1, it));
            const double vh = vel[i] / (1 - std::pow(b2, it));
            double& w = param(i);
            w -= step_of(i) * mh / (std::sqrt(vh) + 1e-12);
            const double limit = i < NB ? 1e4 : (i < NB + NO ? 3.0 : 2.0);
            // Base weights may not fall below 0, so a scale or penalty cannot change its sign.
            w = std::clamp(w, i < NB ? 0.0 : -limit, limit);
        }
    }
    return m;
}

}  // namespace xq::train
