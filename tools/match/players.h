#pragma once
// The players of a match: the built-in opponent at a level, the plain search opponent, or
// any UCI engine run as a child process. Each worker of a match owns its own pair of
// players, so an engine process serves one game at a time.
//
// A player is described by a short text:
//   book:level=5[,depth=D][,time=MS][,cap=MS][,nodes=N][,assets=DIR][,name=LABEL]
//   chess:depth=3[,time=MS][,name=LABEL]
//   uci:movetime=MS[,skill=N][,option=NAME=VALUE]...[,dialect=auto|ranks_1_10|ranks_0_9]
//       [,name=LABEL],cmd=PROGRAM ARG...
// "cmd=" comes last and takes the rest of the text, split at spaces into the program and
// its arguments; nothing in it is interpreted by a shell. "skill=N" sets the option
// "Skill Level". "nodes=N" stops each search of the built-in opponent after N nodes (a
// budget that does not depend on the machine's load). "assets=DIR" reads that player's model files
// from DIR instead of the match's folder (to compare model files against each other or against
// none).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ai/ai_clock.h"
#include "ai/engine_dialect.h"
#include "tools/play/game_track.h"

namespace xq::match {

class Player {
  public:
    virtual ~Player() = default;
    virtual std::string name() const = 0;
    // Gets ready for a new game. False when the player cannot play at all (an engine that
    // does not start); the referee then scores the game as lost by it.
    virtual bool new_game(std::uint64_t seed) = 0;
    // A move code for the side to move of `game`, or empty when the player has no answer.
    virtual std::string choose(const play::GameTrack& game) = 0;
    // Why the last call failed, for the game record.
    virtual std::string last_error() const { return {}; }
};

struct PlayerSpec {
    enum class Kind { BOOK, CHESS, UCI };
    Kind kind = Kind::BOOK;
    std::string label;
    int level = 5;           // book
    int depth = 0;           // book: 0 is the level's; chess: 0 is 3
    int time_ms = 0;         // book: 0 is the level's; chess: 0 is 1000
    int cap_ms = 0;          // book: a cap on the time, 0 none
    std::string assets;      // book: its own model folder, empty for the match's
    int nodes = 0;           // book: a node limit per search, 0 none
    int movetime_ms = 1000;  // uci
    std::vector<std::pair<std::string, std::string>> options;  // uci
    EngineDialect dialect = EngineDialect::AUTO;               // uci
    std::vector<std::string> argv;                             // uci
};

// The spec of a player text, or nothing with `error` set.
std::optional<PlayerSpec> parse_player_spec(const std::string& text, std::string& error);
// The name shown in results: the label when given, else one made from the settings.
std::string player_name(const PlayerSpec& spec);
// A fresh player. `asset_dir` holds the built-in opponent's model files.
std::unique_ptr<Player> make_player(const PlayerSpec& spec, const std::string& asset_dir,
                                    MonotonicClock clock);

}  // namespace xq::match
