// The window's computer opponents: the engine client and its report window, and the
// built-in search with the clock that lets the program end it on the way out.
#include <QCoreApplication>
#include <QScreen>
#include <chrono>
#include <iostream>
#include <optional>
#include <random>

#include "ai/uci_engine.h"
#include "app/app_services.h"
#include "app/main_window.h"
#include "platform/qt/qt_scheduler.h"
#include "platform/wall_clock.h"
#include "session/book_ai_search.h"
#include "session/engine_report.h"
#include "session/main_screen.h"
#include "session/uci_engine_client.h"
#include "ui/panels/engine_report_window.h"
#include "ui/panels/level_picker.h"
#include "ui/screens/qt_game_view.h"

namespace xq {

using namespace ui;

// The search threads read the process's steady clock (the scheduler is the main
// thread's). Closing the program cancels them through the session like any stale search.
BuiltinSearchFn MainWindow::_make_search() {
    return make_book_ai_search(
        [] {
            using namespace std::chrono;
            return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
        },
        _services.assets_dir.toStdString(), std::random_device{}());
}

// The engine: the packaged executables first, then the player's own (--engine or the
// stored setting), then the system's fairy-stockfish. "builtin" leaves the built-in
// opponent alone.
void MainWindow::_build_engine() {
    if (_services.engine_path == "builtin") {
        std::cerr << "[AI] 仅用本地AI\n";
        return;
    }
    EngineEnvironment env;
    env.assets_dir =
        _services.assets_dir.isEmpty() ? std::string("assets") : _services.assets_dir.toStdString();
    env.engine_path = _services.engine_path;
    env.read_settings_from_store();
    const std::optional<EngineCandidate> found = UCIEngine::find_engine(env);
    std::cerr << (found ? "[AI] 外部引擎：" + found->path : std::string("[AI] 未找到外部引擎"))
              << '\n';
    _engine = std::make_unique<UCIEngine>(*_services.scheduler, std::move(env));
    _engine_client = std::make_unique<UciEngineClient>(*_engine);
}

// After an engine failure the player only sees the built-in opponent take over; the log
// gets one line, and with the diagnostics switch the report of what the client knows.
void MainWindow::_show_engine_report(const std::string& trigger) {
    if (!_engine) return;
    std::cerr << "[AI] " << trigger << "：" << _engine->last_error << '\n';
    if (!_services.engine_diagnostics) return;
    EngineReportContext context;
    context.now = SystemWallClock().local_now();
    context.level = _session->difficulty;
    context.platform = "Linux";
    const QStringList args = QCoreApplication::arguments().mid(1);
    for (const QString& a : args) context.user_arguments.push_back(a.toStdString());
    context.level_name = LevelPicker::levels().value(_session->difficulty).toStdString();
    context.trigger = trigger;
    const std::string report = format_engine_report(context, gather_engine_report_facts(*_engine));
    _view->set_engine_report(report);
    const QScreen* where = screen();
    _report->show_report(QString::fromStdString(report),
                         where ? where->availableGeometry() : QRect(0, 0, 1280, 1024));
}

}  // namespace xq
