// The real window under Xvfb through an endgame puzzle: from the main menu's "残局闯关"
// to the endgame menu, a category, a search typed into the box, a puzzle started (the
// energy drops by one), a hint that is the stored solution's first move, the solution
// played to its mate and recorded, the puzzle marked solved when the player comes back;
// then the last point spent and the energy prompt in place of a second entry.
//
// What the game did is read from its save file and from pictures of its window; where
// things are on screen comes from the game's own widgets built here at the same size.
// Each press waits for the window's answer to settle, never for a fixed time: next to
// other tests on a busy machine a page may take seconds to come, and a press sent before
// it lands on the page underneath.
#include <QApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QThread>
#include <QVBoxLayout>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <functional>

#include "e2e_support.h"
#include "endgames/endgame_data.h"
#include "endgames/endgame_menu_model.h"
#include "energy/energy_system.h"
#include "energy/rewarded_ads.h"
#include "persistence/storage.h"
#include "platform/desktop_ad_plugin.h"
#include "platform/virtual_scheduler.h"
#include "platform/wall_clock.h"
#include "rules/board_state.h"
#include "ui/board/board_view.h"
#include "ui/kit/fonts.h"
#include "ui/kit/ink_ui.h"
#include "ui/screens/endgame_menu_screen.h"
#include "ui/screens/game_screen.h"
#include "window_points.h"

using namespace xq;
using namespace xq::ui;
using Json = nlohmann::json;

namespace {

constexpr int W = 540, H = 960;
constexpr int STEP_MS = 20000;  // the longest a loaded machine may take over one step
// The window below the energy display, whose countdown changes the picture every second:
// a change here is the page's answer, not the clock's.
const QRect BELOW_ENERGY(0, 320, W, H - 320);
const QString ASSETS = e2e::assets_dir();

QJsonObject read_save(const QString& dir) {
    return e2e::read_save_object(dir);
}

QJsonObject saved_game(const QString& dir) {
    return read_save(dir).value(QStringLiteral("active_game_v1")).toObject();
}

int energy(const QString& dir) {
    return read_save(dir).value(QStringLiteral("endgame_energy")).toInt(-1);
}

bool continue_shown(const QString& dir) {
    return saved_game(dir).value(QStringLiteral("schema")).toDouble() == 1.0;
}

bool cinnabar(QRgb c) {
    return qRed(c) > 130 && qRed(c) - qGreen(c) > 60 && qRed(c) - qBlue(c) > 50;
}
bool jade(QRgb c) {
    return qGreen(c) - qRed(c) > 15 && qGreen(c) - qBlue(c) > 10;
}

int count_in(const QImage& img, const QRect& r, const std::function<bool(QRgb)>& is) {
    int n = 0;
    for (int y = std::max(0, r.top()); y <= std::min(img.height() - 1, r.bottom()); ++y)
        for (int x = std::max(0, r.left()); x <= std::min(img.width() - 1, r.right()); ++x)
            n += is(img.pixel(x, y)) ? 1 : 0;
    return n;
}

double mean_lightness(const QImage& img, const QRect& r) {
    double sum = 0;
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); y += 2)
        for (int x = r.left(); x <= r.right(); x += 2, ++n) sum += qGray(img.pixel(x, y));
    return n ? sum / n : 0;
}

// How much of a ring around `at` is drawn, in 24 sectors (see the computer game test).
int ring_sectors(const QImage& img, QPointF at, double inner, double outer) {
    std::vector<int> hits(24, 0);
    for (int y = int(at.y() - outer); y <= int(at.y() + outer); ++y) {
        for (int x = int(at.x() - outer); x <= int(at.x() + outer); ++x) {
            if (x < 0 || y < 0 || x >= img.width() || y >= img.height()) continue;
            const QPointF d = QPointF(x, y) - at;
            const double r = std::hypot(d.x(), d.y());
            if (r < inner || r > outer || !jade(img.pixel(x, y))) continue;
            const double turn = (std::atan2(d.y(), d.x()) + M_PI) / (2 * M_PI);
            ++hits[std::size_t(std::min(23, int(turn * 24)))];
        }
    }
    return int(std::count_if(hits.begin(), hits.end(), [](int n) { return n > 0; }));
}

