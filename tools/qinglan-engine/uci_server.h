#pragma once
// UciServer: the built-in opponent behind the UCI protocol, in this system's move codes
// (files a..i, ranks 0..9 from Red's back rank). It reads one command line at a time and
// writes its answers through a callback that may be called from the search thread.
//
// Commands: uci, isready, ucinewgame, setoption name Level value 0..5 (the six levels of
// play, 5 by default), position startpos|fen FEN [moves ...], go [movetime N] [depth N]
// [nodes N] [infinite] [ponder] [searchmoves M...] [wtime N btime N winc N binc N
// movestogo N], ponderhit, stop, quit. Anything malformed is answered with an "info
// string" and otherwise ignored: a position command with a move that is not legal leaves
// the previous position in place, a go with a bad number does not search.
//
// Limits: "go" alone thinks like the level (its depth and time). movetime replaces the
// time and keeps the level's depth; depth and nodes replace the depth or add a node limit
// and lift the time limit; infinite searches until "stop". In clock mode (any of wtime,
// btime, winc, binc) the side to move uses its own time (wtime for Red, btime for Black);
// when its own time is not given it plays fast rather than on the level's time. The rest
// of the level (its mistakes, book, noise and style) applies in every case.
//
// An infinite or ponder search never answers before "stop" (or "ponderhit" for ponder),
// even when its move came at once from a book or a mate in one: a program that waits for
// the bestmove after its stop gets exactly one. While pondering the search's clock stands
// still; "ponderhit" starts it, so the move's time is counted from then. searchmoves
// limits the answer to the listed moves. A mate found is reported as "score mate N" (N
// moves, negative when the side to move is mated). The end of input ends any search as
// "stop" would, and the program after its answer.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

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
    // The input has ended: any search stops and gives its answer, then the server is done.
    void end_of_input();
    int level() const { return _level; }
    const play::GameTrack& game() const { return _game; }

  private:
    void _go(const std::string& args);
    void _position(const std::string& args);
    void _setoption(const std::string& args);
    void _join();
    // Stops a running search and lets a held answer go; then waits for the thread.
    void _stop_search();
    void _release();
    // The search's clock: the front end's, standing still while pondering.
    std::int64_t _search_now();
    void _freeze_clock();
    void _start_clock();
    Move _restricted(const Move& best, const std::vector<Move>& allowed,
                     const play::GameTrack& game);

    Output _out;
    MonotonicClock _clock;
    std::string _asset_dir;
    int _level = DEFAULT_LEVEL;
    std::uint64_t _game_seed = 1;
    play::GameTrack _game;
    std::unique_ptr<play::LevelPlayer> _player;
    std::thread _search;
    std::atomic<bool> _searching{false};
    // An infinite or ponder search holds its answer until released.
    std::mutex _hold_mutex;
    std::condition_variable _hold_cv;
    bool _hold = false;
    bool _pondering = false;
    // The search clock reads _clock() - _clock_offset, or _frozen_at while frozen.
    std::mutex _clock_mutex;
    std::optional<std::int64_t> _frozen_at;
    std::int64_t _clock_offset = 0;
};

}  // namespace xq::engine
