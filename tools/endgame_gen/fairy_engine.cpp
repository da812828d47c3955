/*
 * Talks UCI with an engine running as a child process. start() must succeed before go() is of use:
 * it launches the child, waits for the handshake and sets the options. go() then sends one
 * position and reads lines until bestmove, keeping the latest score and line of play. Without a
 * child, go() returns an answer whose ok is false.
 */
#include "tools/endgame_gen/fairy_engine.h"

#include <sstream>

#include "ai/engine_dialect.h"

namespace xq::endgame {

bool FairyEngine::start(const std::string& path) {
    _child = ChildProcess::start(path);
    if (!_child) return false;
    if (!_child->write_line("uci") || !_wait_for("uciok", 5000)) return false;
    _child->write_line(XIANGQI_VARIANT_OPTION);
    _child->write_line("setoption name Threads value 1");
    _child->write_line("setoption name Hash value 64");
    // readyok comes only once the engine has worked through the options above, so no search begins
    // before they apply.
    _child->write_line("isready");
    return _wait_for("readyok", 5000);
}

void FairyEngine::stop() {
    // Lets the destructor run after an explicit stop().
    if (!_child) return;
    _child->write_line("quit");
    _child->stop(1000);
    _child.reset();
}

// Lines that do not begin with `word` are thrown away. The timeout applies to each line, not to
// the whole wait.
bool FairyEngine::_wait_for(const std::string& word, int timeout_ms) {
    for (;;) {
        const auto line = _child->read_line(timeout_ms);
        if (!line) return false;
        if (line->rfind(word, 0) == 0) return true;
    }
}

EngineAnswer FairyEngine::go(const std::string& fen, const std::string& limits) {
    EngineAnswer answer;
    if (!_child) return answer;
    // The engine reads a side letter "r" as Black; ours are "w" and "b" already.
    _child->write_line("ucinewgame");
    _child->write_line("position fen " + fen);
    _child->write_line("go " + limits);
    for (;;) {
        const auto line = _child->read_line(120000);
        // Silence or a closed pipe discards what was gathered so far.
        if (!line) return EngineAnswer{};
        std::istringstream words(*line);
        std::string w;
        words >> w;
        if (w == "bestmove") {
            // ok only says that the search finished; pv is still empty if no info line carried
            // both a score and moves.
            answer.ok = true;
            return answer;
        }
        if (w != "info") continue;
        std::vector<std::string> pv;
        bool has_score = false, has_pv = false;
        int mate = 0, cp = 0;
        while (words >> w) {
            if (w == "score") {
                std::string kind;
                int value = 0;
                // "score mate -2" gives mate = -2 and leaves cp at 0.
                words >> kind >> value;
                has_score = true;
                if (kind == "mate")
                    mate = value;
                else
                    cp = value;
            } else if (w == "pv") {
                has_pv = true;
                while (words >> w) {
                    const auto ours = code_from_ranks_1_10(w);
                    if (!ours) break;
                    pv.push_back(*ours);
                }
            }
        }
        // Each such line replaces the one before, so the last report ahead of bestmove stands.
        // Other info lines change nothing.
        if (has_score && has_pv) {
            answer.mate = mate;
            answer.cp = cp;
            answer.pv = pv;
        }
    }
}

}  // namespace xq::endgame