// Window positions from the game's own widgets at the window's size: the endgame menu
// on the packaged catalogue, and the game screen as it stands during an endgame.
class Places {
  public:
    Places()
        : _clock(1798621200),
          _energy(_clock, _scheduler),
          _ads(_energy, _clock, _scheduler, _plugins, AdSettings{}),
          _game(_scheduler) {
        Fonts::set_assets_dir(ASSETS);
        EndgameData::set_assets_dir(ASSETS.toStdString());
        _root.setAttribute(Qt::WA_DontShowOnScreen);
        _root.resize(W, H);
        InkUI::apply_theme(&_root, QSizeF(W, H));
        auto* layout = new QVBoxLayout(&_root);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* pages = new QStackedWidget(&_root);
        layout->addWidget(pages);
        _menu = new EndgameMenuScreen(_energy, _ads, _scheduler);
        pages->addWidget(_menu);
        _root.show();
        _menu->open();
        settle();
        _category0 = centre(_menu->category_buttons().at(0));

        _game.resize(W, H);
        GameScreenModel m;
        m.energy_display_visible = true;
        m.badges.visible = true;
        m.bar = {true, {BarButton::HINT, BarButton::UNDO}};
        _game.render(m);
    }

    EndgameMenuScreen& menu() { return *_menu; }
    QPoint centre(const QWidget* w) const { return w->mapTo(&_root, w->rect().center()); }
    QRect rect(const QWidget* w) const { return QRect(w->mapTo(&_root, QPoint(0, 0)), w->size()); }
    void settle() {
        for (int i = 0; i < 4; ++i) QApplication::processEvents();
    }
    // The first category's button in the picker.
    QPoint first_category() const { return _category0; }
    // Chooses the category and the search here as the player does there.
    void list(int category, const std::string& query) {
        _menu->model()->choose_category(_menu->model()->categories().at(std::size_t(category)));
        _menu->model()->set_search_text(query);
        _menu->model()->confirm_search();
        settle();
    }
    QPoint search_box() const { return centre(_menu->search_box()); }
    QPoint row(int i) const { return centre(_menu->row_button(i)); }
    // Where the list's rows are drawn, below the search box.
    QRect rows() const {
        const QRect first = rect(_menu->row_button(0));
        return QRect(first.topLeft(), QSize(first.width(), H - first.top()));
    }
    // The second line of a row: "已通关 · ..." in cinnabar once solved.
    QRect row_status(int i) const {
        const QPushButton* b = _menu->row_button(i);
        return QRect(b->mapTo(&_root, QPoint(0, b->height() / 2)),
                     QSize(b->width(), b->height() / 2));
    }

    QPointF point(Point p) const {
        const BoardView* board = _game.board();
        return QPointF(board->geometry().topLeft()) + board->grid_to_pixel(p);
    }
    double cell() const { return _game.board()->board_geometry().scale() * 64.0; }
    QPoint bar(BarButton b) const { return _game.bar_button(b)->geometry().center(); }
    QPoint header_menu() const { return _game.menu_button()->geometry().center(); }

  private:
    FakeWallClock _clock;
    VirtualScheduler _scheduler;
    EnergySystem _energy;
    DesktopAdPluginProvider _plugins;
    RewardedAds _ads;
    QWidget _root;
    EndgameMenuScreen* _menu = nullptr;
    QPoint _category0;
    GameScreen _game;
};

}  // namespace

class E2eEndgameTest : public QObject {
    Q_OBJECT

    QTemporaryDir _places_store;

  private slots:
    void initTestCase() {
        // The measuring widgets keep their own store, apart from the game's.
        QVERIFY(_places_store.isValid());
        Storage::set_data_dir(_places_store.path().toStdString());
    }

