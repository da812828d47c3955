// xq-match: plays a match between two players and prints the score and the Elo
// difference of the first over the second. Usage:
//   xq-match [--games N] [--concurrency N] [--openings FILE] [--records FILE]
//            [--max-plies N] [--seed S] [--assets DIR] [--quiet] PLAYER_A PLAYER_B
// Player texts are described in players.h, for example
//   book:level=5,cap=1000
//   uci:movetime=1000,skill=10,cmd=/usr/games/fairy-stockfish
// Every finished game is written to the records file as one JSON line. The last line
// printed is "result: <A> vs <B>: W wins, D draws, L losses (N games); Elo d +/- e (95%)".
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

#include "tools/match/match.h"

#ifndef XQ_MATCH_OPENINGS
// Used only when the build defines no path of its own; being relative, it is then looked up from
// the working directory.
#define XQ_MATCH_OPENINGS "openings.txt"
#endif
#ifndef XQ_MATCH_ASSETS
#define XQ_MATCH_ASSETS "assets"
#endif

namespace {

// Returns the exit code 2 itself, so that main can print the help and stop in one statement. The
// same code is used for bad player texts and files that cannot be opened.
int usage() {
    std::fprintf(stderr,
                 "usage: xq-match [--games N] [--concurrency N] [--openings FILE] "
                 "[--records FILE] [--max-plies N] [--seed S] [--assets DIR] [--quiet] "
                 "PLAYER_A PLAYER_B\n"
                 "  PLAYER: book:level=L[,depth=D][,time=MS][,cap=MS]\n"
                 "          chess:depth=D[,time=MS]\n"
                 "          uci:movetime=MS[,skill=N][,option=NAME=VALUE][,dialect=...],"
                 "cmd=PROGRAM ARG...\n");
    return 2;
}

// The whole text must be one decimal number: comparing p with end rejects "10x", and from_chars
// reports an error for empty text and for values that overflow. The range check comes after
// parsing, so out may already be changed when this returns false; "0" for --games stores 0 and
// then fails. Callers must stop on false.
bool read_number(const char* text, long long lo, long long hi, long long& out) {
    const char* end = text + std::strlen(text);
    auto [p, ec] = std::from_chars(text, end, out);
    return ec == std::errc() && p == end && out >= lo && out <= hi;
}

// Milliseconds from a clock that never jumps back. Its zero point is arbitrary, so only
// differences between two readings mean anything.
xq::MonotonicClock steady_clock_ms() {
    return [] {
        return static_cast<std::int64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                             std::chrono::steady_clock::now().time_since_epoch())
                                             .count());
    };
}

}  // namespace

int main(int argc, char** argv) {
    using namespace xq::match;
    // The option accepts 1 or more, so games stays 0 only when --games is absent, and run_match
    // then plays two games per opening.
    long long games = 0, concurrency = 1, max_plies = DEFAULT_MAX_PLIES, seed = 1;
    std::string openings_path = XQ_MATCH_OPENINGS, records_path, assets = XQ_MATCH_ASSETS;
    bool quiet = false;
    std::vector<std::string> players;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option given as the last argument has no value, so it falls through its own branch to
        // the "--" check below and ends in the usage text.
        const bool has_value = i + 1 < argc;
        if (arg == "--quiet") {
            quiet = true;
        } else if (arg == "--games" && has_value) {
            if (!read_number(argv[++i], 1, 1000000, games)) return usage();
        } else if (arg == "--concurrency" && has_value) {
            if (!read_number(argv[++i], 1, 256, concurrency)) return usage();
        } else if (arg == "--max-plies" && has_value) {
            if (!read_number(argv[++i], 1, 100000, max_plies)) return usage();
        } else if (arg == "--seed" && has_value) {
            // The range keeps the seed non-negative, so the later cast to an unsigned type
            // preserves its value.
            if (!read_number(argv[++i], 0, 1LL << 62, seed)) return usage();
        } else if (arg == "--openings" && has_value) {
            openings_path = argv[++i];
        } else if (arg == "--records" && has_value) {
            records_path = argv[++i];
        } else if (arg == "--assets" && has_value) {
            assets = argv[++i];
        } else if (arg.rfind("--", 0) == 0) {
            return usage();
        } else {
            players.push_back(arg);
        }
    }
    if (players.size() != 2) return usage();

    std::string error;
    const auto spec_a = parse_player_spec(players[0], error);
    // The comma expression prints the message and then yields 2 as the exit code.
    if (!spec_a) return std::fprintf(stderr, "%s\n", error.c_str()), 2;
    const auto spec_b = parse_player_spec(players[1], error);
    if (!spec_b) return std::fprintf(stderr, "%s\n", error.c_str()), 2;
    OpeningsResult openings = load_openings(openings_path);
    if (!openings.error.empty()) {
        std::fprintf(stderr, "openings: %s\n", openings.error.c_str());
        return 2;
    }
    std::ofstream records;
    if (!records_path.empty()) {
        // Opening here empties an existing records file, and a path that cannot be written is
        // reported before any game is played.
        records.open(records_path, std::ios::trunc);
        if (!records) {
            std::fprintf(stderr, "cannot write %s\n", records_path.c_str());
            return 2;
        }
    }

    const std::string name_a = player_name(*spec_a);
    std::string name_b = player_name(*spec_b);
    // Two identical player texts would give a result line with the same name on both sides; the
    // mark keeps B apart.
    if (name_b == name_a) name_b += "'";
    MatchConfig config;
    // Workers call these factories from their own threads, and each call builds a new player. The
    // captured specs and assets path are locals of main, which is enough because run_match joins
    // its workers before it returns.
    config.a = [&] { return make_player(*spec_a, assets, steady_clock_ms()); };
    config.b = [&] { return make_player(*spec_b, assets, steady_clock_ms()); };
    config.openings = std::move(openings.openings);
    // These casts cannot lose digits, since the option limits above all fit in an int.
    config.games = static_cast<int>(games);
    config.concurrency = static_cast<int>(concurrency);
    config.max_plies = static_cast<int>(max_plies);
    config.seed = static_cast<std::uint64_t>(seed);
    int done = 0, w = 0, d = 0, l = 0;
    // run_match calls this while holding its lock, so the counters, the stream and the progress
    // line need no lock here.
    config.on_game = [&](const GameRecord& rec, bool a_red) {
        ++done;
        // The winner is a colour, not a player, so it is compared with the colour A had. With A on
        // Black a_side is -1, and a winner of -1 counts as a win for A.
        const int a_side = a_red ? 1 : -1;
        (rec.winner == 0 ? d : rec.winner == a_side ? w : l)++;
        // Flushing after each game keeps the finished ones in the file if the match is
        // interrupted. Lines follow finishing order, so the index inside each record identifies
        // the game.
        if (records) records << record_json(rec) << '\n' << std::flush;
        if (!quiet)
            std::fprintf(stderr, "game %d (opening %d, %s on Red): %s %s, %zu plies; +%d =%d -%d\n",
                         rec.index + 1, rec.opening + 1, a_red ? "A" : "B",
                         result_text(rec.winner).c_str(), rec.reason.c_str(), rec.moves.size(), w,
                         d, l);
    };
    const MatchResult result = run_match(config);
    // Progress goes to stderr and only this line to stdout, so the result can be piped on its own.
    std::printf("result: %s\n", result_line(name_a, name_b, result).c_str());
    return 0;
}
