#pragma once
// The networks' hidden layer in integers. When a file's embedding scale is a power of two,
// its quantised embedding whole numbers and its hidden biases whole multiples of that
// scale, every hidden sum is an exact multiple of the scale: adding the pieces' integer
// rows gives bit for bit the sum the real-valued layer computes, in any order, and the
// tanh of such a sum can be read from a table of tanh(k x scale) made with the same tanh.
// Files that do not meet these terms keep the real-valued layer.
#include <cstdint>
#include <vector>

namespace xq {

struct HiddenGrid {
    bool exact = false;
    int hidden_count = 0;
    double unit = 0;                      // the embedding scale
    std::vector<std::int32_t> embedding;  // 1260 x H, the quantised rows
    std::vector<std::int32_t> bias;       // H, bias / unit
    int tanh_limit = 0;                   // the table covers k in [-limit, limit]
    std::vector<double> tanh_table;       // tanh(k x unit), index k + limit

    // tanh of the sum k x unit, as std::tanh gives it.
    double tanh_of(std::int32_t k) const {
        if (k >= -tanh_limit && k <= tanh_limit)
            return tanh_table[static_cast<std::size_t>(k + tanh_limit)];
        return tanh_exact(k);
    }
    double tanh_exact(std::int32_t k) const;
};

// The grid of a layer, or one with exact = false when the numbers do not allow it.
HiddenGrid make_hidden_grid(const std::vector<double>& embedding_q,
                            const std::vector<double>& hidden_bias, double embedding_scale,
                            int hidden_count);

}  // namespace xq
