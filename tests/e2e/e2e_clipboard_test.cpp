// The real window under Xvfb and the X clipboard (xclip): a position pasted with Ctrl+V on
// the menu starts a two-player game from it, a move is played on it, Ctrl+C gives the
// position back, text that is no position leaves the game alone, a position pasted over
// it waits for an answer (Escape keeps the game), and a pasted game
// opens in review (Ctrl+Shift+C then copies that game) while the unfinished game stays
// the one to continue; a press in the move list seeks the review; and a game is played
// by keys alone (arrows, Enter, Escape, U).
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <nlohmann/json.hpp>

#include "e2e_support.h"
#include "platform/virtual_scheduler.h"
#include "rules/game.h"
#include "session/game_text.h"
#include "ui/screens/game_screen.h"
#include "ui/screens/move_list_panel.h"
#include "window_points.h"

using namespace xq;
using Json = nlohmann::json;

namespace {

constexpr int W = 540, H = 960;
const char* const POSITION = "3k5/9/9/9/9/9/9/9/4A4/3AK4 b - - 0 1";
const char* const GAME =
    "起始局面：3k5/R8/9/9/9/8R/9/9/9/5K3 w - - 0 1\n着法代码：a8b8 d9e9 i4i9\n";

// Where the move `ply` of `game`'s list lands in a `size` window during its review: the
// game screen itself, built off screen at that size and shown the same list.
QPoint move_in_list(QSize size, const Game& game, int ply) {
    VirtualScheduler sched;
    ui::GameScreen screen(sched);
    screen.setAttribute(Qt::WA_DontShowOnScreen);
    screen.resize(size);
    screen.show();
    GameScreenModel m;
    m.review_panel = ReviewPanelView{};
    m.move_list.pairs = move_pairs(game);
    m.move_list.seekable = true;
    screen.render(m);
    ui::MoveListPanel* list = screen.move_list();
    return list->mapTo(&screen, list->move_rect(ply).center());
}

Json saved_game(const QString& dir) {
    return e2e::saved_game(dir);
}

// The saved game once `done` holds for it, or as it is after `ms` (a busy machine may take
// a while to play a move and save it).
template <class Done>
Json saved_game_when(const QString& dir, Done done, int ms = 8000) {
    Json game;
    e2e::wait_until([&] { return done(game = saved_game(dir)); }, ms);
    return game;
}

Json moves_when(const QString& dir, const Json& expected) {
    return saved_game_when(dir,
                           [&](const Json& g) {
                               return g.is_object() && g.value("moves", Json::array()) == expected;
                           })
        .value("moves", Json::array());
}

// The clipboard once it reads `expected`, or as it is after a few seconds.
QString clipboard_when(const QString& expected) {
    QString text;
    e2e::wait_until([&] { return (text = e2e::x_clipboard()) == expected; }, 4000);
    return text;
}

}  // namespace

class E2eClipboardTest : public QObject {
    Q_OBJECT
  private slots:
    void paste_and_copy_positions_and_games() {
        QTemporaryDir data;
        QVERIFY(data.isValid());
        QVERIFY(e2e::write_save(data.path()));
        e2e::XdoDriver xdo;
        const QString launched = e2e::launch(xdo, {data.path(), QSize(W, H)});
        QVERIFY2(launched.isEmpty(), qPrintable(launched));
        const e2e::WindowPoints at(QSize(W, H), e2e::assets_dir());

        // Keys go to the window that has the focus; without a window manager a press gives it.
        QVERIFY(xdo.click(QPoint(5, 5)));
        e2e::ClipboardOwner owner;
        QVERIFY(owner.offer(QString::fromUtf8(POSITION)));
        QCOMPARE(e2e::x_clipboard(), QString::fromUtf8(POSITION));
        QVERIFY(xdo.key(QStringLiteral("ctrl+v")));
        Json game = saved_game_when(data.path(), [](const Json& g) { return g.is_object(); });
        QVERIFY2(game.is_object(), "the paste saved no game");
        QCOMPARE(QString::fromStdString(game.value("initial_fen", "")),
                 QString::fromUtf8(POSITION));

        // Black, to move in the pasted position, steps its king aside.
        QVERIFY(xdo.click(at.board({3, 0})));
        QThread::msleep(300);
        QVERIFY(xdo.click(at.board({4, 0})));
        QCOMPARE(moves_when(data.path(), Json::array({"d9e9"})), Json::array({"d9e9"}));
        game = saved_game(data.path());

        QVERIFY(xdo.key(QStringLiteral("ctrl+c")));
        const QString fen = QString::fromStdString(game["fen"].get<std::string>());
        QCOMPARE(clipboard_when(fen), fen);

        const std::string before = game.dump();
        QVERIFY(owner.offer(QStringLiteral("残局码:ABC-青岚 not a game")));
        QVERIFY(xdo.key(QStringLiteral("ctrl+v")));
        QThread::msleep(500);
        QCOMPARE(QString::fromStdString(saved_game(data.path()).dump()),
                 QString::fromStdString(before));

        // A position pasted over the game with a move asks first; Escape declines, and
        // the game is still in front (Ctrl+C copies its position, not the pasted one).
        QVERIFY(owner.offer(QString::fromUtf8(POSITION)));
        QVERIFY(xdo.key(QStringLiteral("ctrl+v")));
        QThread::msleep(500);
        QVERIFY(xdo.key(QStringLiteral("Escape")));
        QThread::msleep(300);
        QVERIFY(xdo.key(QStringLiteral("ctrl+c")));
        QCOMPARE(clipboard_when(fen), fen);
        QCOMPARE(QString::fromStdString(saved_game(data.path()).dump()),
                 QString::fromStdString(before));

        QVERIFY(owner.offer(QString::fromUtf8(GAME)));
        QVERIFY(xdo.key(QStringLiteral("ctrl+v")));
        QThread::msleep(800);
        QVERIFY(xdo.key(QStringLiteral("ctrl+shift+c")));
        QString copied;
        e2e::wait_until(
            [&] { return (copied = e2e::x_clipboard()).contains(QStringLiteral("着法代码")); },
            4000);
        QVERIFY2(copied.contains(QStringLiteral("着法代码：a8b8 d9e9 i4i9")), qPrintable(copied));
        QVERIFY2(copied.contains(QStringLiteral("结果：红方获胜 · 将死")), qPrintable(copied));
        QCOMPARE(QString::fromStdString(saved_game(data.path()).dump()),
                 QString::fromStdString(before));
    }

