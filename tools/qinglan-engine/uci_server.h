#pragma once
// UciServer: the built-in opponent behind the UCI protocol, in this system's move codes
// (files a..i, ranks 0..9 from Red's back rank). It reads one command line at a time and
// writes its answers through a callback that may be called from the search thread.
//
// Commands: uci, isready, ucinewgame, setoption name Level value 0..5 (the six levels of
// play, 5 by default), position startpos|fen FEN [moves ...], go [movetime N] [depth N]
// [nodes N] [infinite] [wtime N btime N winc N binc N], stop, quit. Anything malformed
// is answered with an "info string" and otherwise ignored: a position command with a move
// that is not legal leaves the previous position in place, a go with a bad number does
// not search.
//
// Limits: "go" alone thinks like the level (its depth and time). movetime replaces the
// time and keeps the level's depth; depth and nodes replace the depth or add a node limit
// and lift the time limit; infinite searches until "stop". The rest of the level (its
// mistakes, book, noise and style) applies in every case.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "ai/ai_clock.h"
#include "tools/play/game_track.h"
#include "tools/play/level_player.h"

namespace xq::engine {

inline constexpr const char* ENGINE_NAME = "qinglan-engine";
inline constexpr int DEFAULT_LEVEL = 5;

class UciServer {
  public:
    using Output = std::function<void(const std::string& line)>;
    UciServer(Output out, MonotonicClock clock, std::string asset_dir);
    ~UciServer();
    UciServer(const UciServer&) = delete;
    UciServer& operator=(const UciServer&) = delete;

    // Handles one command line. False after "quit" (the search, if any, has ended).
    bool handle(const std::string& line);
    // Waits for a running search to end on its own.
    void wait();
    int level() const { return _level; }
    const play::GameTrack& game() const { return _game; }

  private:
    void _go(const std::string& args);
    void _position(const std::string& args);
    void _setoption(const std::string& args);
    void _join();

    Output _out;
    MonotonicClock _clock;
    std::string _asset_dir;
    int _level = DEFAULT_LEVEL;
    std::uint64_t _game_seed = 1;
    play::GameTrack _game;
    std::unique_ptr<play::LevelPlayer> _player;
    std::thread _search;
    std::atomic<bool> _searching{false};
};

}  // namespace xq::engine
