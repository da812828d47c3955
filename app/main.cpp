// The game's entry point: parse the flags, build the services, open the window.
//
// With --screenshot the window is rendered once off screen into a PNG and the program
// ends; no animation plays and nothing is written to the save file.
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <cstdio>
#include <iostream>
#include <memory>

#include "app/already_running.h"
#include "app/app_icon.h"
#include "app/app_services.h"
#include "app/energy_and_ads.h"
#include "app/main_window.h"
#include "app/screenshot.h"
#include "app/silent_audio_backend.h"
#include "app/window_placement.h"
#include "endgames/endgame_clock.h"
#include "endgames/endgame_data.h"
#include "energy/ad_startup.h"
#include "persistence/data_dir_lock.h"
#include "persistence/storage.h"
#include "platform/command_line.h"
#include "platform/qt/app_paths.h"
#include "platform/qt/qt_audio_backend.h"
#include "platform/qt/qt_scheduler.h"
#include "platform/sound.h"
#include "platform/wall_clock.h"
#include "ui/board/captured_tray.h"
#include "ui/kit/animation_scale.h"
#include "ui/kit/fonts.h"
#include "ui/kit/packaged_image.h"
#include "ui/screens/menu_fx.h"

namespace {

// For the start-up benchmark: once the menu has painted its first frame, print the wall
// clock and end.
class FirstFrameProbe : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject* obj, QEvent* ev) override {
        if (ev->type() == QEvent::Paint && !_seen) {
            _seen = true;
            QTimer::singleShot(0, [] {
                std::printf("first-frame-epoch-ms: %lld\n",
                            static_cast<long long>(QDateTime::currentMSecsSinceEpoch()));
                std::fflush(stdout);
                QApplication::exit(0);
            });
        }
        return QObject::eventFilter(obj, ev);
    }

  private:
    bool _seen = false;
};

void report_first_frame(xq::MainWindow& window) {
    window.menu()->installEventFilter(new FirstFrameProbe(&window));
}

}  // namespace

