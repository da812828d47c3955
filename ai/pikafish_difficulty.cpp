/*
 * Picks the move to play from the best move, the engine's scored lines and the legal moves,
 * keeping the best one or trading it for a worse one. Control falls through two chance tests:
 * first a blind pick among the other legal moves, then a pick among lines whose loss fits the
 * level's window. When no line qualifies, the best move stands. No state is kept here; only the
 * caller's random source advances between calls.
 */
#include "ai/pikafish_difficulty.h"

#include <algorithm>
#include <optional>
#include <string>

#include "ai/move_codes.h"

namespace xq {

namespace {

using Json = nlohmann::json;

// An index in [0, n) from a uniform draw; clamped so a draw of exactly 1 stays in range.
std::size_t index_of(double u, std::size_t n) {
    // Written as a negated comparison so that NaN also becomes 0 and never reaches the cast.
    if (!(u >= 0.0)) u = 0.0;
    auto i = static_cast<std::size_t>(u * static_cast<double>(n));
    // Needs n of at least 1, since n - 1 would wrap at 0; both callers return on an empty list
    // first. With n = 5, a draw of 1.0 gives 5, cut to 4.
    return std::min(i, n - 1);
}

// Integers beyond a billion are not scores or depths any engine reports; refusing them
// also keeps the loss arithmetic far from overflow.
std::optional<long long> int_field(const Json& record, const char* name) {
    constexpr long long LIMIT = 1000000000;
    auto it = record.find(name);
    if (it == record.end() || !it->is_number_integer()) return std::nullopt;
    // Tested while still unsigned: a huge value could turn negative as a long long and slip past
    // the range test below.
    if (it->is_number_unsigned() && it->get<unsigned long long>() > LIMIT) return std::nullopt;
    const long long v = it->get<long long>();
    if (v < -LIMIT || v > LIMIT) return std::nullopt;
    return v;
}

std::optional<std::string> text_field(const Json& record, const char* name) {
    auto it = record.find(name);
    if (it == record.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

bool contains(const std::vector<Move>& moves, const Move& m) {
    return std::find(moves.begin(), moves.end(), m) != moves.end();
}

}  // namespace

const EngineLevelProfile& PikafishDifficulty::profile(int level) {
    return PROFILES[static_cast<std::size_t>(std::clamp(level, 0, 5))];
}

int PikafishDifficulty::multipv_for(int level) {
    return profile(level).multipv;
}

Move PikafishDifficulty::choose_move(const Move& best, const Json& candidates,
                                     const std::vector<Move>& legal, int level,
                                     const Uniform& uniform) {
    const EngineLevelProfile& p = profile(level);
    if (level >= 5 || legal.size() <= 1) return best;

    // The draw is consumed even where the chance is 0.0, so the sequence of draws stays the same.
    if (uniform() < p.random) {
        std::vector<Move> others;
        for (const Move& m : legal) {
            if (!(m == best)) others.push_back(m);
        }
        if (others.empty()) return best;
        return others[index_of(uniform(), others.size())];
    }
    if (!(uniform() < p.mistake)) return best;
    if (best.is_none() || !candidates.is_array()) return best;

    const std::string best_code = code_of_move(best);
    const Json* reference = nullptr;
    for (const Json& c : candidates) {
        if (c.is_object() && text_field(c, "move") == best_code) {
            reference = &c;
            break;
        }
    }
    if (reference == nullptr) return best;
    const auto ref_cp = int_field(*reference, "cp");
    const auto ref_depth = int_field(*reference, "depth");
    // A best line scored by mate has no "cp", so no loss can be measured against it.
    if (!ref_cp || !ref_depth) return best;

    std::vector<Move> choices;
    for (const Json& c : candidates) {
        if (!c.is_object()) continue;
        const auto cp = int_field(c, "cp");
        const auto depth = int_field(c, "depth");
        const auto code = text_field(c, "move");
        // Scores are compared only at the reference line's depth.
        if (!cp || !depth || !code || *depth != *ref_depth) continue;
        const Move m = move_from_code(*code);
        if (m.is_none() || m == best || !contains(legal, m)) continue;
        // Positive when the candidate scores worse. At level 3 (35 to 300), a best of 50 against
        // -10 loses 60 and qualifies; against 30 it loses 20 and does not.
        const long long loss = *ref_cp - *cp;
        if (loss >= p.min_loss && loss <= p.max_loss) choices.push_back(m);
    }
    if (choices.empty()) return best;
    return choices[index_of(uniform(), choices.size())];
}

Move PikafishDifficulty::choose_move(const Move& best, const Json& candidates,
                                     const std::vector<Move>& legal, int level, AiRandom& random) {
    return choose_move(best, candidates, legal, level, [&random] { return random.uniform(); });
}

}  // namespace xq
