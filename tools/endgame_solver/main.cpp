// xq-mate: the shortest mate of one position.
//   xq-mate [--checks] [--nodes N] [--repeat K] FEN [MAX_MOVES]
// prints "mate N: MOVES... (NODES nodes)" or "no mate within MAX" and exits 0, or 2 on
// bad arguments. --checks tries only checking attacker moves; --repeat solves the same
// position K times with a cleared table (for timing).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "rules/board_state.h"
#include "tools/endgame_solver/mate_solver.h"

int main(int argc, char** argv) {
    bool checks = false;
    long long nodes = 0;
    int repeat = 1;
    std::string fen;
    int max_moves = 7;
    int positional = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--checks") {
            checks = true;
        } else if (a == "--nodes" && i + 1 < argc) {
            nodes = std::atoll(argv[++i]);
        } else if (a == "--repeat" && i + 1 < argc) {
            repeat = std::atoi(argv[++i]);
        } else if (positional == 0) {
            fen = a;
            ++positional;
        } else if (positional == 1) {
            max_moves = std::atoi(a.c_str());
            ++positional;
        } else {
            std::fprintf(stderr, "unexpected argument: %s\n", a.c_str());
            return 2;
        }
    }
    xq::BoardState board;
    if (fen.empty() || board.from_fen(fen) < 0 || max_moves < 1 || max_moves > 12) {
        std::fprintf(stderr, "usage: xq-mate [--checks] [--nodes N] [--repeat K] FEN [MAX]\n");
        return 2;
    }
    const auto space = fen.find(' ');
    const int side = space != std::string::npos && fen.compare(space + 1, 1, "b") == 0
                         ? xq::BoardState::BLACK
                         : xq::BoardState::RED;
    xq::endgame::MateSolver solver(22);
    solver.set_checks_only(checks);
    solver.set_node_limit(nodes);
    xq::endgame::MateLine line;
    for (int r = 0; r < (repeat < 1 ? 1 : repeat); ++r) {
        solver.clear_table();
        solver.reset_nodes();
        line = solver.solve(board, side, max_moves);
    }
    if (line.verdict == xq::endgame::Verdict::MATES) {
        std::printf("mate %d:", line.moves);
        for (const auto& m : line.line) std::printf(" %s", xq::BoardState::move_to_ucci(m).c_str());
        std::printf(" (%lld nodes)\n", static_cast<long long>(solver.nodes()));
    } else if (line.verdict == xq::endgame::Verdict::FAILS) {
        std::printf("no mate within %d (%lld nodes)\n", max_moves,
                    static_cast<long long>(solver.nodes()));
    } else {
        std::printf("unknown: node limit reached (%lld nodes)\n",
                    static_cast<long long>(solver.nodes()));
    }
    return 0;
}