int main(int argc, char** argv) {
    const xq::CommandLine cl = xq::CommandLine::parse(argc, argv);
    if (cl.help) {
        std::cout << xq::CommandLine::usage();
        return 0;
    }
    if (!cl.ok()) {
        for (const std::string& e : cl.errors) std::cerr << e << '\n';
        std::cerr << xq::CommandLine::usage();
        return 2;
    }
    const bool screenshot = !cl.screenshot_path.empty();
    if (screenshot && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // GStreamer is the only sound back end that survives a machine without audio.
    xq::prepare_media_backend();

    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(xq::AppPaths::APP_ID));
    QApplication::setApplicationDisplayName(QStringLiteral("青岚弈苑"));

    xq::AppPaths paths = xq::AppPaths::resolve(cl);
    if (!paths.error.empty()) std::cerr << "[APP] " << paths.error << '\n';
    xq::AppPaths::set_current(paths);

    // One game per data folder, taken before anything reads or writes the store: a second
    // copy would write its older cached data over the first one's newer game.
    std::unique_ptr<xq::DataDirLock> folder_lock;
    if (!screenshot) {
        folder_lock = std::make_unique<xq::DataDirLock>(paths.data_dir);
        if (folder_lock->status() == xq::DataDirLock::Status::BUSY) {
            std::cerr << folder_lock->busy_message() << '\n';
            if (xq::already_running_window_wanted())
                xq::show_already_running(QString::fromStdString(folder_lock->busy_message()));
            return 3;
        }
        if (!folder_lock->error().empty()) {
            std::cerr << "[APP] 数据文件夹无法加锁：" << folder_lock->error() << '\n';
        }
    }

    xq::AppServices services;
    xq::QtScheduler scheduler;
    services.scheduler = &scheduler;
    services.assets_dir = QString::fromStdString(paths.assets_dir);
    // A debug build always offers the engine report; the window itself only follows the
    // services, so tests see the same window in every build.
#ifdef NDEBUG
    services.engine_diagnostics = cl.pikafish_diagnostics;
#else
    services.engine_diagnostics = true;
#endif
    services.engine_path = cl.engine_path;
    if (screenshot) {
        // A screenshot must not touch the player's save: read an empty temporary store.
        services.data_dir = QDir::tempPath().toStdString() + "/qinglan-xiangqi-shot-" +
                            std::to_string(QCoreApplication::applicationPid());
        xq::ui::set_animation_scale(0.0);
    } else {
        services.data_dir = paths.data_dir;
    }
    xq::Storage::set_data_dir(services.data_dir);
    if (!paths.assets_dir.empty()) xq::EndgameData::set_assets_dir(paths.assets_dir);
    // Damaged save files are kept under the time they were found.
    xq::Storage::set_wall_clock([] { return xq::SystemWallClock().unix_seconds(); });
    xq::ui::Fonts::set_assets_dir(services.assets_dir);
    QApplication::setWindowIcon(xq::app_icon());
    // The trays' bamboo slip; without the picture they draw their own fibres.
    xq::ui::CapturedBambooTray::set_grain_image(
        xq::ui::load_packaged_image(services.assets_dir, QStringLiteral("bamboo_grain.png")));

    // Sound reads its settings from the store, so it comes after the data folder.
    std::unique_ptr<xq::AudioBackend> audio;
    if (screenshot) {
        audio = std::make_unique<xq::SilentAudioBackend>();
    } else {
        audio = std::make_unique<xq::QtAudioBackend>();
    }
    xq::Sound sound(*audio, paths.assets_dir);
    xq::Sound::set_global(&sound);
    services.sound = &sound;

    // Energy and advertising come before any screen, once the store can be read.
    if (screenshot && cl.screen != "consent") {
        // Pictures of the other screens show them as a returning player sees them.
        xq::Storage::set_value(xq::AdStartup::KEY_PRIVACY_ACCEPTED, true);
    }
    xq::SystemWallClock wall_clock;
    // Endgame progress and custom records stamp their times with it.
    xq::EndgameClock::set(&wall_clock);
    xq::EnergyAndAds energy_and_ads(wall_clock, scheduler, paths.asset("deployment_settings.json"),
                                    [](const std::string& line) { std::cerr << line << '\n'; });
    energy_and_ads.fill(services);

    xq::MainWindow window(services);
    if (cl.has_size() || screenshot) {
        window.resize(cl.has_size() ? cl.width : xq::WindowPlacement::DESIGN_WIDTH,
                      cl.has_size() ? cl.height : xq::WindowPlacement::DESIGN_HEIGHT);
    } else {
        // A window that fits the screen it opens on, where the player left it last time.
        window.setMinimumSize(xq::WindowPlacement::minimum());
        const QScreen* screen = QGuiApplication::primaryScreen();
        const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1280, 800);
        const std::optional<QRect> saved = xq::WindowPlacement::load();
        window.setGeometry(saved ? xq::WindowPlacement::reopen(*saved, available)
                                 : xq::WindowPlacement::first_start(available));
    }
    if (screenshot) {
        window.setAttribute(Qt::WA_DontShowOnScreen, false);
        window.show();
        const QString err = xq::render_screenshot(
            window, cl.screen.empty() ? QStringLiteral("menu") : QString::fromStdString(cl.screen),
            QString::fromStdString(cl.fen), QString::fromStdString(cl.screenshot_path));
        QDir(QString::fromStdString(services.data_dir)).removeRecursively();
        if (!err.isEmpty()) {
            std::cerr << err.toStdString() << '\n';
            return 1;
        }
        return 0;
    }
    if (qEnvironmentVariableIsSet("XQ_BENCH_FIRST_FRAME")) report_first_frame(window);
    window.show();
    const int rc = app.exec();
    if (!cl.has_size()) {
        xq::WindowPlacement::save(window.isMaximized() || window.isFullScreen()
                                      ? window.normalGeometry()
                                      : window.geometry());
    }
    xq::Sound::set_global(nullptr);
    return rc;
}
