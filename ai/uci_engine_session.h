#pragma once
// UciEngineSession: one desktop engine process kept for a run of searches on one thread
// (a review scoring every position of a game), where UCIEngine's worker starts a fresh
// process for each request. Starting the engine costs far more than a short search, so a
// run pays it once.
//
// The process starts on the first search with the handshake and options of UCIEngine's
// own dialogue (variant, threads, hash, one line, full strength, the network file).
// Every search then sends "ucinewgame" and waits for "readyok" before "position" and
// "go": the engine forgets the previous position's hash, so each answer is the one a
// fresh process would give. An engine that fails a search is closed and the next search
// starts another; after MAX_FAILURES failures in a row the session gives up, and each
// search answers its error at once.
//
// A stop ends the search under way cleanly: "stop", a short wait for its "bestmove",
// then "quit" and the process reaped. Belongs to one thread (waits poll the stop token, so
// nobody else touches the process).
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <stop_token>
#include <string>
#include <vector>

#include "ai/uci_engine.h"

namespace xq {

class ChildProcess;

class UciEngineSession {
  public:
    using Json = nlohmann::json;
    static constexpr int MAX_FAILURES = 2;
    static constexpr int STOP_GRACE_MS = 300;  // for "bestmove" after a stop, then to exit
    static constexpr const char* ERROR_STOPPED = "stopped";

    struct Setup {
        std::vector<EngineCandidate> candidates;
        std::string network_file;  // "" when absent
        EngineWaitLimits limits;
        MonotonicClock clock;  // empty: the real monotonic clock
        std::size_t max_output_bytes = EngineOutput::DEFAULT_CAP;
        int threads = 1;
        int hash_mb = 16;
    };
    // The setup UCIEngine's worker would use for `env`.
    static Setup setup_for(const EngineEnvironment& env);

    explicit UciEngineSession(Setup setup);
    ~UciEngineSession();
    UciEngineSession(const UciEngineSession&) = delete;
    UciEngineSession& operator=(const UciEngineSession&) = delete;

    // Searches `position` ("position fen …" in this system's ranks) with `go` (what follows
    // "go ", e.g. "nodes 30000"), waiting up to `wait_ms` for the answer. The result record
    // of UCIEngine's dialogue: "move" ("(none)" without one), "candidates", "error" (""
    // when it answered). After a stop the record is empty-handed and the engine closed.
    Json search(const std::string& position, const std::string& go, std::int64_t wait_ms,
                std::stop_token stop = {});

    bool is_open() const { return _child != nullptr; }
    int starts() const { return _starts; }  // processes started so far

  private:
    // Starts the process and runs the handshake; "" or the reason it failed.
    std::string _open(std::stop_token stop);
    bool _send(std::string_view line);
    // "stop" and a short wait for the answer, then the process closed.
    void _stop_search();
    void _close();

    Setup _setup;
    MonotonicClock _clock;
    std::unique_ptr<ChildProcess> _child;
    EngineDialect _dialect = EngineDialect::AUTO;
    EngineOutput _out;
    int _starts = 0;
    int _failures = 0;
};

}  // namespace xq
