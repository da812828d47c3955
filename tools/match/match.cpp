/*
 * Plays the games of a match on parallel threads and turns the score into an Elo estimate and
 * text. Workers draw game indexes from a shared atomic counter, and the index alone fixes opening,
 * colours and seed. Totals, the list of records and the callback share one mutex. The formatting
 * functions below work on the finished numbers and keep no state.
 */
#include "tools/match/match.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

namespace xq::match {

MatchResult run_match(const MatchConfig& config) {
    MatchResult result;
    if (config.openings.empty() || !config.a || !config.b) return result;
    const int games =
        config.games > 0 ? config.games : static_cast<int>(config.openings.size()) * 2;
    // Sized before the threads start, so each record goes to the slot of its index whatever order
    // games finish in.
    result.games.resize(static_cast<std::size_t>(games));
    std::atomic<int> next{0};
    std::mutex lock;

    auto worker = [&] {
        // Created inside the thread, so a pair of players is never shared between workers and is
        // reused for all games of its worker.
        std::unique_ptr<Player> a = config.a();
        std::unique_ptr<Player> b = config.b();
        for (;;) {
            const int i = next.fetch_add(1);
            if (i >= games) return;
            // With 3 openings, games 4 and 5 use opening 2, and games 6 and 7 start again at
            // opening 0.
            const int opening = (i / 2) % static_cast<int>(config.openings.size());
            const bool a_red = i % 2 == 0;
            // Depends on the game index and not on the worker, so the concurrency does not change
            // a game's seed. Seed 1 and game 3 give 1000009.
            const std::uint64_t seed = config.seed * 1000003ULL + static_cast<std::uint64_t>(i) * 2;
            GameRecord rec =
                a_red ? play_game(*a, *b, config.openings[opening], seed, config.max_plies)
                      : play_game(*b, *a, config.openings[opening], seed, config.max_plies);
            rec.index = i;
            rec.opening = opening;
            const int a_side = a_red ? BoardState::RED : BoardState::BLACK;
            // Held to the end of the loop body, callback included, so a slow on_game delays other
            // workers that have finished a game.
            std::lock_guard<std::mutex> g(lock);
            if (rec.winner == 0)
                ++result.draws;
            else if (rec.winner == a_side)
                ++result.wins;
            else
                ++result.losses;
            result.games[static_cast<std::size_t>(i)] = rec;
            if (config.on_game) config.on_game(rec, a_red);
        }
    };
    // The upper limit avoids building players for workers that would find no game left.
    const int n = std::clamp(config.concurrency, 1, games);
    std::vector<std::thread> threads;
    for (int t = 0; t < n; ++t) threads.emplace_back(worker);
    for (auto& t : threads) t.join();
    return result;
}

namespace {
// The score must lie strictly between 0 and 1, or the result is infinite. A score of 0.75 gives
// about +191, and 0.5 gives zero.
double elo_of(double score) {
    return -400.0 * std::log10(1.0 / score - 1.0);
}
}  // namespace

EloEstimate elo_estimate(int wins, int draws, int losses) {
    EloEstimate out;
    const double n = wins + draws + losses;
    if (n <= 0) return out;
    double p = (wins + 0.5 * draws) / n;
    // Taken around the real score, before the limits below move it. 6 wins, 2 draws and 2 losses
    // give p = 0.7 and a variance of 0.16.
    const double var =
        (wins * std::pow(1.0 - p, 2) + draws * std::pow(0.5 - p, 2) + losses * p * p) / n;
    const double lo_limit = 0.5 / n;
    const double hi_limit = 1.0 - 0.5 / n;
    // The smallest score above zero is one draw, exactly 0.5 / n, so only all losses or all wins
    // get here. Ten wins become 0.95, about +512.
    if (p < lo_limit || p > hi_limit) {
        out.bound = true;
        p = std::clamp(p, lo_limit, hi_limit);
    }
    const double margin = 1.959964 * std::sqrt(var / n);
    const double lo = std::clamp(p - margin, lo_limit, hi_limit);
    const double hi = std::clamp(p + margin, lo_limit, hi_limit);
    out.diff = elo_of(p);
    // The Elo curve is not straight, so the two ends lie at unequal distances from diff; half
    // their span is reported.
    out.error = (elo_of(hi) - elo_of(lo)) / 2.0;
    if (std::fabs(out.diff) < 1e-9) out.diff = 0.0;  // no "-0.0" for an even score
    return out;
}

std::string result_line(const std::string& a, const std::string& b, const MatchResult& r) {
    const EloEstimate e = elo_estimate(r.wins, r.draws, r.losses);
    char elo[96];
    std::snprintf(elo, sizeof elo, "Elo %s%+.1f +/- %.1f (95%%)",
                  e.bound ? (e.diff < 0 ? "<= " : ">= ") : "", e.diff, e.error);
    return a + " vs " + b + ": " + std::to_string(r.wins) + " wins, " + std::to_string(r.draws) +
           " draws, " + std::to_string(r.losses) + " losses (" +
           std::to_string(r.wins + r.draws + r.losses) + " games); " + elo;
}

std::string record_json(const GameRecord& rec) {
    nlohmann::json j;
    j["game"] = rec.index;
    j["opening"] = rec.opening;
    j["red"] = rec.red;
    j["black"] = rec.black;
    j["fen"] = rec.initial_fen;
    j["opening_plies"] = rec.opening_plies;
    j["moves"] = rec.moves;
    j["result"] = result_text(rec.winner);
    j["reason"] = rec.reason;
    if (!rec.detail.empty()) j["detail"] = rec.detail;
    // Indent -1 keeps the record on one line, and the replace handler substitutes invalid UTF-8 in
    // the texts where dump would otherwise throw.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace xq::match
