// The mate solver on the packaged mates in five with 8 to 10 pieces: each is proven from
// scratch (empty table: every shorter length refuted, then the mate and its main line),
// and fairy-stockfish is timed finding the same mate ("go mate 5") in the same run.
//   bench_endgame_solver COLLECTION.json [ENGINE]
// prints each position's times, then the medians and their ratio; the last line is
// "endgame_solver: MEDIAN_SECONDS".
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tools/endgame_gen/fairy_engine.h"
#include "tools/endgame_solver/mate_solver.h"

namespace {

double median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

double seconds_since(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_endgame_solver COLLECTION.json [ENGINE]\n");
        return 2;
    }
    std::ifstream in(argv[1]);
    nlohmann::json all;
    try {
        in >> all;
    } catch (const std::exception&) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    xq::endgame::FairyEngine fairy;
    const bool engine = fairy.start(argc > 2 ? argv[2] : xq::endgame::FAIRY_STOCKFISH);
    xq::endgame::MateSolver solver(22);
    std::vector<double> ours, theirs;
    for (const auto& e : all) {
        if (e.value("mate_in", 0) != 5) continue;
        const std::string fen = e["fen"].get<std::string>();
        xq::BoardState b;
        const int pieces = b.from_fen(fen);
        if (pieces < 8 || pieces > 10) continue;
        solver.clear_table();
        solver.reset_nodes();
        const auto t0 = std::chrono::steady_clock::now();
        const auto line = solver.solve(b, e["side"].get<int>(), 5);
        const double s = seconds_since(t0);
        if (line.verdict != xq::endgame::Verdict::MATES || line.moves != 5) {
            std::fprintf(stderr, "%s: not proven a mate in 5\n", fen.c_str());
            return 1;
        }
        ours.push_back(s);
        std::printf("%s  ours %.3f s (%lld nodes)", fen.c_str(), s,
                    static_cast<long long>(solver.nodes()));
        if (engine) {
            const auto t1 = std::chrono::steady_clock::now();
            const auto a = fairy.go(fen, "mate 5");
            const double f = seconds_since(t1);
            if (a.ok && a.mate == 5) {
                theirs.push_back(f);
                std::printf("  fairy-stockfish %.3f s", f);
            } else {
                std::printf("  fairy-stockfish gave mate %d", a.mate);
            }
        }
        std::printf("\n");
    }
    if (ours.empty()) {
        std::fprintf(stderr, "no mate in 5 with 8 to 10 pieces in %s\n", argv[1]);
        return 1;
    }
    std::printf("positions: %zu, ours: median %.3f s, worst %.3f s\n", ours.size(), median(ours),
                *std::max_element(ours.begin(), ours.end()));
    if (!theirs.empty())
        std::printf("fairy-stockfish (go mate 5): median %.3f s; ours / theirs %.2f\n",
                    median(theirs), median(ours) / median(theirs));
    std::printf("endgame_solver: %.3f\n", median(ours));
    return 0;
}
