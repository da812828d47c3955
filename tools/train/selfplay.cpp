/*
 * Plays seeded games between the opponent's own levels and turns them into distinct training
 * positions. play_training_games() hands game indices to threads, and play_training_game() derives
 * the start, the levels and the player seeds from the run seed and the index, so results do not
 * depend on which thread plays what. A game records the position before each move choice and its
 * final result from Red's side. unique_positions() then drops repeated texts and turns the result
 * round for the side to move.
 */
#include "tools/train/selfplay.h"

#include <atomic>
#include <sstream>
#include <thread>
#include <unordered_set>

#include "ai/ai_clock.h"
#include "tools/play/game_track.h"
#include "tools/play/level_player.h"

namespace xq::train {

namespace {

// Scrambles two numbers into one seed, so neighbouring game indices get unrelated random streams.
// Unsigned arithmetic wraps on overflow, which keeps the result the same on all platforms.
std::uint64_t mix(std::uint64_t a, std::uint64_t b) {
    std::uint64_t z = a * 0x9e3779b97f4a7c15ULL + b + 0x632be59bd9b4e019ULL;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

// A random handicap start: one side (or both) gives up one to three of its chariots,
// horses, cannons or soldiers, the way two-player duels remove pieces.
play::GameTrack handicap_start(AiRandom& rng) {
    BoardState board;
    const int sides = rng.below(3);  // 0 Red gives, 1 Black gives, 2 both
    for (int s = 0; s < 2; ++s) {
        if (sides != 2 && sides != s) continue;
        const int side = s == 0 ? BoardState::RED : BoardState::BLACK;
        std::vector<Point> pieces;
        for (int y = 0; y < BoardState::ROWS; ++y)
            for (int x = 0; x < BoardState::COLS; ++x) {
                const int code = board.board[y][x];
                const int type = BoardState::type_of(code);
                if (BoardState::side_of(code) == side &&
                    (type == BoardState::CHARIOT || type == BoardState::HORSE ||
                     type == BoardState::CANNON || type == BoardState::SOLDIER))
                    pieces.push_back({x, y});
            }
        // One to three pieces, drawn separately for each side that gives.
        const int remove = 1 + rng.below(3);
        for (int r = 0; r < remove && !pieces.empty(); ++r) {
            const int i = rng.below(static_cast<int>(pieces.size()));
            board.set_piece(pieces[static_cast<std::size_t>(i)], 0);
            // Taken off the list so a later draw cannot pick the same piece again.
            pieces.erase(pieces.begin() + i);
        }
    }
    // Red moves first in a handicap game. If the position text is not accepted, the game begins
    // from a default track instead.
    auto track = play::GameTrack::from_fen(board.to_fen(BoardState::RED));
    return track ? *track : play::GameTrack();
}

// Self-play uses the file-less opponent, so the positions do not depend on earlier runs.
constexpr const char* NO_MODEL_DIR = "/nonexistent/xq-train-no-models";

}  // namespace

SelfPlayGame play_training_game(const SelfPlayConfig& config, int index) {
    // One generator decides the start, the random moves and the levels, in that order. An extra
    // draw in between would change what follows in every game that reaches it.
    AiRandom rng(mix(config.seed, static_cast<std::uint64_t>(index)));
    SelfPlayGame out;
    play::GameTrack game;
    // Index 7 gives 7 % 4 = 3, a handicap game. Kinds 0 and 1 fall back to the default start when
    // there are no opening lines.
    const int kind = index % 4;  // 0, 1 opening lines; 2 random start moves; 3 handicap
    if (kind <= 1 && !config.opening_lines.empty()) {
        const auto& line = config.opening_lines[static_cast<std::size_t>(
            rng.below(static_cast<int>(config.opening_lines.size())))];
        std::istringstream words(line);
        std::string code;
        while (words >> code) game.play(code);
    } else if (kind == 3) {
        game = handicap_start(rng);
    }
    // A few random moves scatter the games so that equal levels do not replay one line.
    const int random_moves = kind == 2 ? 2 + rng.below(4) : rng.below(3);
    for (int i = 0; i < random_moves && !game.outcome(); ++i) {
        const auto moves = game.legal_moves();
        if (moves.empty()) break;
        game.play(moves[static_cast<std::size_t>(rng.below(static_cast<int>(moves.size())))]);
    }
    // Levels 1..4; the strong level searches a node-limited depth 5 so games stay quick.
    const int red_level = 1 + rng.below(4);
    const int black_level = 1 + rng.below(4);
    out.level = std::min(red_level, black_level);
    // Seeds the players from a stream separate from the one that chose the start; Black gets the
    // next seed, so the two sides do not share their random choices.
    const std::uint64_t seed = mix(config.seed ^ 0x5eedULL, static_cast<std::uint64_t>(index));
    play::LevelPlayer red(red_level, MonotonicClock{}, NO_MODEL_DIR, seed);
    play::LevelPlayer black(black_level, MonotonicClock{}, NO_MODEL_DIR, seed + 1);
    red.new_game(seed);
    black.new_game(seed + 1);
    auto limits_for = [](int level) {
        play::SearchLimits l;
        l.nodes = level >= 4 ? 6000 : 2500;
        if (level >= 4) l.depth = 5;
        return l;
    };
    for (int ply = 0;; ++ply) {
        // The outcome is tested before the move cap, so a game that ends exactly at max_plies
        // keeps its real result. It also comes before recording, so a finished position is never
        // stored.
        if (auto result = game.outcome()) {
            out.red_result = result->winner == BoardState::RED
                                 ? 1.0
                                 : (result->winner == BoardState::BLACK ? 0.0 : 0.5);
            break;
        }
        if (ply >= config.max_plies) {
            out.red_result = -1.0;
            break;
        }
        const int side = game.side_to_move();
        out.fens.push_back(game.board().to_fen(side));
        play::LevelPlayer& p = side == BoardState::RED ? red : black;
        const Move m = p.choose(game, limits_for(p.level()));
        // A player that returns no move, or one the game refuses, loses for its side. The position
        // it faced has already been recorded.
        if (m.is_none() || !game.play(m)) {
            out.red_result = side == BoardState::RED ? 0.0 : 1.0;
            break;
        }
    }
    return out;
}

std::vector<SelfPlayGame> play_training_games(const SelfPlayConfig& config) {
    std::vector<SelfPlayGame> games(static_cast<std::size_t>(config.games));
    // Each thread takes the next free index and writes to that slot alone. The vector is never
    // resized meanwhile, so no lock is needed, and the games come back in index order.
    std::atomic<int> next{0};
    auto worker = [&] {
        for (;;) {
            const int i = next.fetch_add(1);
            if (i >= config.games) break;
            games[static_cast<std::size_t>(i)] = play_training_game(config, i);
        }
    };
    std::vector<std::thread> threads;
    // A job count of zero or less still gets one thread.
    for (int j = 0; j < std::max(1, config.jobs); ++j) threads.emplace_back(worker);
    for (auto& t : threads) t.join();
    return games;
}

std::vector<PositionRecord> unique_positions(const std::vector<SelfPlayGame>& games, int min_ply) {
    std::vector<PositionRecord> out;
    std::unordered_set<std::string> seen;
    for (const auto& g : games) {
        for (std::size_t ply = 0; ply < g.fens.size(); ++ply) {
            // Positions skipped here are not entered in `seen`, so the same text can still be
            // taken from a later ply or another game.
            if (static_cast<int>(ply) < min_ply) continue;
            const std::string& fen = g.fens[ply];
            if (!seen.insert(fen).second) continue;
            const bool red = fen.find(" w ") != std::string::npos;
            double result = -1.0;
            // Red's result is mirrored for Black: a Red win is 1.0 with Red to move and 0.0 with
            // Black to move. A game that was cut keeps -1, meaning no result.
            if (g.red_result >= 0) result = red ? g.red_result : 1.0 - g.red_result;
            out.push_back({fen, result, g.level});
        }
    }
    return out;
}

}  // namespace xq::train
