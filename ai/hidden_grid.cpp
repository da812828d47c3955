#include "ai/hidden_grid.h"

#include <cmath>

namespace xq {

namespace {

// Bounds that keep every sum of up to 90 rows plus the bias inside an int32 and every
// multiple of the unit exact in a double.
constexpr double ROW_LIMIT = 1 << 20;
constexpr double BIAS_LIMIT = 1 << 24;
// Past |x| = 20 tanh is 1 to double precision; the table stops there or at 2^15 steps.
constexpr double TANH_SPAN = 20.0;
constexpr int TANH_STEPS_LIMIT = 1 << 15;

}  // namespace

double HiddenGrid::tanh_exact(std::int32_t k) const {
    return std::tanh(static_cast<double>(k) * unit);
}

HiddenGrid make_hidden_grid(const std::vector<double>& embedding_q,
                            const std::vector<double>& hidden_bias, double embedding_scale,
                            int hidden_count) {
    HiddenGrid g;
    int exponent = 0;
    if (!(embedding_scale > 0) || std::frexp(embedding_scale, &exponent) != 0.5) return g;
    if (!std::isnormal(embedding_scale * (1.0 / (1 << 30)))) return g;
    g.unit = embedding_scale;
    g.hidden_count = hidden_count;
    g.embedding.resize(embedding_q.size());
    for (std::size_t i = 0; i < embedding_q.size(); ++i) {
        const double q = embedding_q[i];
        if (q != std::floor(q) || std::fabs(q) > ROW_LIMIT) return HiddenGrid{};
        g.embedding[i] = static_cast<std::int32_t>(q);
    }
    g.bias.resize(hidden_bias.size());
    for (std::size_t h = 0; h < hidden_bias.size(); ++h) {
        const double k = hidden_bias[h] / embedding_scale;
        if (k != std::floor(k) || std::fabs(k) > BIAS_LIMIT ||
            k * embedding_scale != hidden_bias[h])
            return HiddenGrid{};
        g.bias[h] = static_cast<std::int32_t>(k);
    }
    const double steps = std::ceil(TANH_SPAN / embedding_scale);
    g.tanh_limit = steps > TANH_STEPS_LIMIT ? TANH_STEPS_LIMIT : static_cast<int>(steps);
    g.tanh_table.resize(static_cast<std::size_t>(2 * g.tanh_limit + 1));
    for (int k = -g.tanh_limit; k <= g.tanh_limit; ++k)
        g.tanh_table[static_cast<std::size_t>(k + g.tanh_limit)] = g.tanh_exact(k);
    g.exact = true;
    return g;
}

}  // namespace xq
