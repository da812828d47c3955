// xq-ai: command-line front end of the built-in opponent.
//   xq-ai bench [--depth N] [--positions N] [--assets DIR]
//       searches every bench position to depth N (5 by default) with noise, mistakes and
//       books off, one fresh search each; prints each position's nodes and time, then
//       "nodes: <total>" (the signature: it changes only when the search does), "time-ms:
//       <total>" and "nps: <nodes per second>". Without --assets no model file is read;
//       --positions takes only the first N positions.
//   xq-ai make-models DIR [--hidden H] [--latent L] [--seed S]
//       writes model files with random weights of the given shape (32 and 32 by default).
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "ai/book_ai.h"
#include "tools/play/game_track.h"
#include "tools/xq-ai/bench_positions.h"
#include "tools/xq-ai/random_models.h"

namespace {

bool read_int(const char* text, int lo, int hi, int& out) {
    const char* end = text + std::strlen(text);
    auto [p, ec] = std::from_chars(text, end, out);
    return ec == std::errc() && p == end && out >= lo && out <= hi;
}

std::int64_t now_ms() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

int usage() {
    std::fprintf(stderr,
                 "usage: xq-ai bench [--depth N] [--positions N] [--assets DIR]\n"
                 "       xq-ai make-models DIR [--hidden H] [--latent L] [--seed S]\n");
    return 2;
}

int bench(int argc, char** argv) {
    int depth = 5;
    int limit = 1000;
    std::string assets;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--depth" && i + 1 < argc) {
            if (!read_int(argv[++i], 1, 32, depth)) return usage();
        } else if (a == "--positions" && i + 1 < argc) {
            if (!read_int(argv[++i], 1, 1000, limit)) return usage();
        } else if (a == "--assets" && i + 1 < argc) {
            assets = argv[++i];
        } else {
            return usage();
        }
    }
    std::int64_t total_nodes = 0, total_ms = 0;
    for (const auto& pos : xq::tools::bench_positions()) {
        if (limit-- <= 0) break;
        const auto game = xq::play::GameTrack::from_fen(pos.fen);
        if (!game) {
            std::fprintf(stderr, "bad bench position %s\n", pos.label);
            return 1;
        }
        xq::BookAI ai(now_ms, assets.empty() ? "/nonexistent" : assets, 1);
        if (!assets.empty() && !ai.load_evaluation_profile()) {
            std::fprintf(stderr, "no ai_model.json in %s\n", assets.c_str());
            return 1;
        }
        xq::BoardState board = game->board();
        const std::int64_t t0 = now_ms();
        const xq::Move m =
            ai.best_move(board, game->side_to_move(), depth, 1000000000, 0.0, 0.0, 0.0, 0.0);
        const std::int64_t ms = now_ms() - t0;
        total_nodes += ai.last_node_count();
        total_ms += ms;
        std::printf("%-14s depth %d  nodes %10lld  %7lld ms  %s\n", pos.label,
                    ai.last_completed_depth(), static_cast<long long>(ai.last_node_count()),
                    static_cast<long long>(ms),
                    m.is_none() ? "(none)" : xq::BoardState::move_to_ucci(m).c_str());
        std::fflush(stdout);
    }
    std::printf("nodes: %lld\n", static_cast<long long>(total_nodes));
    std::printf("time-ms: %lld\n", static_cast<long long>(total_ms));
    std::printf("nps: %lld\n",
                static_cast<long long>(total_ms > 0 ? total_nodes * 1000 / total_ms : 0));
    return 0;
}

int make_models(int argc, char** argv) {
    if (argc < 3) return usage();
    const std::string dir = argv[2];
    int hidden = 32, latent = 32, seed = 1;
    for (int i = 3; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        int* target = a == "--hidden"   ? &hidden
                      : a == "--latent" ? &latent
                      : a == "--seed"   ? &seed
                                        : nullptr;
        if (!target || !read_int(argv[i + 1], 1, 1 << 20, *target)) return usage();
    }
    if (!xq::tools::write_random_models(dir, hidden, latent, static_cast<std::uint64_t>(seed))) {
        std::fprintf(stderr, "cannot write model files into %s\n", dir.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    const std::string cmd = argv[1];
    if (cmd == "bench") return bench(argc, argv);
    if (cmd == "make-models") return make_models(argc, argv);
    return usage();
}
