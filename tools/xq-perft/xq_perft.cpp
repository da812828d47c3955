// xq-perft FEN DEPTH [--divide]: counts the leaf positions of the legal-move tree.
// With --divide, one line per root move (its move code and its count), then the total.
// Exit status 2 for a malformed position text or bad arguments.
#include <charconv>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "rules/board_state.h"
#include "rules/game.h"
#include "rules/perft.h"

namespace {

int usage() {
    std::fprintf(stderr, "usage: xq-perft FEN DEPTH [--divide]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) return usage();
    bool divide = false;
    if (argc == 4) {
        if (std::string_view(argv[3]) != "--divide") return usage();
        divide = true;
    }
    const std::string_view fen = argv[1];
    const std::string_view depth_text = argv[2];
    int depth = -1;
    const auto [end, ec] =
        std::from_chars(depth_text.data(), depth_text.data() + depth_text.size(), depth);
    if (ec != std::errc() || end != depth_text.data() + depth_text.size() || depth < 0 ||
        depth > 32) {
        std::fprintf(stderr, "xq-perft: depth must be a whole number from 0 to 32, got \"%s\"\n",
                     argv[2]);
        return 2;
    }
    xq::BoardState board;
    const std::optional<int> side_field = xq::fen_side(fen);
    if (board.from_fen(fen) < 0 || !side_field) {
        std::fprintf(stderr,
                     "xq-perft: malformed position text \"%s\" (expected ten ranks of piece "
                     "letters krnbacp/KRNBACP and digits, nine points each, then w or b)\n",
                     argv[1]);
        return 2;
    }
    const int side = *side_field;
    if (divide) {
        std::uint64_t total = 0;
        for (const auto& [code, count] : xq::perft_divide(board, side, depth)) {
            std::printf("%s: %llu\n", code.c_str(), static_cast<unsigned long long>(count));
            total += count;
        }
        if (depth == 0) total = 1;
        std::printf("total: %llu\n", static_cast<unsigned long long>(total));
    } else {
        std::printf("%llu\n", static_cast<unsigned long long>(xq::perft(board, side, depth)));
    }
    return 0;
}
