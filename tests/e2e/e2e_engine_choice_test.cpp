// Which opponent plays in the real window: with Debian's fairy-stockfish installed and no
// engine named, the computer's moves come from the engine back end; `--engine builtin`
// keeps the built-in opponent even then. The game's log says which back end was chosen
// and names each move the engine answered; the save file shows the computer's move.
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <functional>

#include "ui/kit/classic_ui.h"
#include "ui/panels/level_picker.h"
#include "ui/screens/menu_fx.h"
#include "xdo_driver.h"

using namespace xq;
using namespace xq::ui;

namespace {

constexpr int W = 540, H = 960;
const QString FAIRY = QStringLiteral("/usr/games/fairy-stockfish");

int moves_saved(const QString& dir) {
    QFile f(dir + QStringLiteral("/save.json"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    return QJsonDocument::fromJson(f.readAll())
        .object()
        .value(QStringLiteral("active_game_v1"))
        .toObject()
        .value(QStringLiteral("moves"))
        .toArray()
        .size();
}

bool wait_until(const std::function<bool()>& ok, int seconds) {
    QElapsedTimer t;
    t.start();
    while (!ok()) {
        if (t.elapsed() > seconds * 1000) return false;
        QTest::qWait(100);
    }
    return true;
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
    {
        QFile seed(data.path() + QStringLiteral("/save.json"));
        if (!seed.open(QIODevice::WriteOnly))
            return why = QStringLiteral("no save file"), QString();
        seed.write(R"({"privacy_accepted":true})");
    }
    const LevelPicker picker;
    e2e::XdoDriver xdo;
    if (!xdo.start(QStringLiteral(XQ_GAME_BINARY),
                   QStringList{QStringLiteral("--data-dir"), data.path(), QStringLiteral("--size"),
                               QStringLiteral("%1x%2").arg(W).arg(H)} +
                       extra,
                   true))
        return why = QStringLiteral("the game did not start"), QString();
    if (!xdo.find_window()) return why = QStringLiteral("no window"), QString();
    QThread::msleep(700);  // the entrance fade
    xdo.click(MenuFx::control_rect(QStringLiteral("btn_ai"), QSizeF(W, H)).center().toPoint());
    QThread::msleep(400);
    xdo.click(picker_point(picker.black_button()));
    QThread::msleep(200);
    xdo.click(picker_point(picker.level_button(0)));
    if (!wait_until([&] { return moves_saved(data.path()) == 1; }, 30)) {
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
