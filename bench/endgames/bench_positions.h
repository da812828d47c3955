#pragma once
// Distinct valid endgame positions for the endgame benchmarks: both kings, a chariot, a
// horse and a soldier for Red and an advisor for Black, placed from a fixed seed and kept
// when they pass the custom-position checks (so every one is playable), until `n` differ.
#include <chrono>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "endgames/custom_endgames.h"
#include "rules/board_state.h"

namespace xq::bench {

inline std::vector<std::string> distinct_positions(std::size_t n) {
    std::mt19937 rng(5000);
    std::uniform_int_distribution<int> col(0, 8), row(0, 9), palace_col(3, 5), palace_row(0, 2);
    std::set<std::string> seen;
    std::vector<std::string> out;
    while (out.size() < n) {
        BoardState b;
        b.board = {};
        b.set_piece({palace_col(rng), palace_row(rng)}, -BoardState::KING);
        b.set_piece({palace_col(rng), 9 - palace_row(rng)}, BoardState::KING);
        b.set_piece({4, 1}, -BoardState::ADVISOR);
        for (const int code : {BoardState::CHARIOT, BoardState::HORSE, BoardState::SOLDIER}) {
            const Point p{col(rng), row(rng) / 2};  // the attackers in Black's half
            if (b.get_piece(p) == BoardState::EMPTY) b.set_piece(p, code);
        }
        const std::string fen = b.to_fen(BoardState::RED);
        if (CustomEndgames::validate_fen(fen).empty() && seen.insert(fen).second) {
            out.push_back(fen);
        }
    }
    return out;
}

using Clock = std::chrono::steady_clock;

inline double ms_since(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

}  // namespace xq::bench
