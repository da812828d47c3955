// UCIEngine on the main thread: requests, cancel, delivery and the Android plugin path.
//
//   1. class-level questions
//   2. requests and cancel
//   3. the desktop worker
//   4. the Android plugin: lookup, sending, polling, deadline
//   5. delivery
#include "ai/uci_engine.h"

#include <algorithm>

#include "ai/model_files.h"
#include "ai/move_codes.h"
#include "ai/utf8_text.h"
#include "platform/child_process.h"

namespace xq {

using Json = nlohmann::json;

// Shared by all clients, so an id is not reused between them. The first id handed out is 1, which
// leaves 0 free to mean that no request is active.
std::atomic<std::int64_t> UCIEngine::s_request_counter{0};

UCIEngine::UCIEngine(Scheduler& scheduler, EngineEnvironment environment)
    : _scheduler(scheduler), _env(std::move(environment)) {}

// The handlers go first so nothing is reported during teardown. cancel() kills a running child
// before the join, which must wait for the worker to end. The frame callback and the timers
// capture this object, so they have to be cancelled before it is gone.
UCIEngine::~UCIEngine() {
    analysis_ready = nullptr;
    ai_move_ready = nullptr;
    cancel();
    if (_worker.joinable()) _worker.join();
    _scheduler.cancel(_frame);
    for (TimerId t : _timers) _scheduler.cancel(t);
}

// --- 1. class-level ------------------------------------------------------------------

bool UCIEngine::is_engine_available(const EngineEnvironment& env) {
    if (!env.android) return find_engine(env).has_value();
    if (env.plugins == nullptr) return false;
    // A registered plugin counts as available by its presence alone; only the static bridge is
    // asked whether it is ready. _get_android_bridge() applies the same order.
    if (env.plugins->find_plugin(PLUGIN_NAME) != nullptr) return true;
    EnginePlugin* bridge = env.plugins->static_bridge();
    return bridge != nullptr && bridge_returned_true(bridge->is_ready());
}

bool UCIEngine::is_restricted_android_environment(const EngineEnvironment& env) {
    if (!env.android || env.plugins == nullptr) return false;
    EnginePlugin* plugin = env.plugins->find_plugin(PLUGIN_NAME);
    if (plugin == nullptr) plugin = env.plugins->static_bridge();
    return plugin != nullptr && bridge_returned_true(plugin->is_sandbox_environment());
}

// --- 2. requests and cancel ----------------------------------------------------------

std::int64_t UCIEngine::_active_id() {
    // The mutex is not recursive, so neither this nor the setter below may be called with it held;
    // cancel() touches the field directly for that reason.
    std::lock_guard<std::mutex> lock(_shared->mutex);
    return _shared->active_id;
}

void UCIEngine::_set_active_id(std::int64_t id) {
    std::lock_guard<std::mutex> lock(_shared->mutex);
    _shared->active_id = id;
}

std::int64_t UCIEngine::request_analysis(const std::string& position_command, int time_ms,
                                         int threads, int multipv, bool legacy) {
    // Retires the previous request first, so a late answer to it no longer matches the active id.
    // Results arrive later through _deliver(), and errors found here are posted by timer, so that
    // the caller can have the returned id before a handler runs.
    cancel();
    const std::int64_t id = ++s_request_counter;
    _set_active_id(id);
    _busy = true;
    // Frames step the client only while a request or a worker is out: an idle client
    // wakes nothing.
    if (_frame == 0) _frame = _scheduler.on_frame([this](double) { update(); });
    _legacy = legacy;
    last_error.clear();
    last_candidates = Json::array();

    Json request = {{"id", id},
                    {"position", position_command},
                    {"time", std::max(100, time_ms)},
                    {"threads", std::clamp(threads, 1, 2)},
                    {"multipv", std::clamp(multipv, 1, 8)}};
    last_request = request;
    last_result = Json::object();
    last_polled_text.clear();

    if (_env.android) {
        _plugin_retries = 0;
        // The deadline is the later of the fixed minimum and the requested time plus the extra
        // allowance, so a very short search still leaves the plugin time to answer.
        _android_deadline =
            _scheduler.now_ms() +
            std::max<std::int64_t>(ANDROID_MIN_DEADLINE_MS,
                                   std::int64_t{time_ms} + ANDROID_DEADLINE_EXTRA_MS);
        _send_to_plugin(id);
    } else if (_engine_failed_before()) {
        _post_error(id, ERROR_NO_REPLY);
    } else if (_worker.joinable()) {
        // The cancelled worker has not been joined yet, and only one runs at a time. update()
        // starts this request after the join; a newer request replaces it, so at most one waits.
        _pending = std::move(request);
    } else {
        _start_worker(request);
    }
    return id;
}

void UCIEngine::request_move(const std::string& position_text, int time_ms, int /*skill_level*/,
                             int threads) {
    // Asks for a single line and sets the legacy flag, which makes _deliver() call ai_move_ready
    // as well as analysis_ready. The skill level has no effect.
    request_analysis("position fen " + position_text, time_ms, threads, 1, true);
}

void UCIEngine::cancel() {
    std::int64_t old_id;
    {
        // The kill happens under the lock: the worker withdraws the pid under the same
        // lock before reaping its child, so the pid read here is still that child's.
        std::lock_guard<std::mutex> lock(_shared->mutex);
        old_id = _shared->active_id;
        _shared->active_id = 0;
        if (!_env.android && _shared->child_pid > 0) ChildProcess::kill_pid(_shared->child_pid);
    }
    _busy = false;
    _android_deadline.reset();
    _pending.reset();
    // The plugin is called after the lock is released, and only when a request was really active.
    if (_env.android && old_id != 0) {
        if (EnginePlugin* plugin = _get_android_bridge()) plugin->cancel_analysis(old_id);
    }
}

// --- 3. the desktop worker -----------------------------------------------------------

void UCIEngine::_start_worker(const Json& request) {
    // The job is filled before the thread starts and moved into it, so the worker does not reach
    // back into this object. It shares only the slot for its result and the block with the active
    // id and child pid.
    DesktopJob job;
    job.request = request;
    job.candidates = engine_candidates(_env);
    job.network_file = network_file(_env);
    job.limits = _env.limits;
    job.clock = _env.wait_clock;
    job.max_output_bytes = _env.max_output_bytes;

    auto slot = std::make_shared<WorkerSlot>();
    auto shared = _shared;
    std::function<void()> body = [job = std::move(job), slot, shared] {
        slot->result = run_desktop_dialogue(job, *shared);
        // Set last, with release order: once update() sees it, the result is completely written.
        slot->done.store(true, std::memory_order_release);
    };
    try {
        _worker =
            _env.start_thread ? _env.start_thread(std::move(body)) : std::thread(std::move(body));
    } catch (...) {
        // A thread that cannot be created ends up like a hook returning an empty thread: not
        // joinable, and reported as an error just below.
        _worker = std::thread();
    }
    if (!_worker.joinable()) {
        _post_error(request.value("id", std::int64_t{0}), ERROR_NO_THREAD);
        return;
    }
    _slot = std::move(slot);
}

void UCIEngine::update() {
    // Joining only after the done flag is set keeps the main thread from waiting for a search.
    if (_worker.joinable() && _slot && _slot->done.load(std::memory_order_acquire)) {
        _worker.join();
        Json result = std::move(_slot->result);
        _slot.reset();
        // A waiting request means the finished result belongs to a cancelled one, so it is
        // dropped. Otherwise _deliver() decides by id whether it still counts.
        if (_pending) {
            Json next = std::move(*_pending);
            _pending.reset();
            _start_worker(next);
        } else {
            _deliver(result);
        }
    }
    if (_env.android && _busy) {
        if (EnginePlugin* plugin = _get_android_bridge()) {
            const std::string text = plugin->poll_analysis_result();
            if (!text.empty()) {
                last_polled_text = utf8_prefix(text, POLLED_TEXT_CHARS);
                // The record is three levels deep; anything far deeper is damage, and copying
                // it (last_result is a deep copy) would recurse once per level.
                Json parsed = parse_untrusted_json(text, POLLED_MAX_NESTING);
                if (parsed.is_object()) _deliver(parsed);
            }
        }
        // _busy is tested again because the delivery above may have ended the request. If a
        // handler started a new one, the deadline read here is already the new one.
        if (_busy && _android_deadline && _scheduler.now_ms() >= *_android_deadline) {
            const std::int64_t id = _active_id();
            if (EnginePlugin* plugin = _get_android_bridge()) plugin->cancel_analysis(id);
            // Goes through _deliver() with the id still active; calling cancel() first would zero
            // the id and the timeout would be discarded.
            _deliver(_error_result(id, ERROR_TIMEOUT_ANDROID));
        }
    }
    // After a cancel the worker may still be running, so frames continue until it has been joined.
    // A handler that started another request also keeps them going.
    if (_frame != 0 && !_busy && !_worker.joinable()) {
        _scheduler.cancel(_frame);
        _frame = 0;
    }
}

// --- 4. the Android plugin -----------------------------------------------------------

EnginePlugin* UCIEngine::_get_android_bridge() {
    // The lookup is repeated on each call, so a plugin that appears late is found. The registered
    // plugin wins over the static bridge, and bridge_route records which way the last lookup
    // ended.
    if (_env.plugins == nullptr) {
        bridge_route = ROUTE_NO_CLASS;
        return nullptr;
    }
    if (EnginePlugin* plugin = _env.plugins->find_plugin(PLUGIN_NAME)) {
        bridge_route = ROUTE_PLUGIN;
        return plugin;
    }
    EnginePlugin* bridge = _env.plugins->static_bridge();
    if (bridge == nullptr) {
        bridge_route = ROUTE_NO_CLASS;
        return nullptr;
    }
    if (!bridge_returned_true(bridge->is_ready())) {
        bridge_route = ROUTE_NOT_READY;
        return nullptr;
    }
    bridge_route = ROUTE_STATIC_BRIDGE;
    return bridge;
}

void UCIEngine::_send_to_plugin(std::int64_t id) {
    // A retry timer can fire after its request was cancelled or replaced; the id test makes it do
    // nothing then.
    if (!_busy || id != _active_id()) return;
    EnginePlugin* plugin = _get_android_bridge();
    if (plugin == nullptr) {
        // The count starts at 0 for each request, so a missing plugin is looked up once plus
        // PLUGIN_MAX_RETRIES times before the error is posted.
        if (_plugin_retries < PLUGIN_MAX_RETRIES) {
            ++_plugin_retries;
            _after(PLUGIN_RETRY_MS, [this, id] { _send_to_plugin(id); });
        } else {
            _post_error(id, ERROR_NO_PLUGIN);
        }
        return;
    }
    const PluginValue answer = plugin->request_analysis(
        last_request.value("position", ""), last_request.value("time", 100),
        last_request.value("threads", 1), last_request.value("multipv", 1), id);
    last_request["accepted"] = valid_utf8(answer.to_text());
    last_request["accepted_type"] = answer.type_name();
    // This answer only says whether the request was queued; the analysis itself is fetched by
    // polling in update().
    if (!bridge_returned_true(answer)) _post_error(id, ERROR_NOT_QUEUED);
}

// --- 5. delivery ---------------------------------------------------------------------

Json UCIEngine::_error_result(std::int64_t id, const std::string& error) {
    return {
        {"request_id", id}, {"move", "(none)"}, {"candidates", Json::array()}, {"error", error}};
}

void UCIEngine::_after(std::int64_t delay_ms, std::function<void()> fn) {
    // The timer's id is known only after call_later() returns, so the callback reads it through
    // shared storage. It removes itself from _timers before running fn, leaving there only the
    // timers the destructor must still cancel.
    auto id = std::make_shared<TimerId>(0);
    *id = _scheduler.call_later(delay_ms, [this, id, fn = std::move(fn)] {
        _timers.erase(*id);
        fn();
    });
    _timers.insert(*id);
}

void UCIEngine::_post_error(std::int64_t id, const std::string& error) {
    // If the request is cancelled before the timer fires, _deliver() drops the error as stale.
    _after(0, [this, id, error] { _deliver(_error_result(id, error)); });
}

void UCIEngine::_deliver(const Json& result) {
    // A record without an integer id keeps -1, which matches neither a real id (1 and up) nor the
    // idle 0.
    std::int64_t request_id = -1;
    if (auto it = result.find("request_id"); it != result.end() && it->is_number_integer()) {
        request_id = it->get<std::int64_t>();
    }
    if (!_busy || request_id != _active_id()) return;

    last_result = result;
    // The request is closed before any handler runs, so a handler can start the next one, and a
    // second result for the same id is ignored.
    _busy = false;
    _android_deadline.reset();
    _set_active_id(0);
    const bool legacy = _legacy;

    auto text_of = [&result](const char* name, const char* fallback) -> std::string {
        auto it = result.find(name);
        if (it == result.end() || it->is_null()) return fallback;
        if (it->is_string()) return it->get<std::string>();
        // Values that are not strings are kept as JSON text; the replace mode stops invalid UTF-8
        // from throwing.
        return it->dump(-1, ' ', false, Json::error_handler_t::replace);
    };
    last_raw_move = text_of("move", "(none)");
    last_error = text_of("error", "");
    if (!_env.android && (last_error == ERROR_NO_PROCESS || last_error == ERROR_NO_REPLY)) {
        // Only a failure to start or to reply marks the engine file as failed; other errors leave
        // it usable for the next request.
        _failed_engine = _engine_file(_env);
    }
    auto candidates = result.find("candidates");
    last_candidates =
        candidates != result.end() && candidates->is_array() ? *candidates : Json::array();
    if (_env.android && !last_error.empty()) {
        if (EnginePlugin* plugin = _get_android_bridge()) error_log = plugin->get_error_log();
    }

    // Copies: a handler may start the next request, which replaces the fields above.
    const Json delivered = last_result;
    const std::string move = last_raw_move;
    if (analysis_ready) analysis_ready(delivered);
    // Uses the copied flag and move, since the first handler may have replaced the members. A code
    // that cannot be read arrives as NO_MOVE.
    if (legacy && ai_move_ready) ai_move_ready(move_from_code(move));
}

}  // namespace xq
