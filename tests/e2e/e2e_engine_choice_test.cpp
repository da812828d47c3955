// Which opponent plays in the real window: with Debian's fairy-stockfish installed and no
// engine named, the computer's moves come from the engine back end; `--engine builtin`
// keeps the built-in opponent even then. The game's log says which back end was chosen
// and names each move the engine answered; the save file shows the computer's move.
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include "e2e_support.h"
#include "ui/kit/classic_ui.h"
#include "ui/panels/level_picker.h"
#include "ui/screens/menu_fx.h"

using namespace xq;
using namespace xq::ui;

namespace {

constexpr int W = 540, H = 960;
const QString FAIRY = QStringLiteral("/usr/games/fairy-stockfish");

int moves_saved(const QString& dir) {
    const nlohmann::json game = e2e::saved_game(dir);
    return game.is_object() && game.contains("moves") && game["moves"].is_array()
               ? int(game["moves"].size())
               : 0;
}

// A picker control's window position: the panel scaled about its centre in the window.
QPoint picker_point(const QWidget* control) {
    const QSizeF design(LevelPicker::DESIGN_WIDTH, LevelPicker::DESIGN_HEIGHT);
    const double f = ClassicUI::panel_factor(QSizeF(W, H), Insets(), design);
    const QPointF p = QRectF(control->geometry()).center();
    return (QPointF(W / 2.0, H / 2.0) + (p - QPointF(design.width() / 2, design.height() / 2)) * f)
        .toPoint();
}

// Starts the game as a returning player with `extra` arguments, plays Black at the first
// level so the computer opens, and waits for its move. The game's log so far, or a null
// string when something failed (the reason is in `why`).
QString computer_opens(const QStringList& extra, QString& why) {
    QTemporaryDir data;
    if (!e2e::write_save(data.path())) return why = QStringLiteral("no save file"), QString();
    const LevelPicker picker;
    e2e::XdoDriver xdo;
    why = e2e::launch(xdo, {data.path(), QSize(W, H), extra, true});
    if (!why.isEmpty()) return {};
    xdo.click(MenuFx::control_rect(QStringLiteral("btn_ai"), QSizeF(W, H)).center().toPoint());
    QThread::msleep(400);
    xdo.click(picker_point(picker.black_button()));
    QThread::msleep(200);
    xdo.click(picker_point(picker.level_button(0)));
    if (!e2e::wait_until([&] { return moves_saved(data.path()) == 1; }, 30000)) {
        why = QStringLiteral("the computer did not open the game:\n") + xdo.errors();
        return {};
    }
    QThread::msleep(300);  // the log line after the move
    return xdo.errors();
}

}  // namespace

class E2eEngineChoiceTest : public QObject {
    Q_OBJECT
  private slots:
    void the_installed_engine_plays_by_default() {
        if (!QFile::exists(FAIRY)) QSKIP("fairy-stockfish is not installed");
        QString why;
        const QString log = computer_opens({}, why);
        QVERIFY2(!log.isNull(), qPrintable(why));
        QVERIFY2(log.contains(QStringLiteral("[AI] 外部引擎：") + FAIRY), qPrintable(log));
        QVERIFY2(log.contains(QStringLiteral("[AI] 引擎着法 ")), qPrintable(log));
        QVERIFY2(!log.contains(QStringLiteral("落子请求失败")), qPrintable(log));
    }

    void builtin_keeps_the_built_in_opponent() {
        QString why;
        const QString log =
            computer_opens({QStringLiteral("--engine"), QStringLiteral("builtin")}, why);
        QVERIFY2(!log.isNull(), qPrintable(why));
        QVERIFY2(log.contains(QStringLiteral("[AI] 仅用本地AI")), qPrintable(log));
        QVERIFY2(!log.contains(QStringLiteral("[AI] 引擎着法")), qPrintable(log));
        QVERIFY2(!log.contains(QStringLiteral("[AI] 外部引擎")), qPrintable(log));
    }
};

QTEST_MAIN(E2eEngineChoiceTest)
#include "e2e_engine_choice_test.moc"
