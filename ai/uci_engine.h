#pragma once
// UCIEngine: asks an external UCI engine for the best move or several ranked lines of a
// position without ever blocking the game.
//
// Desktop: every request gets a fresh engine process (started with an argument array,
// never a shell) and the whole dialogue runs on one worker thread. The main thread and
// the worker share only the active request id and the child's pid, under one mutex; a
// cancel kills the child, which ends the worker's waits at once. A request made while an
// old worker is still finishing waits as the pending request until that worker is joined.
// Android: the request goes to a native plugin (looked up by name, or through a static
// bridge class) and is polled once per frame, with retries and a deadline.
//
// A desktop engine that fails to answer (it does not start, ends, or lets a wait run out)
// is remembered for the rest of the run: `is_usable` turns false, so the session plays its
// built-in opponent at once instead of waiting out the same timeout on every move, and a
// request made anyway fails on the next turn of the main loop. Another engine file (a new
// path, or the file replaced) or a new client (a restart) is tried again.
//
// Results are delivered on the main thread only: from update(), which the client
// registers as a per-frame callback of the scheduler, or from a zero-delay timer. A
// request that was cancelled or replaced never delivers anything.
//
// Files: uci_engine.cpp (requests, cancel, delivery, Android path), uci_engine_desktop.cpp
// (candidates and the worker's dialogue), uci_analysis.cpp (parse_analysis).
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "ai/ai_clock.h"
#include "ai/engine_dialect.h"
#include "ai/engine_output.h"
#include "platform/engine_plugin.h"
#include "platform/scheduler.h"
#include "rules/move.h"

namespace xq {

// How long the desktop dialogue waits for each reply.
struct EngineWaitLimits {
    int uciok_ms = 10000;
    int readyok_ms = 15000;
    int bestmove_extra_ms = 10000;  // added to the search time
    int write_ms = 2000;            // for one command line to be taken by the engine
};

// One engine executable the desktop client may run.
struct EngineCandidate {
    std::string path;
    EngineDialect dialect = EngineDialect::AUTO;
};

// Where the engine is and how the client talks to it. Copied into every worker.
struct EngineEnvironment {
    bool android = false;                 // use the plugin instead of a child process
    EnginePluginHost* plugins = nullptr;  // Android: the plugin registry (not owned)
    std::string assets_dir = "assets";    // packaged assets; engines in <assets>/engine/
    std::string engine_path;              // the player's own engine (flag or setting)
    EngineDialect engine_dialect = EngineDialect::AUTO;  // for the player's engine
    std::string system_engine = "/usr/games/fairy-stockfish";
    MonotonicClock wait_clock;  // worker waits; empty: the real monotonic clock
    EngineWaitLimits limits;
    std::size_t max_output_bytes = EngineOutput::DEFAULT_CAP;
    // Starts the worker thread; empty: a std::thread. May throw to report failure.
    std::function<std::thread(std::function<void()>)> start_thread;

    // Reads the player's engine settings from the save store (main thread): the text
    // "engine_path" and the dialect "engine_dialect". A path already set (for example
    // from the command line) is kept.
    void read_settings_from_store();
};

class UCIEngine {
  public:
    using Json = nlohmann::json;

    static constexpr const char* PLUGIN_NAME = "PikafishEngine";
    static constexpr const char* ROUTE_UNPROBED = "未探测";
    static constexpr const char* ROUTE_PLUGIN = "PikafishEngine 插件单例";
    static constexpr const char* ROUTE_STATIC_BRIDGE = "PikafishStaticBridge 静态桥接";
    static constexpr const char* ROUTE_NO_CLASS = "静态类未找到";
    static constexpr const char* ROUTE_NOT_READY = "静态类存在，但插件实例未就绪";
    static constexpr const char* BACKEND_PC = "Pikafish PC";

    static constexpr const char* ERROR_NO_PLUGIN = "E0: Android 未加载 Pikafish 插件";
    static constexpr const char* ERROR_NOT_QUEUED =
        "E1-Q: Pikafish 分析请求未入队，请重新导出当前 Android 插件";
    static constexpr const char* ERROR_TIMEOUT_ANDROID = "E1-T: Pikafish 分析超时";
    static constexpr const char* ERROR_NO_THREAD = "Pikafish 工作线程无法启动";
    static constexpr const char* ERROR_NO_ENGINE = "Pikafish PC 引擎不存在";
    static constexpr const char* ERROR_NO_PROCESS = "Pikafish PC 进程启动失败";
    static constexpr const char* ERROR_NO_REPLY = "Pikafish PC 进程退出或响应超时";
    // A position whose moves cannot be written for a ranks-1..10 engine.
    static constexpr const char* ERROR_UNTRANSLATABLE = "Pikafish PC 局面命令无法转换";

