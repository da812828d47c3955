// The engine diagnostics report: the whole text for a desktop and an Android failure, the
// failure codes in rule order, the log sections, the switch.
#include "session/engine_report.h"

#include <gtest/gtest.h>

#include "ai/uci_engine.h"
#include "platform/virtual_scheduler.h"

namespace xq {
namespace {

using Json = nlohmann::json;

// The clock, level and trigger are fixed so that the finished report can be compared as exact
// text: 9:05:02 must come out padded as 09:05:02, and level 4 as 高手（4）. The arguments decide the
// 诊断启动参数 line, so the empty default yields false.
EngineReportContext context(std::vector<std::string> args = {}) {
    EngineReportContext c;
    c.now = LocalDateTime{2026, 3, 7, 9, 5, 2};
    c.platform = "Linux";
    c.user_arguments = std::move(args);
    c.level_name = "高手";
    c.level = 4;
    c.trigger = ENGINE_REPORT_TRIGGER_NO_MOVE;
    return c;
}

TEST(EngineReport, DesktopFailureWholeText) {
    VirtualScheduler scheduler;
    EngineEnvironment env;
    env.system_engine = "";
    UCIEngine engine(scheduler, env);
    engine.last_error = "E1: Pikafish 未返回着法";  // as the session fills an empty error
    engine.last_request = {{"id", 7}, {"position", "position startpos"}, {"time", 100}};
    std::vector<std::string> log;
    const std::string text = format_engine_report(context({"--pikafish-diagnostics"}),
                                                  gather_engine_report_facts(engine),
                                                  [&](const std::string& l) { log.push_back(l); });
    // The comparison covers the whole string, so a renamed label, a moved line or a lost newline
    // fails here. It also fixes how missing values read: the backend becomes 未知 and the move 无,
    // while the raw result keeps its label with nothing after it.
    EXPECT_EQ(text,
              "【青岚弈苑 Pikafish 诊断】\n"
              "时间：2026-03-07T09:05:02\n"
              "平台：Linux\n"
              "诊断启动参数：true\n"
              "难度：高手（4）\n"
              "触发阶段：AI 落子请求失败\n"
              "引擎后端：未知\n"
              "原始着法：无\n"
              "错误码：E1\n"
              "错误详情：E1: Pikafish 未返回着法\n"
              "桥接路径：未探测\n"
              "插件单例存在：false\n"
              "请求详情：{\"id\":7,\"position\":\"position startpos\",\"time\":100}\n"
              "原始结果：\n");
    // The detail fits none of the specific codes and ends as plain E1, the one case in which the
    // text is also logged.
    EXPECT_EQ(log, (std::vector<std::string>{"[AI] Pikafish 失败详情: E1: Pikafish 未返回着法"}));
}

TEST(EngineReport, FailureCodesFollowTheFirstMatchingRule) {
    struct Case {
        const char* detail;
        const char* code;
    };
    // Several rows fit more than one rule, so their results pin the order. "共享库未加载 NNUE" must give
    // E1-L although NNUE alone leads to E1-N, and "未返回结果 uciok" gives E1-M before E1-U. A code
    // prefix counts only at the very start: " E0: leading space" falls through to E1.
    const Case cases[] = {
        {"E0: Android 未加载 Pikafish 插件", "E0"},
        {"E1-Q: Pikafish 分析请求未入队，请重新导出当前 Android 插件", "E1-Q"},
        {"E1-T: Pikafish 分析超时 NNUE", "E1-T"},
        {"E2: Pikafish 返回非法着法 z9z9", "E2"},
        {"java.lang.UnsatisfiedLinkError: x", "E1-L"},
        {"loadLibrary失败", "E1-L"},
        {"共享库未加载 NNUE", "E1-L"},
        {"NNUE 文件缺失", "E1-N"},
        {"引擎未返回合法着法", "E1-M"},
        {"未返回结果 uciok", "E1-M"},
        {"no uciok", "E1-U"},
        {"readyok missing", "E1-U"},
        {"子进程退出", "E1-P"},
        {"文件不可执行", "E1-P"},
        {"C++异常", "E1-J"},
        {"JNI失败", "E1-J"},
        {" E0: leading space", "E1"},
        {"Pikafish PC 进程退出或响应超时", "E1"},
    };
    for (const Case& c : cases) {
        int logged = 0;
        EXPECT_EQ(engine_failure_code(c.detail, [&](const std::string&) { ++logged; }), c.code)
            << c.detail;
        // Only the fallback E1 logs, and exactly once; a recognised code stays silent.
        EXPECT_EQ(logged, std::string(c.code) == "E1" ? 1 : 0) << c.detail;
    }
}

// Fixed answers for the engine's plugin interface. The report shows the backend name and the error
// log, whose closing newline matters to the tail comparison below.
struct Plugin : EnginePlugin {
    PluginValue request_analysis(const std::string&, int, int, int, std::int64_t) override {
        return true;
    }
    std::string poll_analysis_result() override { return ""; }
    void cancel_analysis(std::int64_t) override {}
    std::string get_error_log() override { return "native: NNUE load failed\n"; }
    std::string get_engine_backend() override { return "pikafish-arm64"; }
    PluginValue is_sandbox_environment() override { return false; }
};

// Holds plain pointers it does not own, so a test can switch routes between two gatherings on the
// same engine. It is declared before the engine that reaches it through the environment, and so
// outlives it.
struct Host : EnginePluginHost {
    EnginePlugin* plugin = nullptr;
    EnginePlugin* bridge = nullptr;
    EnginePlugin* find_plugin(std::string_view name) override {
        return name == UCIEngine::PLUGIN_NAME ? plugin : nullptr;
    }
    EnginePlugin* static_bridge() override { return bridge; }
};

TEST(EngineReport, AndroidAddsBackendAndBothLogs) {
    VirtualScheduler scheduler;
    Plugin plugin;
    Host host;
    host.plugin = &plugin;
    EngineEnvironment env;
    env.android = true;
    env.plugins = &host;
    UCIEngine engine(scheduler, env);
    // The surrounding blanks must be stripped before the code is chosen, since engine_failure_code
    // itself would turn a leading space into E1.
    engine.last_error = "  E1-T: Pikafish 分析超时\n";
    engine.last_raw_move = "(none)";
    engine.error_log = "log at delivery";
    engine.last_polled_text = "{\"request_id\":3}";
    EngineReportContext c = context();
    c.platform = "Android";
    c.trigger = ENGINE_REPORT_TRIGGER_ILLEGAL_MOVE;
    const std::string text = format_engine_report(c, gather_engine_report_facts(engine));
    EXPECT_NE(text.find("诊断启动参数：false\n"), std::string::npos);
    EXPECT_NE(text.find("触发阶段：AI 返回非法着法\n"), std::string::npos);
    EXPECT_NE(text.find("引擎后端：pikafish-arm64\n"), std::string::npos);
    EXPECT_NE(text.find("原始着法：(none)\n"), std::string::npos);
    EXPECT_NE(text.find("错误码：E1-T\n错误详情：E1-T: Pikafish 分析超时\n"), std::string::npos);
    EXPECT_NE(text.find("桥接路径：PikafishEngine 插件单例\n插件单例存在：true\n"),
              std::string::npos);
    // Comparing the end of the text proves that the two log sections come last, in this order,
    // each after a blank line. Both logs end in a single newline, whether or not the source text
    // brought its own.
    const std::string tail =
        "原始结果：{\"request_id\":3}\n"
        "\n【Qt 平台错误日志】\nlog at delivery\n"
        "\n【Android 原生诊断】\nnative: NNUE load failed\n";
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);

