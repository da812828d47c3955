// Longest stall of the real window's event loop during a 12 s built-in search. The game
// is the one main() builds (window, session, QtScheduler, the book opponent on its
// thread), resumed into a middle game where the computer, playing it as an endgame at
// full strength, thinks for 12 s. A 1 ms precise timer measures how late the loop comes
// back to it; a 16 ms timer repaints the board and presses on it each frame, as a player
// would while waiting. The longest lateness is the stall a player could feel. The resume
// and the game page's first frame after the switch from the menu are reported apart:
// they happen once per game, searching or not. Last, the window is closed 0.5 s into
// another such search, and the time closing takes is printed.
#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/app_services.h"
#include "app/main_window.h"
#include "bench/midgame_resume.h"
#include "persistence/storage.h"
#include "platform/fake_audio_backend.h"
#include "platform/qt/qt_scheduler.h"
#include "platform/sound.h"
#include "session/game_resume.h"
#include "session/main_screen.h"
#include "ui/board/board_view.h"
#include "ui/kit/animation_scale.h"
#include "ui/kit/fonts.h"
#include "ui/screens/game_screen.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString assets = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("assets");
    QTemporaryDir data;
    if (!data.isValid()) return 1;
    xq::Storage::set_data_dir(data.path().toStdString());
    xq::Storage::set_value("privacy_accepted", true);
    xq::ui::Fonts::set_assets_dir(assets);

    const nlohmann::json snapshot = xq::bench::midgame_resume();
    xq::GameResume::save(snapshot);

    xq::QtScheduler scheduler;
    xq::FakeAudioBackend audio;
    xq::Sound sound(audio, assets.toStdString());
    xq::AppServices services;
    services.scheduler = &scheduler;
    services.sound = &sound;
    services.assets_dir = assets;
    services.data_dir = data.path().toStdString();
    services.engine_path = "builtin";
    xq::MainWindow window(services);
    window.resize(540, 960);
    window.show();
    // A second on the menu, as a player takes to choose: the start-up's idle work is done.
    QElapsedTimer menu;
    menu.start();
    while (menu.elapsed() < 1000) QApplication::processEvents(QEventLoop::AllEvents, 20);

    xq::MainScreen& session = window.session();
    xq::ui::BoardView* board = window.game_screen()->board();
    QElapsedTimer clock;
    clock.start();
    session.press(xq::MainScreen::ScreenButton::CONTINUE);
    if (!session.ai_thinking()) return 2;
    const double resume_ms = clock.nsecsElapsed() / 1e6;
    // The game page's first frame (layout and paint after the switch from the menu).
    QElapsedTimer first;
    first.start();
    QApplication::sendPostedEvents();
    const double first_frame_ms = first.nsecsElapsed() / 1e6;
    double longest = 0.0;
    double longest_at = 0.0;

    // Lateness of a 1 ms timer: how long the loop was away beyond its period.
    std::vector<double> late;
    qint64 last = clock.nsecsElapsed();
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    probe.setInterval(1);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        const double gap = (now - last) / 1e6 - 1.0;
        late.push_back(gap);
        if (gap > longest) {
            longest = gap;
            longest_at = now / 1e6;
        }
        last = now;
    });
    QTimer frame;
    frame.setTimerType(Qt::PreciseTimer);
    frame.setInterval(16);
    QObject::connect(&frame, &QTimer::timeout, [&] {
        const QPointF at = board->grid_to_pixel({4, 6});
        QMouseEvent press(QEvent::MouseButtonPress, at, board->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(board, &press);
        board->repaint();
    });
    const qint64 search_start = clock.nsecsElapsed();
    probe.start();
    frame.start();
    while (session.ai_thinking() && clock.elapsed() < 30000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    probe.stop();
    frame.stop();
    const double search_ms = (clock.nsecsElapsed() - search_start) / 1e6;
    if (session.ai_thinking()) return 3;
    QElapsedTimer settle;
    settle.start();
    while (session.game().moves().size() != 6 && settle.elapsed() < 3000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    if (session.game().moves().size() != 6) return 4;

    // Closing the window while the computer thinks: the program ends its searches rather
    // than waiting out their time.
    xq::GameResume::save(snapshot);
    session.press(xq::MainScreen::ScreenButton::CONTINUE);
    if (!session.ai_thinking()) return 5;
    QElapsedTimer thinking;
    thinking.start();
    while (thinking.elapsed() < 500) QApplication::processEvents(QEventLoop::AllEvents, 20);
    QElapsedTimer closing;
    closing.start();
    window.close();
    const double close_ms = closing.nsecsElapsed() / 1e6;

    std::sort(late.begin(), late.end());
    std::printf("search: %.0f ms, %zu probe ticks, median lateness %.3f ms, 99th %.3f ms\n",
                search_ms, late.size(), late[late.size() / 2], late[late.size() * 99 / 100]);
    std::printf("resume %.3f ms, then the game page's first frame %.3f ms (the page switch)\n",
                resume_ms, first_frame_ms);
    std::printf(
        "longest event-loop stall during the search: %.3f ms, %.0f ms into it "
        "(goal 16 ms, ratio %.4f)\n",
        longest, (longest_at * 1e6 - search_start) / 1e6, longest / 16.0);
    std::printf("closing the window 0.5 s into a 12 s search: %.3f ms\n", close_ms);
    std::printf("ui_stall: %.3f\n", longest);
    return 0;
}
