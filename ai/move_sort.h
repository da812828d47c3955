#pragma once
// The move ordering sort both searchers use at every node.
#include <cstddef>
#include <cstdint>

#include "rules/move.h"

namespace xq {

// Sorts moves by key, highest first; `keys[i]` belongs to `moves[i]` and is moved with it.
// Insertion sort: stable (equal keys keep generation order, which the searched tree
// depends on), no allocation, and the lists are short (at most a few dozen moves).
inline void sort_by_keys(MoveList& moves, std::int64_t* keys) {
    const std::size_t n = moves.size();
    for (std::size_t i = 1; i < n; ++i) {
        const std::int64_t k = keys[i];
        const Move m = moves[i];
        std::size_t j = i;
        while (j > 0 && keys[j - 1] < k) {
            keys[j] = keys[j - 1];
            moves[j] = moves[j - 1];
            --j;
        }
        keys[j] = k;
        moves[j] = m;
    }
}

}  // namespace xq
