// The real window under Xvfb against the computer: choose Black and the level "萌新" in
// the picker, see the computer's first move on a board shown from Black's side, play
// three moves by clicking, take one back, ask for a hint and see its marker on the
// screen. Once with the built-in opponent and once with fairy-stockfish as the engine.
//
// What the game did is read from its save file (the saved game after every step) and
// from pictures of its window; where things are on screen comes from the same widgets
// and layout code the game uses, built here at the same size.
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <functional>

#include "e2e_support.h"
#include "platform/virtual_scheduler.h"
#include "rules/board_state.h"
#include "ui/board/board_view.h"
#include "ui/kit/classic_ui.h"
#include "ui/kit/palette.h"
#include "ui/panels/level_picker.h"
#include "ui/screens/game_screen.h"
#include "ui/screens/menu_fx.h"

using namespace xq;
using namespace xq::ui;

namespace {

constexpr int W = 540, H = 960;

// Window positions of the controls this test presses, from the game's own widgets.
class Places {
  public:
    Places() : _screen(_scheduler) {
        _screen.resize(W, H);
        GameScreenModel m;
        m.flipped = true;
        m.badges.visible = true;
        m.bar = {true, {BarButton::HINT, BarButton::UNDO}};
        _screen.render(m);
    }
    static QPoint menu(const QString& name, bool continue_shown = false) {
        return MenuFx::control_rect(name, QSizeF(W, H), continue_shown).center().toPoint();
    }
    // The picker keeps its design size, scaled about its centre, centred in the window.
    static QPoint picker(const QWidget* button) {
        const QSizeF design(LevelPicker::DESIGN_WIDTH, LevelPicker::DESIGN_HEIGHT);
        const double f = ClassicUI::panel_factor(QSizeF(W, H), Insets(), design);
        const QPointF p = QRectF(button->geometry()).center();
        return (QPointF(W / 2.0, H / 2.0) +
                (p - QPointF(design.width() / 2, design.height() / 2)) * f)
            .toPoint();
    }
    QPoint black_side() const { return picker(_picker.black_button()); }
    QPoint level(int i) const { return picker(_picker.level_button(i)); }
    QPoint bar(BarButton b) const { return _screen.bar_button(b)->geometry().center(); }
    // A board point of the board shown from Black's side.
    QPointF point(Point p) const {
        const ui::BoardView* board = _screen.board();
        return QPointF(board->geometry().topLeft()) + board->grid_to_pixel(p);
    }
    double cell() const { return _screen.board()->board_geometry().scale() * 64.0; }

  private:
    VirtualScheduler _scheduler;
    ui::GameScreen _screen;
    LevelPicker _picker;
};

QJsonObject saved_game(const QString& dir) {
    return e2e::read_save_object(dir).value(QStringLiteral("active_game_v1")).toObject();
}

int moves_saved(const QString& dir) {
    return saved_game(dir).value(QStringLiteral("moves")).toArray().size();
}

// Pixels of the window picture within `radius` of `at` that match `is`.
int count_near(const QImage& img, QPointF at, double radius, const std::function<bool(QRgb)>& is) {
    int n = 0;
    for (int y = int(at.y() - radius); y <= int(at.y() + radius); ++y) {
        for (int x = int(at.x() - radius); x <= int(at.x() + radius); ++x) {
            if (x < 0 || y < 0 || x >= img.width() || y >= img.height()) continue;
            if (QLineF(at, QPointF(x, y)).length() > radius) continue;
            if (is(img.pixel(x, y))) ++n;
        }
    }
    return n;
}

// How much of a ring around `at` is drawn: the annulus between the radii is cut into
// `sectors` equal angles and the sectors holding any matching pixel are counted. A marker
// ring drawn round a point fills nearly all of them; the arc of a neighbour's ring that
// reaches into the annulus fills only a few, however many pixels it has.
int ring_sectors(const QImage& img, QPointF at, double inner, double outer,
                 const std::function<bool(QRgb)>& is, int sectors = 24) {
    std::vector<int> hits(std::size_t(sectors), 0);
    for (int y = int(at.y() - outer); y <= int(at.y() + outer); ++y) {
        for (int x = int(at.x() - outer); x <= int(at.x() + outer); ++x) {
            if (x < 0 || y < 0 || x >= img.width() || y >= img.height()) continue;
            const QPointF d = QPointF(x, y) - at;
            const double r = std::hypot(d.x(), d.y());
            if (r < inner || r > outer || !is(img.pixel(x, y))) continue;
            const double turn = (std::atan2(d.y(), d.x()) + M_PI) / (2 * M_PI);
            ++hits[std::size_t(std::min(sectors - 1, int(turn * sectors)))];
        }
    }
    return int(std::count_if(hits.begin(), hits.end(), [](int n) { return n > 0; }));
}

bool cinnabar(QRgb c) {
    return qRed(c) > 130 && qRed(c) - qGreen(c) > 60 && qRed(c) - qBlue(c) > 50;
}
// The hint's jade green; nothing else on the board is green.
bool jade(QRgb c) {
    return qGreen(c) - qRed(c) > 15 && qGreen(c) - qBlue(c) > 10;
}

}  // namespace

