#pragma once
// A small synchronous client of Debian's fairy-stockfish for the puzzle tools: one search
// of one position to a fixed node count (one thread, so the same search gives the same
// answer), its score and principal variation in this game's move codes.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/child_process.h"

namespace xq::endgame {

inline constexpr const char* FAIRY_STOCKFISH = "/usr/games/fairy-stockfish";

struct EngineAnswer {
    bool ok = false;
    int mate = 0;  // > 0: the side to move mates in this many moves; < 0: it is mated
    int cp = 0;    // centipawns for the side to move, when no mate was announced
    std::vector<std::string> pv;  // our move codes
};

class FairyEngine {
  public:
    // False when the engine cannot be started or does not answer its handshake.
    bool start(const std::string& path = FAIRY_STOCKFISH);
    // Searches `fen` (side letter "w" or "b") for `nodes` nodes.
    EngineAnswer search(const std::string& fen, std::int64_t nodes) {
        return go(fen, "nodes " + std::to_string(nodes));
    }
    // Any search: `limits` are the words after "go" ("depth 20", "mate 5", ...).
    EngineAnswer go(const std::string& fen, const std::string& limits);
    void stop();
    ~FairyEngine() { stop(); }

  private:
    bool _wait_for(const std::string& word, int timeout_ms);
    std::unique_ptr<ChildProcess> _child;
};

}  // namespace xq::endgame