    static constexpr int PLUGIN_RETRY_MS = 50;
    static constexpr int PLUGIN_MAX_RETRIES = 60;
    static constexpr int ANDROID_MIN_DEADLINE_MS = 20000;
    static constexpr int ANDROID_DEADLINE_EXTRA_MS = 18000;
    static constexpr std::size_t POLLED_TEXT_CHARS = 4096;
    static constexpr int POLLED_MAX_NESTING = 64;  // a polled result nested deeper is dropped
    static constexpr std::size_t READ_CHUNK_BYTES = 65536;

    UCIEngine(Scheduler& scheduler, EngineEnvironment environment);
    ~UCIEngine();  // cancels and joins the worker
    UCIEngine(const UCIEngine&) = delete;
    UCIEngine& operator=(const UCIEngine&) = delete;

    // --- class-level ---
    static bool is_engine_available(const EngineEnvironment& environment);
    static bool is_restricted_android_environment(const EngineEnvironment& environment);
    static bool bridge_returned_true(const PluginValue& value) { return value.is_true_or_one(); }
    static Json parse_analysis(std::string_view output);
    // Desktop executables in the order they are tried (existing or not).
    static std::vector<EngineCandidate> engine_candidates(const EngineEnvironment& environment);
    // The first candidate that exists, if any.
    static std::optional<EngineCandidate> find_engine(const EngineEnvironment& environment);
    // The network file passed with EvalFile when it exists.
    static std::string network_file(const EngineEnvironment& environment);

    // --- requests ---
    // is_engine_available for this client's environment, and not the engine that failed
    // before (see above).
    bool is_usable() const;
    bool is_busy() const { return _busy; }
    std::int64_t request_analysis(const std::string& position_command, int time_ms, int threads = 1,
                                  int multipv = 1, bool legacy = false);
    void request_move(const std::string& position_text, int time_ms, int skill_level = 20,
                      int threads = 2);
    void cancel();
    // The per-frame step: joins a finished worker, polls the plugin, checks the deadline.
    void update();
    // Android: the plugin to call, or nullptr; updates `bridge_route`.
    EnginePlugin* _get_android_bridge();

    // --- events (main thread) ---
    std::function<void(const Json& result)> analysis_ready;
    std::function<void(const Move& move)> ai_move_ready;  // legacy requests only

    // --- diagnostics ---
    std::string last_error;
    std::string error_log;
    std::string last_raw_move;
    Json last_candidates = Json::array();
    Json last_request = Json::object();
    Json last_result = Json::object();
    std::string last_polled_text;
    std::string bridge_route = ROUTE_UNPROBED;

    const EngineEnvironment& environment() const { return _env; }

    // Shared between the main thread and the worker, under `mutex`.
    struct Shared {
        std::mutex mutex;
        std::int64_t active_id = 0;
        int child_pid = 0;
    };
    // Everything a worker needs, copied at its start.
    struct DesktopJob {
        Json request;
        std::vector<EngineCandidate> candidates;
        std::string network_file;  // "" when absent
        EngineWaitLimits limits;
        MonotonicClock clock;
        std::size_t max_output_bytes = EngineOutput::DEFAULT_CAP;
    };
    // The worker's whole dialogue; returns the result record.
    static Json run_desktop_dialogue(const DesktopJob& job, Shared& shared);

  private:
    struct WorkerSlot {
        std::atomic<bool> done{false};
        Json result;
    };

    std::int64_t _active_id();
    void _set_active_id(std::int64_t id);
    void _start_worker(const Json& request);
    void _send_to_plugin(std::int64_t id);
    void _deliver(const Json& result);
    void _post_error(std::int64_t id, const std::string& error);
    void _after(std::int64_t delay_ms, std::function<void()> fn);
    static Json _error_result(std::int64_t id, const std::string& error);

    Scheduler& _scheduler;
    EngineEnvironment _env;
    std::shared_ptr<Shared> _shared = std::make_shared<Shared>();
    bool _busy = false;
    bool _legacy = false;
    std::optional<std::int64_t> _android_deadline;
    int _plugin_retries = 0;
    std::thread _worker;
    std::shared_ptr<WorkerSlot> _slot;
    std::optional<Json> _pending;
    TimerId _frame = 0;
    std::set<TimerId> _timers;

    // The engine file that failed: its path, size and modification time.
    struct EngineFile {
        std::string path;
        std::int64_t size = -1;
        std::int64_t modified = 0;
        friend bool operator==(const EngineFile&, const EngineFile&) = default;
    };
    static std::optional<EngineFile> _engine_file(const EngineEnvironment& environment);
    bool _engine_failed_before() const;
    std::optional<EngineFile> _failed_engine;

    static std::atomic<std::int64_t> s_request_counter;
};

}  // namespace xq
