// The desktop side of UCIEngine: where the engine executable is, and the dialogue one
// worker thread holds with one fresh engine process.
//
//   1. candidates and the network file
//   2. the dialogue: handshake, options, isready, position and go, parse, clean-up
#include <filesystem>

#include "ai/engine_wait.h"
#include "ai/uci_engine.h"
#include "ai/utf8_text.h"
#include "persistence/storage.h"
#include "platform/child_process.h"

namespace xq {

namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

std::string absolute_path(const std::string& path) {
    std::error_code ec;
    fs::path p = fs::absolute(fs::path(path), ec);
    return ec ? path : p.lexically_normal().string();
}

}  // namespace

// --- 1. candidates ---------------------------------------------------------------------

void EngineEnvironment::read_settings_from_store() {
    if (engine_path.empty()) engine_path = store::get_string("engine_path", "");
    const std::string dialect = store::get_string("engine_dialect", "");
    if (!dialect.empty()) engine_dialect = dialect_from_setting(dialect);
}

std::vector<EngineCandidate> UCIEngine::engine_candidates(const EngineEnvironment& env) {
    std::vector<EngineCandidate> out;
    const fs::path folder = fs::path(absolute_path(env.assets_dir)) / "engine";
    for (const char* name : {"pikafish", "pikafish-x86-64", "pikafish-x86-64-avx2"}) {
        out.push_back({(folder / name).string(), EngineDialect::AUTO});
    }
    if (!env.engine_path.empty()) {
        out.push_back({absolute_path(env.engine_path), env.engine_dialect});
    }
    if (!env.system_engine.empty()) out.push_back({env.system_engine, EngineDialect::AUTO});
    return out;
}

std::optional<EngineCandidate> UCIEngine::find_engine(const EngineEnvironment& env) {
    for (const EngineCandidate& c : engine_candidates(env)) {
        if (is_executable_file(c.path)) return c;
    }
    return std::nullopt;
}

std::optional<UCIEngine::EngineFile> UCIEngine::_engine_file(const EngineEnvironment& env) {
    const std::optional<EngineCandidate> found = find_engine(env);
    if (!found) return std::nullopt;
    EngineFile file{found->path};
    std::error_code ec;
    const auto size = fs::file_size(found->path, ec);
    if (!ec) file.size = static_cast<std::int64_t>(size);
    const auto modified = fs::last_write_time(found->path, ec);
    if (!ec) file.modified = static_cast<std::int64_t>(modified.time_since_epoch().count());
    return file;
}

bool UCIEngine::_engine_failed_before() const {
    return !_env.android && _failed_engine && _engine_file(_env) == _failed_engine;
}

bool UCIEngine::is_usable() const {
    return is_engine_available(_env) && !_engine_failed_before();
}

std::string UCIEngine::network_file(const EngineEnvironment& env) {
    return (fs::path(absolute_path(env.assets_dir)) / "engine" / "pikafish.nnue").string();
}

// --- 2. the dialogue -------------------------------------------------------------------

Json UCIEngine::run_desktop_dialogue(const DesktopJob& job, Shared& shared) {
    const std::int64_t id = job.request.value("id", std::int64_t{0});
    Json result = {{"request_id", id},
                   {"move", "(none)"},
                   {"candidates", Json::array()},
                   {"error", ""},
                   {"backend", BACKEND_PC}};
    const MonotonicClock clock = job.clock ? job.clock : MonotonicClock(steady_now_ms);

    // 1. The first existing executable.
    const EngineCandidate* engine = first_executable(job.candidates);
    if (engine == nullptr) {
        result["error"] = ERROR_NO_ENGINE;
        return result;
    }

    // 2. A fresh process, no arguments.
    std::unique_ptr<ChildProcess> child = ChildProcess::start(engine->path);
    if (!child) {
        result["error"] = ERROR_NO_PROCESS;
        return result;
    }

    // 3. Still wanted? From here on a cancel kills the child, ending every wait below.
    {
        std::lock_guard<std::mutex> lock(shared.mutex);
        if (shared.active_id != id) {
            child->kill();
            child->close_pipes();
            child->reap();
            return result;
        }
        shared.child_pid = child->pid();
    }

    EngineOutput out(job.max_output_bytes);
    const int time_ms = job.request.value("time", 100);
    auto send = [&](std::string_view line) {
        return child->write_all(command_line(line), job.limits.write_ms);
    };
    bool ok = true;

    // 4. Handshake.
    out.clear();
    ok = send("uci") && wait_for_reply(*child, out, "uciok", job.limits.uciok_ms, clock);

    // 5. Options, each only when it can apply.
    EngineDialect dialect = engine->dialect;
    if (ok) {
        EngineOptions options;
        options.threads = job.request.value("threads", 1);
        options.multipv = job.request.value("multipv", 1);
        options.network_file = job.network_file;
        ok = send_engine_options(send, out, dialect, options);
    }

    // 6. Ready?
    if (ok) {
        out.clear();
        ok =
            send("isready") && wait_for_reply(*child, out, "readyok", job.limits.readyok_ms, clock);
    }

    // 7. Search.
    bool translatable = true;
    if (ok) {
        std::string position = job.request.value("position", "");
        if (dialect == EngineDialect::RANKS_1_10) {
            auto translated = position_to_ranks_1_10(position);
            translatable = translated.has_value();
            if (translated) position = *translated;
        }
        if (translatable) {
            out.clear();
            ok = send(position) && send("go movetime " + std::to_string(time_ms)) &&
                 wait_for_reply(*child, out, "bestmove",
                                static_cast<std::int64_t>(time_ms) + job.limits.bestmove_extra_ms,
                                clock);
        }
    }

    // 8. / 9. The answer, or why there is none.
    if (!translatable) {
        result["error"] = ERROR_UNTRANSLATABLE;
    } else if (ok) {
        const std::string text = dialect == EngineDialect::RANKS_1_10
                                     ? output_from_ranks_1_10(valid_utf8(out.text()))
                                     : out.text();
        Json parsed = parse_analysis(text);
        result["move"] = parsed["move"];
        result["candidates"] = parsed["candidates"];
    } else {
        result["error"] = ERROR_NO_REPLY;
    }

    // 10. Clean up. The pid is withdrawn before the child is reaped, so a cancel on the
    // main thread can only ever signal this child.
    if (!child->has_exited()) {
        child->write_all("quit\n", 0);
        child->kill();
    }
    child->close_pipes();
    {
        std::lock_guard<std::mutex> lock(shared.mutex);
        if (shared.child_pid == child->pid()) shared.child_pid = 0;
    }
    child->kill();
    child->reap();
    return result;
}

}  // namespace xq