class E2eComputerGameTest : public QObject {
    Q_OBJECT
  private slots:
    void play_black_at_the_first_level_data() {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("log_line");
        QTest::newRow("built-in opponent")
            << QStringLiteral("builtin") << QStringLiteral("[AI] 仅用本地AI");
        if (QFile::exists(QStringLiteral("/usr/games/fairy-stockfish"))) {
            QTest::newRow("fairy-stockfish") << QStringLiteral("/usr/games/fairy-stockfish")
                                             << QStringLiteral("[AI] 外部引擎：/usr/games/");
        }
    }
    void play_black_at_the_first_level() {
        QFETCH(QString, engine);
        QFETCH(QString, log_line);
        QTemporaryDir data;
        QVERIFY(data.isValid());
        QVERIFY(e2e::write_save(data.path()));
        const QString dir = data.path();
        const Places at;
        e2e::XdoDriver xdo;
        const QString launched =
            e2e::launch(xdo, {dir, QSize(W, H), {QStringLiteral("--engine"), engine}, true});
        QVERIFY2(launched.isEmpty(), qPrintable(launched));
        QCOMPARE(xdo.window_geometry().size(), QSize(W, H));
        QVERIFY2(xdo.errors().contains(log_line), qPrintable(xdo.errors()));

        // The picker: Black, then the first level, which starts the game.
        QVERIFY(xdo.click(Places::menu(QStringLiteral("btn_ai"))));
        QThread::msleep(400);
        QVERIFY(xdo.click(at.black_side()));
        QThread::msleep(200);
        QVERIFY(xdo.click(at.level(0)));
        QVERIFY2(e2e::wait_until([&] { return moves_saved(dir) == 1; }, 20000),
                 "the computer did not open the game");
        const QJsonObject first = saved_game(dir);
        QCOMPARE(first.value(QStringLiteral("player_side")).toInt(), -1);
        QCOMPARE(first.value(QStringLiteral("difficulty")).toInt(), 0);
        QCOMPARE(first.value(QStringLiteral("mode")).toInt(), 1);
        QThread::msleep(400);  // the move's ripple settles

        // On screen: Red's king at the top, Black's at the bottom, and a Red piece where
        // the computer's move ended.
        QImage img = e2e::grab(xdo);
        img.save(
            e2e::shot_path(QStringLiteral("e2e_computer_first_move_%1.png")
                               .arg(QTest::currentDataTag()[0] == 'b' ? "builtin" : "engine")));
        const double r = at.cell() * 0.35;
        const int red_king = count_near(img, at.point({4, 9}), r, cinnabar);
        const int black_king = count_near(img, at.point({4, 0}), r, cinnabar);
        QVERIFY2(red_king > 40 && black_king < red_king / 4,
                 qPrintable(QStringLiteral("red %1, black %2").arg(red_king).arg(black_king)));
        const Move opening = BoardState::ucci_to_move(
            first.value(QStringLiteral("moves")).toArray()[0].toString().toStdString());
        QVERIFY(count_near(img, at.point(opening.to()), r, cinnabar) > 40);

        // Three moves by clicks, each answered by the computer.
        for (int i = 0; i < 3; ++i) {
            BoardState b;
            const QJsonObject game = saved_game(dir);
            QVERIFY(b.from_fen(game.value(QStringLiteral("fen")).toString().toStdString()) >= 0);
            const std::vector<Move> legal = b.generate_moves(BoardState::BLACK);
            QVERIFY(!legal.empty());
            const Move m = legal.front();
            const int before = moves_saved(dir);
            QVERIFY(xdo.click(at.point(m.from()).toPoint()));
            QThread::msleep(250);
            QVERIFY(xdo.click(at.point(m.to()).toPoint()));
            QVERIFY2(e2e::wait_until([&] { return moves_saved(dir) == before + 2; }, 20000),
                     qPrintable(QStringLiteral("move %1 was not played and answered").arg(i + 1)));
            QThread::msleep(300);
        }
        QCOMPARE(moves_saved(dir), 7);

        // One take-back removes the computer's reply and the player's move.
        QVERIFY(xdo.click(at.bar(BarButton::UNDO)));
        QVERIFY2(e2e::wait_until([&] { return moves_saved(dir) == 5; }, 10000), "no take-back");
        QCOMPARE(saved_game(dir).value(QStringLiteral("undo_uses")).toInt(), 0);

        // The hint: spent at once, then its marker on two points that make a legal move.
        QVERIFY(xdo.click(at.bar(BarButton::HINT)));
        QVERIFY(e2e::wait_until(
            [&] { return saved_game(dir).value(QStringLiteral("hints_used")).toInt() == 1; },
            10000));
        BoardState now;
        QVERIFY(now.from_fen(
                    saved_game(dir).value(QStringLiteral("fen")).toString().toStdString()) >= 0);
        // Exactly two points are ringed in green all round; a neighbour of a ringed point
        // only catches an arc of it, on one side (or two, between the hint's points).
        std::vector<std::pair<int, Point>> green;
        const bool shown = e2e::wait_until(
            [&] {
                img = e2e::grab(xdo);
                green.clear();
                for (int y = 0; y < 10; ++y)
                    for (int x = 0; x < 9; ++x)
                        green.push_back({ring_sectors(img, at.point({x, y}), at.cell() * 0.40,
                                                      at.cell() * 0.64, jade),
                                         Point{x, y}});
                std::sort(green.begin(), green.end(),
                          [](const auto& a, const auto& b) { return a.first > b.first; });
                return green[1].first >= 20 && green[2].first <= 14;
            },
            15000);
        img.save(
            e2e::shot_path(QStringLiteral("e2e_computer_hint_%1.png")
                               .arg(QTest::currentDataTag()[0] == 'b' ? "builtin" : "engine")));
        QVERIFY2(shown, qPrintable(QStringLiteral("green ring sectors %1, %2, %3 of 24")
                                       .arg(green[0].first)
                                       .arg(green[1].first)
                                       .arg(green[2].first)));
        const Point marked[2] = {green[0].second, green[1].second};
        const std::vector<Move> legal = now.generate_moves(BoardState::BLACK);
        auto is_move = [&](Point a, Point b) {
            return std::find(legal.begin(), legal.end(), Move{a.x, a.y, b.x, b.y}) != legal.end();
        };
        QVERIFY(is_move(marked[0], marked[1]) || is_move(marked[1], marked[0]));
        QVERIFY2(!xdo.errors().contains(QStringLiteral("落子请求失败")), qPrintable(xdo.errors()));

        // Leave through the menu's exit: the game is kept for later.
        QVERIFY(xdo.key(QStringLiteral("Escape")));
        QThread::msleep(400);
        QVERIFY(xdo.click(Places::menu(QStringLiteral("exit_btn"), true)));
        QVERIFY2(xdo.wait_for_exit(15), "the exit button did not end the game");
        QCOMPARE(moves_saved(dir), 5);
    }
};

QTEST_MAIN(E2eComputerGameTest)
#include "e2e_computer_game_test.moc"
