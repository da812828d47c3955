/*
 * Converts moves between ranks 0 to 9, one digit each, and the engine's ranks 1 to 10, so "b9c7"
 * becomes "b10c8" and back. Both directions check the whole text and return an empty string for
 * anything malformed.
 */
#include "tools/uci_child/fairy_dialect.h"

namespace xq::tools {

std::string to_engine_ranks(std::string_view ours) {
    if (ours.size() != 4) return {};
    std::string out;
    for (int i = 0; i < 4; i += 2) {
        const char file = ours[i];
        const char rank = ours[i + 1];
        if (file < 'a' || file > 'i' || rank < '0' || rank > '9') return {};
        out += file;
        out += std::to_string(rank - '0' + 1);
    }
    return out;
}

std::string from_engine_ranks(std::string_view theirs) {
    std::string out;
    std::size_t i = 0;
    for (int part = 0; part < 2; ++part) {
        if (i >= theirs.size() || theirs[i] < 'a' || theirs[i] > 'i') return {};
        out += theirs[i++];
        int rank = 0;
        std::size_t digits = 0;
        // Takes digits greedily, so "a10" reads as rank 10; the limit of three keeps the number
        // small.
        while (i < theirs.size() && theirs[i] >= '0' && theirs[i] <= '9' && digits < 3) {
            rank = rank * 10 + (theirs[i++] - '0');
            ++digits;
        }
        if (digits == 0 || rank < 1 || rank > 10) return {};
        out += static_cast<char>('0' + rank - 1);
    }
    // Left-over characters after the second square make the move invalid.
    if (i != theirs.size()) return {};
    return out;
}

}  // namespace xq::tools