    // In the side column of a desktop window the pasted game's list is at hand during its
    // review: a press on Black's first move shows the position after it, which Ctrl+C
    // then copies.
    void move_list_press_seeks_the_review() {
        constexpr int LW = 1280, LH = 800;
        QTemporaryDir data;
        QVERIFY(data.isValid());
        QVERIFY(e2e::write_save(data.path()));
        e2e::XdoDriver xdo;
        const QString launched = e2e::launch(xdo, {data.path(), QSize(LW, LH)});
        QVERIFY2(launched.isEmpty(), qPrintable(launched));
        const PastedText pasted = read_pasted_text(GAME);
        QVERIFY(pasted.game);
        const QPoint black_first = move_in_list(QSize(LW, LH), *pasted.game, 1);

        QVERIFY(xdo.click(QPoint(5, 5)));
        e2e::ClipboardOwner owner;
        QVERIFY(owner.offer(QString::fromUtf8(GAME)));
        QVERIFY(xdo.key(QStringLiteral("ctrl+v")));
        QThread::msleep(1500);
        QVERIFY(xdo.click(black_first));
        QThread::msleep(400);
        QVERIFY(xdo.key(QStringLiteral("ctrl+c")));
        const QString shown = QString::fromStdString(pasted.game->positions()[2]);
        QCOMPARE(clipboard_when(shown), shown);
    }

    void keyboard_plays_selects_cancels_and_takes_back() {
        QTemporaryDir data;
        QVERIFY(data.isValid());
        QVERIFY(e2e::write_save(data.path()));
        e2e::XdoDriver xdo;
        const QString launched = e2e::launch(xdo, {data.path(), QSize(W, H)});
        QVERIFY2(launched.isEmpty(), qPrintable(launched));
        QVERIFY(xdo.click(QPoint(5, 5)));
        e2e::ClipboardOwner owner;  // a two-player game from the opening
        QVERIFY(owner.offer(QString::fromStdString(Game::standard_start_fen())));
        QVERIFY(xdo.key(QStringLiteral("ctrl+v")));
        QThread::msleep(600);
        auto keys = [&](const QString& name, int n = 1) {
            QVERIFY(xdo.key(name, n));
            QThread::msleep(150);
        };
        auto moves = [&] { return saved_game(data.path()).value("moves", Json::array()); };

        // The cursor starts on Red's king point (4, 9); the cannon on (7, 7) to the centre.
        keys(QStringLiteral("Up"), 3);
        keys(QStringLiteral("Right"), 3);
        keys(QStringLiteral("Return"));
        keys(QStringLiteral("Left"), 3);
        keys(QStringLiteral("Return"));
        QCOMPARE(moves_when(data.path(), Json::array({"h2e2"})), Json::array({"h2e2"}));

        // Black's horse chosen, let go with Escape: the game stays and a press where the
        // horse could go does nothing; chosen again, it moves.
        keys(QStringLiteral("Up"), 7);
        keys(QStringLiteral("Right"), 3);  // (7, 0)
        keys(QStringLiteral("space"));
        keys(QStringLiteral("Escape"));
        keys(QStringLiteral("Down"), 2);
        keys(QStringLiteral("Left"));  // (6, 2)
        keys(QStringLiteral("Return"));
        QThread::msleep(800);
        QCOMPARE(moves(), Json::array({"h2e2"}));
        keys(QStringLiteral("Up"), 2);
        keys(QStringLiteral("Right"));
        keys(QStringLiteral("Return"));
        keys(QStringLiteral("Down"), 2);
        keys(QStringLiteral("Left"));
        keys(QStringLiteral("Return"));
        QCOMPARE(moves_when(data.path(), Json::array({"h2e2", "h9g7"})),
                 Json::array({"h2e2", "h9g7"}));

        keys(QStringLiteral("u"));
        QCOMPARE(moves_when(data.path(), Json::array({"h2e2"})), Json::array({"h2e2"}));
    }
};

QTEST_MAIN(E2eClipboardTest)
#include "e2e_clipboard_test.moc"
