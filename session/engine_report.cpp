/*
 * Turns the engine client's state after a failed move into one plain text. Facts are first copied
 * out of the UCIEngine, with the Android plugin asked for more where it can be reached; formatting
 * then works on that copy and the caller's context, so it needs no live engine. The error text is
 * trimmed, given a placeholder when empty, and sorted into a short code by the markers it
 * contains. Log sections come last and appear only when they hold more than white space.
 */
#include "session/engine_report.h"

#include <algorithm>
#include <cstdio>

#include "ai/uci_engine.h"

namespace xq {

namespace {

// Compares with fixed ASCII characters, so no byte of a Chinese UTF-8 character counts as space,
// whatever the locale or the signedness of char.
bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string trimmed(std::string_view s) {
    while (!s.empty() && is_space(s.front())) s.remove_prefix(1);
    while (!s.empty() && is_space(s.back())) s.remove_suffix(1);
    return std::string(s);
}

// True for empty text too, since all_of holds over an empty range.
bool blank(std::string_view s) {
    return std::all_of(s.begin(), s.end(), is_space);
}

// A log block written with exactly one closing line break.
std::string block(std::string_view s) {
    while (!s.empty() && is_space(s.back())) s.remove_suffix(1);
    return std::string(s) + "\n";
}

bool has_argument(const std::vector<std::string>& args) {
    return std::find(args.begin(), args.end(), ENGINE_DIAGNOSTICS_ARGUMENT) != args.end();
}

std::string date_time_t(const LocalDateTime& t) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                  t.minute, t.second);
    return buf;
}

}  // namespace

// The first match wins, so the order of the tests decides. A known prefix beats words found
// further in: "E2: NNUE" gives E2, while "NNUE" without such a prefix gives E1-N. Prefixes count
// only at the very start, so the report passes trimmed text.
std::string engine_failure_code(std::string_view detail, const ReportLog& log) {
    auto begins = [detail](std::string_view p) { return detail.substr(0, p.size()) == p; };
    auto holds = [detail](std::string_view p) { return detail.find(p) != std::string_view::npos; };
    if (begins("E0:")) return "E0";
    if (begins("E1-Q:")) return "E1-Q";
    if (begins("E1-T:")) return "E1-T";
    if (begins("E2:")) return "E2";
    if (holds("UnsatisfiedLinkError") || holds("loadLibrary失败") || holds("共享库未加载")) {
        return "E1-L";
    }
    if (holds("NNUE")) return "E1-N";
    if (holds("未返回合法着法") || holds("未返回结果")) return "E1-M";
    if (holds("uciok") || holds("readyok")) return "E1-U";
    if (holds("子进程") || holds("不可执行")) return "E1-P";
    if (holds("C++异常") || holds("JNI失败")) return "E1-J";
    // An empty std::function throws when called, and callers may leave the log out.
    if (log) log("[AI] Pikafish 失败详情: " + std::string(detail));
    return "E1";
}

bool engine_diagnostics_enabled(bool debug_build, bool build_setting,
                                const std::vector<std::string>& user_arguments) {
    return debug_build || build_setting || has_argument(user_arguments);
}

EngineReportFacts gather_engine_report_facts(UCIEngine& engine) {
    EngineReportFacts f;
    f.last_raw_move = engine.last_raw_move;
    f.last_error = engine.last_error;
    f.last_request = engine.last_request;
    f.last_polled_text = engine.last_polled_text;
    f.error_log = engine.error_log;
    const EngineEnvironment& env = engine.environment();
    if (env.android) {
        f.plugin_registered =
            env.plugins != nullptr && env.plugins->find_plugin(UCIEngine::PLUGIN_NAME) != nullptr;
        if (EnginePlugin* bridge = engine._get_android_bridge()) {
            const std::string backend = bridge->get_engine_backend();
            // A blank name leaves the default 未知 in place.
            if (!blank(backend)) f.backend = backend;
            f.android_error_log = bridge->get_error_log();
        }
    }
    // Read after the lookup above, which refreshes the route.
    f.bridge_route = engine.bridge_route;
    return f;
}

std::string format_engine_report(const EngineReportContext& c, const EngineReportFacts& f,
                                 const ReportLog& log) {
    const std::string error = trimmed(f.last_error);
    // The placeholder holds none of the markers, so an empty error gets the code E1 and is logged
    // as well.
    const std::string detail = error.empty() ? "未提供原生错误文本" : error;
    std::string out;
    auto line = [&out](std::string_view label, std::string_view value) {
        out.append(label).append(value).append("\n");
    };
    out += "【青岚弈苑 Pikafish 诊断】\n";
    line("时间：", date_time_t(c.now));
    line("平台：", c.platform);
    line("诊断启动参数：", has_argument(c.user_arguments) ? "true" : "false");
    line("难度：", c.level_name + "（" + std::to_string(c.level) + "）");
    line("触发阶段：", c.trigger);
    line("引擎后端：", f.backend.empty() ? "未知" : f.backend);
    line("原始着法：", f.last_raw_move.empty() ? "无" : f.last_raw_move);
    line("错误码：", engine_failure_code(detail, log));
    line("错误详情：", detail);
    line("桥接路径：", f.bridge_route);
    line("插件单例存在：", f.plugin_registered ? "true" : "false");
    // Compact JSON on one line; the replace handler substitutes U+FFFD for invalid UTF-8, on which
    // dump would otherwise throw and lose the report.
    line("请求详情：",
         f.last_request.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    line("原始结果：", f.last_polled_text);
    if (!blank(f.error_log)) {
        out += "\n";
        line(ENGINE_REPORT_PLATFORM_LOG_HEADING, "");
        out += block(f.error_log);
    }
    if (!blank(f.android_error_log)) {
        out += "\n";
        line(ENGINE_REPORT_ANDROID_LOG_HEADING, "");
        out += block(f.android_error_log);
    }
    return out;
}

}  // namespace xq
