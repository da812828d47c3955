#pragma once
// The engine diagnostics report: when the external engine fails to give the computer's
// move, testers get one plain text with everything the engine client knows (its last
// request, raw answer, error text, how the Android plugin was reached, the plugin's own
// logs) to copy and send on. This file builds the text; the window that shows it is the
// interface layer's.
//
// gather_engine_report_facts() reads the client (and, on Android, asks the plugin for its
// backend name and error log); format_engine_report() is a pure function of the facts.
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/wall_clock.h"

namespace xq {

class UCIEngine;

inline constexpr const char* ENGINE_REPORT_TRIGGER_NO_MOVE = "AI 落子请求失败";
inline constexpr const char* ENGINE_REPORT_TRIGGER_ILLEGAL_MOVE = "AI 返回非法着法";
inline constexpr const char* ENGINE_DIAGNOSTICS_ARGUMENT = "--pikafish-diagnostics";
// The heading of the platform-side log section: this game's platform layer is Qt.
inline constexpr const char* ENGINE_REPORT_PLATFORM_LOG_HEADING = "【Qt 平台错误日志】";
inline constexpr const char* ENGINE_REPORT_ANDROID_LOG_HEADING = "【Android 原生诊断】";

using ReportLog = std::function<void(const std::string&)>;

// Where and why the report is made.
struct EngineReportContext {
    LocalDateTime now;
    std::string platform;                     // "Linux", "Windows", "Android", ...
    std::vector<std::string> user_arguments;  // the program's arguments
    std::string level_name;
    int level = 0;
    std::string trigger;  // one of the two trigger texts above
};

// What the engine client knows, as the report shows it.
struct EngineReportFacts {
    std::string backend = "未知";  // the Android plugin's engine build, when reachable
    std::string last_raw_move;
    std::string last_error;
    std::string bridge_route;
    bool plugin_registered = false;
    nlohmann::json last_request = nlohmann::json::object();
    std::string last_polled_text;
    std::string error_log;          // the client's copy of the plugin log
    std::string android_error_log;  // fetched from the plugin now (Android only)
};

// The failure code of an error detail ("E0", "E1-Q", ..., "E1"). For the catch-all "E1"
// the detail is written to `log` after "[AI] Pikafish 失败详情: ".
std::string engine_failure_code(std::string_view detail, const ReportLog& log = {});

// Whether the report window may be shown: in debug builds, with the build setting on, or
// when the arguments contain "--pikafish-diagnostics".
bool engine_diagnostics_enabled(bool debug_build, bool build_setting,
                                const std::vector<std::string>& user_arguments);

EngineReportFacts gather_engine_report_facts(UCIEngine& engine);

std::string format_engine_report(const EngineReportContext& context, const EngineReportFacts& facts,
                                 const ReportLog& log = {});

}  // namespace xq
