#pragma once
// The six levels of play against the computer, as the session and the engine front ends
// drive the built-in opponent: search depth, time, mistake chance, opening-book chance,
// evaluation noise and the chance of drawing a new playing style, plus the external
// engine's thinking time and thread count. Shared by the session, the engine wrapper and
// the match runner so that every front end plays the same levels.
#include <array>

namespace xq {

struct DifficultyLevel {
    const char* name;
    int depth;
    int time;  // ms
    double mistake;
    double book;
    double noise;
    double style_rand;
    int engine_time;  // ms
    int threads;
};

inline constexpr std::array<DifficultyLevel, 6> DIFFICULTY = {{
    {"萌新", 1, 300, 0.8, 0.0, 24.0, 0.0, 100, 1},
    {"入门", 2, 450, 0.65, 0.15, 18.0, 0.0, 200, 1},
    {"进阶", 3, 800, 0.45, 0.35, 12.0, 0.2, 400, 1},
    {"熟练", 4, 1500, 0.2, 0.6, 5.0, 0.2, 800, 2},
    {"高手", 7, 6000, 0.0, 0.9, 0.0, 0.04, 3500, 1},
    {"职业", 9, 12000, 0.0, 1.0, 0.0, 0.0, 8000, 2},
}};

}  // namespace xq