    // Only the static bridge: reachable, but no plugin registered under the name.
    host.plugin = nullptr;
    host.bridge = &plugin;
    const EngineReportFacts f = gather_engine_report_facts(engine);
    EXPECT_FALSE(f.plugin_registered);
    EXPECT_EQ(f.backend, "pikafish-arm64");
    EXPECT_EQ(f.bridge_route, UCIEngine::ROUTE_STATIC_BRIDGE);

    // Nothing reachable: backend unknown, no native log section.
    host.bridge = nullptr;
    // A log of nothing but whitespace counts as empty, so its heading must vanish too.
    engine.error_log = " \n";
    const std::string none = format_engine_report(c, gather_engine_report_facts(engine));
    EXPECT_NE(none.find("引擎后端：未知\n"), std::string::npos);
    EXPECT_NE(none.find("桥接路径：静态类未找到\n"), std::string::npos);
    EXPECT_EQ(none.find("【Qt 平台错误日志】"), std::string::npos);
    EXPECT_EQ(none.find("【Android 原生诊断】"), std::string::npos);
}

TEST(EngineReport, EmptyErrorAndDamagedRequestText) {
    EngineReportFacts f;
    // The byte 0xFF can never occur in valid UTF-8, and nlohmann's dump throws on it by default.
    // The report has to substitute U+FFFD, the bytes EF BF BD, so that a damaged request still
    // gives a report.
    f.last_request = {{"accepted", std::string("\xff")}};
    std::string text;
    EXPECT_NO_THROW(text = format_engine_report(context(), f));
    EXPECT_NE(text.find("错误码：E1\n错误详情：未提供原生错误文本\n"), std::string::npos);
    EXPECT_NE(text.find("请求详情：{\"accepted\":\"\xEF\xBF\xBD\"}\n"), std::string::npos);
}

TEST(EngineReport, WindowOnlyInDebugWithTheSettingOrTheArgument) {
    EXPECT_FALSE(engine_diagnostics_enabled(false, false, {"--engine", "x"}));
    EXPECT_TRUE(engine_diagnostics_enabled(true, false, {}));
    EXPECT_TRUE(engine_diagnostics_enabled(false, true, {}));
    EXPECT_TRUE(engine_diagnostics_enabled(false, false, {"--pikafish-diagnostics"}));
    // The argument is matched as a whole, so a form with a value appended does not switch the
    // diagnostics on.
    EXPECT_FALSE(engine_diagnostics_enabled(false, false, {"--pikafish-diagnostics=1"}));
}

}  // namespace
}  // namespace xq