    void a_puzzle_from_the_menu_to_its_record_and_the_prompt() {
        QTemporaryDir data;
        QVERIFY(data.isValid());
        const QString dir = data.path();
        // A returning player with two energy points left, the countdown just begun.
        QVERIFY(
            e2e::write_save(dir, QStringLiteral(R"({"privacy_accepted":true,"endgame_energy":2,)"
                                                R"("endgame_energy_last_spent_unix":%1})")
                                     .arg(QDateTime::currentSecsSinceEpoch())
                                     .toUtf8()));
        Places at;
        const e2e::WindowPoints menu_points(QSize(W, H), ASSETS);

        // The puzzle: the first match of a search in the first category, a mate in one
        // with Red to move, as the game's own menu model finds it for the first catalogue
        // number that narrows the list to such a puzzle.
        std::string query;
        Json puzzle;
        std::vector<std::string> solution;
        for (int n = 1; n < 100 && query.empty(); ++n) {
            at.list(0, std::to_string(n));
            const EndgameMenuModel* model = at.menu().model();
            // A search that narrows the category's list.
            if (model->matches().empty() ||
                model->matches().size() >= model->category_buttons().front().count)
                continue;
            const Json& first = model->catalogue().at(model->matches().front());
            const std::vector<std::string> line = EndgameData::solution_moves(first);
            if (line.size() != 1 || first.value("side", 1) != 1) continue;
            query = std::to_string(n);
            puzzle = first;
            solution = line;
        }
        QVERIFY2(!query.empty(), "no search finds a mate in one for Red first");
        const Move key = BoardState::ucci_to_move(solution.front());

        e2e::XdoDriver xdo;
        const QString launched = e2e::launch(
            xdo, {dir, QSize(W, H), {QStringLiteral("--engine"), QStringLiteral("builtin")}, true});
        QVERIFY2(launched.isEmpty(), qPrintable(launched));
        auto shot = [&] { return e2e::grab(xdo); };
        // Whether `after` differs from `before` inside `region`.
        auto changed = [](const QImage& after, const QImage& before, QRect region) {
            return e2e::difference(after, before, region) >= 0.05;
        };
        // Presses `p` once its page has settled; the window once the answer inside `region`
        // has settled, null when nothing there changed.
        auto press = [&](QPoint p, QRect region = BELOW_ENERGY) {
            return e2e::press(xdo, p, region, STEP_MS);
        };

        // Main menu -> endgame menu -> category -> search.
        auto open_list = [&] {
            QVERIFY2(!press(menu_points.menu(QStringLiteral("endgame_btn"), continue_shown(dir)))
                          .isNull(),
                     "the endgame menu did not open");
            const QImage whole = press(at.first_category(), at.rows());
            QVERIFY2(!whole.isNull(), "the category's list did not open");
            QVERIFY(xdo.click(at.search_box()));
            for (char c : query) QVERIFY(xdo.key(QString(QChar(c))));
            QVERIFY(xdo.key(QStringLiteral("Return")));
            // The rows narrow to the search (the box's own cursor blinks above them).
            const QImage found = e2e::settled(xdo, whole, STEP_MS, at.rows());
            QVERIFY2(changed(found, whole, at.rows()), "the search did not narrow the list");
        };
        open_list();
        const QImage unsolved = shot();
        unsolved.save(e2e::shot_path(QStringLiteral("e2e_endgame_list.png")));
        const int status_red_before = count_in(unsolved, at.row_status(0), cinnabar);

        // Starting the puzzle costs one point and puts its position on the board.
        const QImage list = shot();
        QVERIFY(xdo.click(at.row(0)));
        QVERIFY2(e2e::wait_until([&] { return energy(dir) == 1; }, STEP_MS),
                 qPrintable(QStringLiteral("energy %1").arg(energy(dir))));
        QVERIFY2(
            e2e::wait_until(
                [&] {
                    return saved_game(dir)
                               .value(QStringLiteral("fen"))
                               .toString()
                               .section(' ', 0, 0) ==
                           QString::fromStdString(puzzle.value("fen", "")).section(' ', 0, 0);
                },
                STEP_MS),
            qPrintable(QJsonDocument(saved_game(dir)).toJson(QJsonDocument::Compact).left(600)));
        // The game screen has slid in and stands still.
        QVERIFY(changed(e2e::settled(xdo, list, STEP_MS, BELOW_ENERGY), list, BELOW_ENERGY));

        // The hint rings the stored solution's first move.
        QVERIFY(xdo.click(at.bar(BarButton::HINT)));
        QImage img;
        std::vector<std::pair<int, Point>> green;
        const bool ringed = e2e::wait_until(
            [&] {
                img = shot();
                green.clear();
                for (int y = 0; y < 10; ++y)
                    for (int x = 0; x < 9; ++x)
                        green.push_back({ring_sectors(img, at.point({x, y}), at.cell() * 0.40,
                                                      at.cell() * 0.64),
                                         Point{x, y}});
                std::sort(green.begin(), green.end(),
                          [](const auto& a, const auto& b) { return a.first > b.first; });
                return green[1].first >= 20 && green[2].first <= 14;
            },
            STEP_MS);
        img.save(e2e::shot_path(QStringLiteral("e2e_endgame_hint.png")));
        QVERIFY2(ringed, "no hint ringed on the board");
        const std::set<std::pair<int, int>> marked = {{green[0].second.x, green[0].second.y},
                                                      {green[1].second.x, green[1].second.y}};
        const std::set<std::pair<int, int>> expected = {{key.from().x, key.from().y},
                                                        {key.to().x, key.to().y}};
        QVERIFY(marked == expected);

        // The solution mates, and the success is recorded with the hint.
        const QImage unplayed = shot();
        QVERIFY(xdo.click(at.point(key.from()).toPoint()));
        QThread::msleep(250);
        QVERIFY(xdo.click(at.point(key.to()).toPoint()));
        auto record = [&] {
            const QJsonObject all =
                read_save(dir).value(QStringLiteral("endgame_progress_v1")).toObject();
            return all.isEmpty() ? QJsonObject() : all.begin().value().toObject();
        };
        QVERIFY2(e2e::wait_until(
                     [&] { return record().value(QStringLiteral("completed")).toBool(); }, STEP_MS),
                 "no success recorded");
        QCOMPARE(record().value(QStringLiteral("first_plies")).toInt(), 1);
        QCOMPARE(record().value(QStringLiteral("first_hints_used")).toInt(), 1);
        // The result card covers the board's middle once the mate has been shown.
        const QRect card = menu_points.overlay_card().adjusted(12, 12, -12, -12);
        QVERIFY2(
            e2e::wait_until([&] { return e2e::difference(shot(), unplayed, card) > 12; }, STEP_MS),
            "no result card");
        const QImage solved_shot = e2e::settled(xdo, unplayed, STEP_MS, card);
        solved_shot.save(e2e::shot_path(QStringLiteral("e2e_endgame_solved.png")));

        // Back through the overlay's menu button: the row reads solved, in cinnabar.
        QVERIFY2(!press(menu_points.overlay(QStringLiteral("menu"))).isNull(),
                 "the result card's menu button did nothing");
        open_list();
        const QImage solved = shot();
        solved.save(e2e::shot_path(QStringLiteral("e2e_endgame_list_solved.png")));
        const int status_red_after = count_in(solved, at.row_status(0), cinnabar);
        QVERIFY2(status_red_after > status_red_before + 30,
                 qPrintable(QStringLiteral("cinnabar in the status line: %1 before, %2 after")
                                .arg(status_red_before)
                                .arg(status_red_after)));

        // The last point goes on a second entry; with none left the prompt opens instead.
        QVERIFY(xdo.click(at.row(0)));
        QVERIFY(e2e::wait_until([&] { return energy(dir) == 0; }, STEP_MS));
        QVERIFY(changed(e2e::settled(xdo, solved, STEP_MS, BELOW_ENERGY), solved, BELOW_ENERGY));
        QVERIFY2(!press(at.header_menu()).isNull(), "the header's menu button did nothing");
        open_list();
        const QImage before_tap = shot();
        const int moves = saved_game(dir).value(QStringLiteral("moves")).toArray().size();
        QVERIFY(xdo.click(at.row(0)));
        // The prompt's shade darkens the page around its card.
        const QRect corner(4, H - 120, 100, 100);
        e2e::wait_until(
            [&] {
                return mean_lightness(shot(), corner) < mean_lightness(before_tap, corner) - 25;
            },
            STEP_MS);
        const QImage prompt = e2e::settled(xdo);
        prompt.save(e2e::shot_path(QStringLiteral("e2e_endgame_prompt.png")));
        QVERIFY2(mean_lightness(prompt, corner) < mean_lightness(before_tap, corner) - 25,
                 qPrintable(QStringLiteral("lightness %1 -> %2")
                                .arg(mean_lightness(before_tap, corner))
                                .arg(mean_lightness(prompt, corner))));
        QCOMPARE(energy(dir), 0);
        QCOMPARE(saved_game(dir).value(QStringLiteral("moves")).toArray().size(), moves);

        // Escape closes the prompt first, then the list, then the menu screen itself.
        QVERIFY(xdo.key(QStringLiteral("Escape")));
        QVERIFY2(e2e::wait_until(
                     [&] {
                         return mean_lightness(shot(), corner) >
                                mean_lightness(prompt, corner) + 25;
                     },
                     STEP_MS),
                 "Escape did not close the energy prompt");
        // Each Escape's page is waited for before the next key.
        QImage page = e2e::settled(xdo);
        for (int i = 0; i < 2; ++i) {
            QVERIFY(xdo.key(QStringLiteral("Escape")));
            const QImage next = e2e::settled(xdo, page, STEP_MS, BELOW_ENERGY);
            QVERIFY2(changed(next, page, BELOW_ENERGY), "Escape did not leave the page");
            page = next;
        }
        QVERIFY(xdo.click(menu_points.menu(QStringLiteral("exit_btn"), continue_shown(dir))));
        QVERIFY2(xdo.wait_for_exit(15), "the exit button did not end the game");
    }
};

QTEST_MAIN(E2eEndgameTest)
#include "e2e_endgame_test.moc"
