// xq-endgames: makes and checks the packaged puzzle collections.
//
//   xq-endgames generate --seed S --worker I --workers W --want 1:300,2:250,...
//                        [--tries N] [--assets DIR] --out PART.jsonl
//       one worker's share of the wanted mates (n:count per length), one entry a line;
//       the same arguments always give the same file.
//   xq-endgames assemble --xqdao OUT.json --lanke OUT.json [--practical FILE.jsonl] PARTS...
//       both collections from the workers' parts: duplicates dropped, the mates sorted
//       into length categories and pattern categories, the practical endings added.
//   xq-endgames practical --seed S --count C [--nodes N] [--engine PATH] --out FILE.jsonl
//       practical endings confirmed by fairy-stockfish (appended, one entry a line).
//   xq-endgames --check FILE.json [--fast]
//       re-checks every entry (and, without --fast, re-proves every mate with the solver:
//       shortest, unique key at every attacking turn). Exit 1 when any entry fails.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tools/endgame_gen/collections.h"
#include "tools/endgame_gen/fairy_engine.h"
#include "tools/endgame_gen/longer_mates.h"
#include "tools/endgame_gen/placement.h"
#include "tools/endgame_gen/practical.h"
#include "tools/endgame_gen/puzzle_json.h"

namespace {

using namespace xq::endgame;

int usage() {
    std::fprintf(stderr,
                 "usage: xq-endgames generate --seed S --worker I --workers W --want n:c,... "
                 "[--tries N] [--assets DIR] --out FILE\n"
                 "       xq-endgames assemble --xqdao OUT --lanke OUT [--practical FILE] PARTS...\n"
                 "       xq-endgames --check FILE [--fast]\n");
    return 2;
}

// "RNCP" letters (chariot, horse, cannon, soldier) as piece types.
std::vector<int> attack_types(const std::string& letters) {
    std::vector<int> out;
    for (char c : letters) {
        if (c == 'R') out.push_back(xq::BoardState::CHARIOT);
        if (c == 'N') out.push_back(xq::BoardState::HORSE);
        if (c == 'C') out.push_back(xq::BoardState::CANNON);
        if (c == 'P') out.push_back(xq::BoardState::SOLDIER);
    }
    return out;
}

int generate(const std::map<std::string, std::string>& opt) {
    auto get = [&](const char* k, const char* d) {
        auto it = opt.find(k);
        return it == opt.end() ? std::string(d) : it->second;
    };
    const std::uint64_t seed = std::strtoull(get("seed", "1").c_str(), nullptr, 10);
    const int worker = std::atoi(get("worker", "0").c_str());
    const int workers = std::max(1, std::atoi(get("workers", "1").c_str()));
    const long long tries = std::atoll(get("tries", "200000").c_str());
    const std::string out_path = get("out", "");
    if (out_path.empty()) return usage();
    std::array<int, MAX_PUZZLE_MOVES + 1> want{};
    {
        const std::string spec = get("want", "1:10");
        std::size_t pos = 0;
        while (pos < spec.size()) {
            const std::size_t comma = spec.find(',', pos);
            const std::string item =
                spec.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
            const std::size_t colon = item.find(':');
            if (colon == std::string::npos) return usage();
            const int n = std::atoi(item.substr(0, colon).c_str());
            const int c = std::atoi(item.substr(colon + 1).c_str());
            if (n < 1 || n > MAX_PUZZLE_MOVES) return usage();
            // This worker's share: the counts are split as evenly as whole numbers allow.
            want[static_cast<std::size_t>(n)] = c / workers + (worker < c % workers ? 1 : 0);
            if (comma == std::string::npos) break;
            pos = comma + 1;
        }
    }
    MakerBudget budget;
    budget.proof_nodes = std::atoll(get("proof-nodes", "6000000").c_str());
    budget.search_lines = opt.count("search-lines") != 0;
    PuzzleMaker maker(seed * 1000003ULL + static_cast<std::uint64_t>(worker),
                      get("assets", "assets"), budget);
    if (opt.count("attack")) maker.set_attack(attack_types(opt.at("attack")));
    std::ofstream out(out_path);
    if (!out) return usage();
    std::array<int, MAX_PUZZLE_MOVES + 1> have{};
    std::set<std::string> seen;
    long long made = 0;
    for (long long t = 0; t < tries; ++t) {
        std::array<bool, MAX_PUZZLE_MOVES + 1> wanted{};
        bool any = false;
        for (int n = 1; n <= MAX_PUZZLE_MOVES; ++n) {
            wanted[static_cast<std::size_t>(n)] =
                have[static_cast<std::size_t>(n)] < want[static_cast<std::size_t>(n)];
            any = any || wanted[static_cast<std::size_t>(n)];
        }
        if (!any) break;
        bool short_wanted = false;
        for (int n = 1; n <= 3; ++n)
            short_wanted = short_wanted || wanted[static_cast<std::size_t>(n)];
        const xq::BoardState b = maker.random_position(!short_wanted || t % 2 == 1);
        // One puzzle in ten is drawn from Black's side, the same proof turned over top to
        // bottom. Its entry comes back colour-flipped to Red, the player (the first puzzle
        // mirrored left to right), keeping the id of the Black form it was first shipped as.
        const bool black = maker.draw(10) == 0;
        auto p = maker.make(b, xq::BoardState::RED, wanted);
        if (!p) continue;
        if (black) {
            p->board = flipped(p->board);
            p->side = xq::BoardState::BLACK;
            for (auto& m : p->line) m = flipped(m);
        }
        const Entry e = puzzle_entry(*p);
        if (!seen.insert(e["fen"].get<std::string>()).second) continue;
        ++have[static_cast<std::size_t>(p->moves)];
        ++made;
        out << e.dump() << "\n";
        out.flush();
        std::fprintf(stderr, "worker %d: try %lld, mate in %d (%d made)\n", worker, t, p->moves,
                     static_cast<int>(made));
    }
    const auto& r = maker.rejections();
    for (int n = 1; n <= MAX_PUZZLE_MOVES; ++n) {
        const auto i = static_cast<std::size_t>(n);
        std::fprintf(stderr,
                     "worker %d, mate in %d: kept %lld; dropped: dual by checks %lld, shorter "
                     "mate %lld, over budget %lld, key not unique %lld, stalemate %lld\n",
                     worker, n, r.kept[i], r.dual_by_checks[i], r.shorter[i], r.over_budget[i],
                     r.not_unique[i], r.stalemate[i]);
    }
    return 0;
}

// How often random positions mate by checks, and in how many moves (for tuning the
// material): "survey --seed S --tries N".
int survey(const std::map<std::string, std::string>& opt) {
    const auto it = opt.find("tries");
    const long long tries = it == opt.end() ? 1000 : std::atoll(it->second.c_str());
    PuzzleMaker maker(opt.count("seed") ? std::strtoull(opt.at("seed").c_str(), nullptr, 10) : 1,
                      "assets");
    if (opt.count("attack")) maker.set_attack(attack_types(opt.at("attack")));
    MateSolver quick(18);
    quick.set_checks_only(true);
    std::map<int, long long> counts;
    for (long long t = 0; t < tries; ++t) {
        const xq::BoardState b = maker.random_position(opt.count("long") != 0);
        quick.reset_nodes();
        quick.set_node_limit(300000);
        ++counts[quick.mate_distance(b, xq::BoardState::RED, MAX_PUZZLE_MOVES)];
    }
    for (const auto& [d, c] : counts) std::printf("%d\t%lld\n", d, c);
    return 0;
}

// "extend --want 6:25,7:15 [--per-seed K] --out FILE PARTS...": longer mates grown from
// the mates in the parts (see longer_mates.h).
int extend(const std::map<std::string, std::string>& opt, const std::vector<std::string>& parts) {
    if (!opt.count("out")) return usage();
    std::array<int, MAX_PUZZLE_MOVES + 1> want{};
    {
        const std::string spec = opt.count("want") ? opt.at("want") : "7:1";
        std::size_t pos = 0;
        while (pos < spec.size()) {
            const std::size_t colon = spec.find(':', pos);
            const std::size_t comma = spec.find(',', pos);
            if (colon == std::string::npos) return usage();
            const int n = std::atoi(spec.substr(pos, colon - pos).c_str());
            if (n < 1 || n > MAX_PUZZLE_MOVES) return usage();
            want[static_cast<std::size_t>(n)] = std::atoi(spec.substr(colon + 1).c_str());
            if (comma == std::string::npos) break;
            pos = comma + 1;
        }
    }
    std::vector<Puzzle> seeds;
    for (const auto& path : parts) {
        std::ifstream in(path);
        std::string line;
        while (std::getline(in, line)) {
            if (line.empty()) continue;
            const auto e = nlohmann::json::parse(line, nullptr, false);
            if (!e.is_object() || !e.contains("mate_in")) continue;
            Puzzle p;
            p.side = e["side"].get<int>();
            p.moves = e["mate_in"].get<int>();
            if (p.board.from_fen(e["fen"].get<std::string>()) < 0) continue;
            for (const auto& c : e["solution"])
                p.line.push_back(xq::BoardState::ucci_to_move(c.get<std::string>()));
            if (p.side == xq::BoardState::BLACK) {  // seeds are grown from Red's side
                p.board = flipped(p.board);
                p.side = xq::BoardState::RED;
                for (auto& m : p.line) m = flipped(m);
            }
            if (want[static_cast<std::size_t>(std::min(p.moves + 1, MAX_PUZZLE_MOVES))] > 0)
                seeds.push_back(p);
        }
    }
    // Longest seeds first: they are the closest to the lengths wanted. Worker i of W takes
    // every W-th seed.
    std::stable_sort(seeds.begin(), seeds.end(),
                     [](const Puzzle& a, const Puzzle& b) { return a.moves > b.moves; });
    const int worker = opt.count("worker") ? std::atoi(opt.at("worker").c_str()) : 0;
    const int workers =
        opt.count("workers") ? std::max(1, std::atoi(opt.at("workers").c_str())) : 1;
    std::vector<Puzzle> mine;
    for (std::size_t i = 0; i < seeds.size(); ++i)
        if (static_cast<int>(i % static_cast<std::size_t>(workers)) == worker)
            mine.push_back(seeds[i]);
    seeds = mine;
    MakerBudget budget;
    if (opt.count("proof-nodes")) budget.proof_nodes = std::atoll(opt.at("proof-nodes").c_str());
    budget.search_lines = opt.count("search-lines") != 0;
    PuzzleMaker maker(opt.count("seed") ? std::strtoull(opt.at("seed").c_str(), nullptr, 10) : 1,
                      opt.count("assets") ? opt.at("assets") : "assets", budget);
    const int per_seed = opt.count("per-seed") ? std::atoi(opt.at("per-seed").c_str()) : 2;
    std::ofstream out(opt.at("out"));
    for (const Puzzle& p : longer_mates(maker, seeds, want, per_seed)) {
        out << puzzle_entry(p).dump() << "\n";
        std::fprintf(stderr, "extend: mate in %d\n", p.moves);
    }
    return 0;
}

int check(const std::string& path, bool fast) {
    std::ifstream in(path);
    nlohmann::json all;
    try {
        in >> all;
    } catch (const std::exception& ex) {
        std::fprintf(stderr, "%s: not JSON (%s)\n", path.c_str(), ex.what());
        return 1;
    }
    if (!all.is_array()) return 1;
    MateSolver solver(22);
    int bad = 0;
    std::set<std::string> boards;
    for (std::size_t i = 0; i < all.size(); ++i) {
        std::string why = entry_problem(all[i], !fast, &solver);
        if (why.empty() && !boards.insert(all[i]["fen"].get<std::string>()).second)
            why = "the same position twice";
        if (!why.empty()) {
            ++bad;
            std::printf(
                "entry %zu (%s): %s\n", i + 1,
                all[i].is_object() && all[i].contains("id") ? all[i]["id"].dump().c_str() : "?",
                why.c_str());
        }
    }
    std::printf("%s: %zu entries, %d passed, %d failed\n", path.c_str(), all.size(),
                static_cast<int>(all.size()) - bad, bad);
    return bad == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    const std::string cmd = argv[1];
    if (cmd == "--check") {
        if (argc < 3) return usage();
        const bool fast = argc > 3 && std::string(argv[3]) == "--fast";
        return check(argv[2], fast);
    }
    std::map<std::string, std::string> opt;
    std::vector<std::string> rest;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.rfind("--", 0) == 0 && i + 1 < argc) {
            opt[a.substr(2)] = argv[++i];
        } else {
            rest.push_back(a);
        }
    }
    if (cmd == "generate") return generate(opt);
    if (cmd == "survey") return survey(opt);
    if (cmd == "extend") return extend(opt, rest);
    if (cmd == "practical") {
        if (!opt.count("out")) return usage();
        return make_practical(
            opt.count("seed") ? std::strtoull(opt["seed"].c_str(), nullptr, 10) : 1,
            opt.count("count") ? std::atoi(opt["count"].c_str()) : 10,
            opt.count("engine") ? opt["engine"] : FAIRY_STOCKFISH,
            opt.count("nodes") ? std::atoll(opt["nodes"].c_str()) : 4000000, opt["out"]);
    }
    if (cmd == "assemble") {
        if (!opt.count("xqdao") || !opt.count("lanke")) return usage();
        return assemble(rest, opt.count("practical") ? opt["practical"] : "", opt["xqdao"],
                        opt["lanke"]);
    }
    return usage();
}
