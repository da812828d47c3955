#include "ai/uci_engine_session.h"

#include "ai/engine_wait.h"
#include "ai/utf8_text.h"
#include "platform/child_process.h"

namespace xq {

UciEngineSession::Setup UciEngineSession::setup_for(const EngineEnvironment& env) {
    Setup s;
    s.candidates = UCIEngine::engine_candidates(env);
    s.network_file = UCIEngine::network_file(env);
    s.limits = env.limits;
    s.clock = env.wait_clock;
    s.max_output_bytes = env.max_output_bytes;
    return s;
}

UciEngineSession::UciEngineSession(Setup setup)
    : _setup(std::move(setup)),
      _clock(_setup.clock ? _setup.clock : MonotonicClock(steady_now_ms)),
      _out(_setup.max_output_bytes) {}

UciEngineSession::~UciEngineSession() {
    _close();
}

bool UciEngineSession::_send(std::string_view line) {
    return _child && _child->write_all(command_line(line), _setup.limits.write_ms);
}

std::string UciEngineSession::_open(std::stop_token stop) {
    const EngineCandidate* engine = first_executable(_setup.candidates);
    if (engine == nullptr) return UCIEngine::ERROR_NO_ENGINE;
    _child = ChildProcess::start(engine->path);
    if (!_child) return UCIEngine::ERROR_NO_PROCESS;
    ++_starts;

    _out.clear();
    bool ok = _send("uci") &&
              wait_for_reply(*_child, _out, "uciok", _setup.limits.uciok_ms, _clock, stop);
    _dialect = engine->dialect;
    if (ok) {
        EngineOptions options;
        options.threads = _setup.threads;
        options.hash_mb = _setup.hash_mb;
        options.network_file = _setup.network_file;
        ok = send_engine_options([this](std::string_view line) { return _send(line); }, _out,
                                 _dialect, options);
    }
    if (ok) return "";
    _close();
    return stop.stop_requested() ? ERROR_STOPPED : UCIEngine::ERROR_NO_REPLY;
}

UciEngineSession::Json UciEngineSession::search(const std::string& position, const std::string& go,
                                                std::int64_t wait_ms, std::stop_token stop) {
    Json result = {{"move", "(none)"}, {"candidates", Json::array()}, {"error", ""}};
    auto fail = [&](const std::string& error) {
        // A stop is no fault of the engine's.
        if (error != ERROR_STOPPED) ++_failures;
        result["error"] = error;
        return result;
    };
    if (stop.stop_requested()) return fail(ERROR_STOPPED);
    if (_failures >= MAX_FAILURES) return fail(UCIEngine::ERROR_NO_REPLY);

    if (!_child) {
        const std::string error = _open(stop);
        if (!error.empty()) return fail(error);
    }
    std::string command = position;
    if (_dialect == EngineDialect::RANKS_1_10) {
        auto translated = position_to_ranks_1_10(position);
        if (!translated) {
            result["error"] = UCIEngine::ERROR_UNTRANSLATABLE;
            return result;
        }
        command = *translated;
    }

    _out.clear();
    const bool ready =
        _send("ucinewgame") && _send("isready") &&
        wait_for_reply(*_child, _out, "readyok", _setup.limits.readyok_ms, _clock, stop);
    bool answered = false;
    if (ready) {
        _out.clear();
        answered = _send(command) && _send("go " + go) &&
                   wait_for_reply(*_child, _out, "bestmove", wait_ms, _clock, stop);
    }
    if (!answered) {
        if (stop.stop_requested()) {
            _stop_search();
            return fail(ERROR_STOPPED);
        }
        _close();
        return fail(UCIEngine::ERROR_NO_REPLY);
    }
    _failures = 0;
    const std::string text = _dialect == EngineDialect::RANKS_1_10
                                 ? output_from_ranks_1_10(valid_utf8(_out.text()))
                                 : _out.text();
    const Json parsed = UCIEngine::parse_analysis(text);
    result["move"] = parsed["move"];
    result["candidates"] = parsed["candidates"];
    return result;
}

void UciEngineSession::_stop_search() {
    if (_child && _send("stop")) wait_for_reply(*_child, _out, "bestmove", STOP_GRACE_MS, _clock);
    _close();
}

void UciEngineSession::_close() {
    if (!_child) return;
    if (!_child->has_exited()) _child->write_all("quit\n", 0);
    // Closing its input is the engine's cue to leave too; what is left is killed.
    _child->stop(STOP_GRACE_MS);
    _child.reset();
}

}  // namespace xq
