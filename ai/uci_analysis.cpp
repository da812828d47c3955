// parse_analysis: the best move and one complete set of ranked lines from engine output.
//
// Engines report each iteration depth line by line, one line per MultiPV rank, and may
// be stopped half-way through an iteration. Only a depth at which every rank up to the
// highest one seen was reported, and which contains the best move, is a consistent set
// of lines to choose among; otherwise the candidates stay empty and only the best move
// counts.
#include <charconv>
#include <map>
#include <string>
#include <vector>

#include "ai/line_words.h"
#include "ai/move_codes.h"
#include "ai/uci_engine.h"
#include "ai/utf8_text.h"

namespace xq {

namespace {

using Json = nlohmann::json;

std::string_view trimmed(std::string_view s) {
    auto space = [](char c) {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
    };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    return s;
}

bool to_int(std::string_view s, int& out) {
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && ptr == s.data() + s.size();
}

// Index of the first `word`, or npos.
std::size_t find_word(const std::vector<std::string_view>& words, std::string_view word) {
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (words[i] == word) return i;
    }
    return std::string_view::npos;
}

}  // namespace

nlohmann::json UCIEngine::parse_analysis(std::string_view raw_output) {
    // Engine output is outside text: make it valid UTF-8 so the record can be written out.
    const std::string valid = valid_utf8(raw_output);
    const std::string_view output = valid;
    std::string best = "(none)";
    std::map<int, std::map<int, Json>> by_depth;  // depth -> rank -> candidate
    int highest_rank = 1;

    std::size_t start = 0;
    while (start < output.size()) {
        std::size_t end = output.find('\n', start);
        if (end == std::string_view::npos) end = output.size();
        const std::string_view line = trimmed(output.substr(start, end - start));
        start = end + 1;
        const std::vector<std::string_view> words = words_of(line);
        if (words.empty()) continue;

        if (words[0] == "bestmove") {
            if (words.size() >= 2) best = std::string(words[1]);
            continue;
        }
        if (words[0] != "info") continue;
        if (line.find("lowerbound") != std::string_view::npos ||
            line.find("upperbound") != std::string_view::npos) {
            continue;
        }
        const std::size_t score = find_word(words, "score");
        const std::size_t pv = find_word(words, "pv");
        const std::size_t depth_at = find_word(words, "depth");
        if (score == std::string_view::npos || pv == std::string_view::npos ||
            depth_at == std::string_view::npos) {
            continue;
        }
        if (score + 2 >= words.size() || pv + 1 >= words.size() || depth_at + 1 >= words.size()) {
            continue;
        }
        const std::string_view unit = words[score + 1];
        if (unit != "cp" && unit != "mate") continue;
        if (!is_move_code(words[pv + 1])) continue;

        int value = 0, depth = 0, rank = 1;
        if (!to_int(words[score + 2], value) || !to_int(words[depth_at + 1], depth)) continue;
        const std::size_t multipv = find_word(words, "multipv");
        if (multipv != std::string_view::npos) {
            if (multipv + 1 >= words.size() || !to_int(words[multipv + 1], rank)) continue;
        }
        if (depth < 1 || rank < 1 || rank > 8) continue;

        Json candidate = {{"move", std::string(words[pv + 1])}, {"depth", depth}, {"rank", rank}};
        candidate[std::string(unit)] = value;
        by_depth[depth][rank] = std::move(candidate);
        if (rank > highest_rank) highest_rank = rank;
    }

    Json result = {{"move", best}, {"candidates", Json::array()}};
    for (auto it = by_depth.rbegin(); it != by_depth.rend(); ++it) {
        const std::map<int, Json>& ranks = it->second;
        bool complete = true, has_best = false;
        for (int r = 1; r <= highest_rank && complete; ++r) {
            auto found = ranks.find(r);
            if (found == ranks.end()) {
                complete = false;
            } else if (found->second["move"] == best) {
                has_best = true;
            }
        }
        if (!complete || !has_best) continue;
        for (int r = 1; r <= highest_rank; ++r) result["candidates"].push_back(ranks.at(r));
        break;
    }
    return result;
}

}  // namespace xq
