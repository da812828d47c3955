// The real window under Xvfb, a hot-seat game from start to resume:
//   1. the two-player button, its one-device choice, a handicap on the local page (Black keeps only
//   its king),
//      a forced mate in three, the result overlay (screenshot), the review stepped back
//      and forward, the menu's exit;
//   2. a new game with Black moving first and a Red handicap, left after three moves by
//      the menu's exit;
//   3. a third start on the same data folder: "继续上次棋局" must bring back exactly the
//      stored game (its snapshot unchanged), which then goes on from where it stood.
// Every press on the board is checked against the saved game, so a press that misses
// fails where it happened rather than somewhere later.
#include <QImage>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <nlohmann/json.hpp>
#include <optional>

#include "duel/duel_setup.h"
#include "e2e_support.h"
#include "rules/board_state.h"
#include "rules/game_rules.h"
#include "ui/kit/palette.h"
#include "window_points.h"

using namespace xq;
using namespace xq::ui;
using Json = nlohmann::json;

namespace {

// Tall enough that the local page shows every box without scrolling.
constexpr int W = 540, H = 1400;

const Json LONE_KING = {
    {"black_removed",
     {"rook_left", "rook_right", "horse_left", "horse_right", "cannon_left", "cannon_right",
      "elephant_left", "elephant_right", "advisor_left", "advisor_right", "soldier_1", "soldier_2",
      "soldier_3", "soldier_4", "soldier_5"}}};
// Cannon to the centre file (check through the centre soldier), the king steps aside, the
// chariot lifts, the king climbs, the chariot closes the file: mate.
const std::vector<std::string> MATE_LINE = {"b2e2", "e9f9", "a0a1", "f9f8", "a1f1"};

const Json BLACK_FIRST = {{"first_side", -1}, {"red_removed", {"rook_left"}}};
const std::vector<std::string> OPENING = {"b7e7", "h2e2", "h9g7"};
const std::string AFTER_RESUME = "e2e1";  // the cannon that came to e2 before the restart

// ---- the rules core's view of the lines ----------------------------------------------

struct Replayed {
    BoardState board;
    int turn = 1;
    std::vector<std::string> positions;
    std::vector<MoveSideCheck> moves;
};

std::optional<Replayed> replay(const std::string& fen, const std::vector<std::string>& codes) {
    Replayed r;
    if (r.board.from_fen(fen) < 0) return std::nullopt;
    r.turn = fen.find(" b ") != std::string::npos ? -1 : 1;
    r.positions.push_back(r.board.to_fen(r.turn));
    for (const std::string& code : codes) {
        const Move m = BoardState::ucci_to_move(code);
        const auto legal = r.board.generate_moves(r.turn);
        if (std::find(legal.begin(), legal.end(), m) == legal.end()) return std::nullopt;
        r.board.make_move(m.from(), m.to());
        r.moves.push_back({r.turn, r.board.is_in_check(-r.turn)});
        r.turn = -r.turn;
        r.positions.push_back(r.board.to_fen(r.turn));
    }
    return r;
}

// Whether `attacker`, to move, mates within `n` of its moves against every defence.
bool forced_mate(BoardState& b, int attacker, int n) {
    for (const Move& m : b.generate_moves(attacker)) {
        const int cap = b.make_move(m.from(), m.to());
        const auto replies = b.generate_moves(-attacker);
        bool mates = replies.empty() && b.is_in_check(-attacker);
        if (!replies.empty() && n > 1) {
            mates = true;
            for (const Move& r : replies) {
                const int c2 = b.make_move(r.from(), r.to());
                mates = forced_mate(b, attacker, n - 1);
                b.undo_move(r.from(), r.to(), c2);
                if (!mates) break;
            }
        }
        b.undo_move(m.from(), m.to(), cap);
        if (mates) return true;
    }
    return false;
}

Point point_of(const std::string& code, bool to) {
    const Move m = BoardState::ucci_to_move(code);
    return to ? m.to() : m.from();
}

// ---- the save file -------------------------------------------------------------------

Json snapshot(const QString& dir) {
    return e2e::saved_game(dir);
}

std::size_t moves_saved(const QString& dir) {
    const Json s = snapshot(dir);
    return s.is_object() && s.contains("moves") && s["moves"].is_array() ? s["moves"].size() : 0;
}

// Waits until the saved game holds `count` moves (a move is saved once its slide and
// pause are over).
bool wait_for_moves(const QString& dir, std::size_t count, int ms = 6000) {
    return e2e::wait_until([&] { return moves_saved(dir) == count; }, ms);
}

// ---- pictures ------------------------------------------------------------------------

// Share of the pixels inside `r` within `tolerance` of `colour` on every channel.
double share_of(const QImage& img, const QRect& r, const QColor& colour, int tolerance) {
    int hits = 0, n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            if (!img.valid(x, y)) continue;
            const QRgb p = img.pixel(x, y);
            ++n;
            if (std::abs(qRed(p) - colour.red()) <= tolerance &&
                std::abs(qGreen(p) - colour.green()) <= tolerance &&
                std::abs(qBlue(p) - colour.blue()) <= tolerance)
                ++hits;
        }
    }
    return n ? double(hits) / n : 0.0;
}

}  // namespace

class E2eHotseatTest : public QObject {
    Q_OBJECT
  private:
    QTemporaryDir _data;
    std::unique_ptr<e2e::WindowPoints> _at;

    QString launch(e2e::XdoDriver& xdo) { return e2e::launch(xdo, {_data.path(), QSize(W, H)}); }

    // Both presses of one move, then the wait until the session has saved it.
    void play(e2e::XdoDriver& xdo, const std::string& code, std::size_t count) {
        QVERIFY(xdo.click(_at->board(point_of(code, false))));
        QThread::msleep(250);
        QVERIFY(xdo.click(_at->board(point_of(code, true))));
        QVERIFY2(
            wait_for_moves(_data.path(), count),
            qPrintable(QStringLiteral("move %1 was not played").arg(QString::fromStdString(code))));
    }

    // From the menu to a started hot-seat game with `config`'s choices pressed.
    void start_hotseat(e2e::XdoDriver& xdo, const Json& config, bool continue_shown) {
        // Each page is waited for before it is pressed on: on a loaded machine a press sent
        // after a fixed pause landed on the page before.
        QVERIFY2(!e2e::press(xdo, _at->menu(QStringLiteral("btn_hot"), continue_shown)).isNull(),
                 "the two-player choice did not open");
        QVERIFY2(!e2e::press(xdo, _at->duel_choice(QStringLiteral("choice_local"))).isNull(),
                 "the local two-player page did not open");
        const Json n = DuelSetup::normalize(config);
        if (n["first_side"] == -1) QVERIFY(xdo.click(_at->local_first(-1)));
        for (const char* key : {"red_removed", "black_removed"}) {
            for (const Json& id : n[key]) {
                QVERIFY(xdo.click(_at->local_box(key[0] == 'r' ? 1 : -1, id.get<std::string>())));
            }
        }
        QVERIFY(xdo.click(_at->local_start()));
        // The configured game is saved as soon as it is set up.
        e2e::wait_until([&] { return snapshot(_data.path()).is_object(); }, 5000);
        const Json s = snapshot(_data.path());
        QVERIFY2(s.is_object(), "the hot-seat game did not start");
        QCOMPARE(s["initial_fen"], Json(DuelSetup::starting_fen(config)));
        QCOMPARE(s["duel_config"], n);
        QCOMPARE(s["mode"], Json(0));
    }

    void quit_from_game(e2e::XdoDriver& xdo, bool continue_shown) {
        QVERIFY2(!e2e::press(xdo, _at->header_menu()).isNull(), "the menu did not open");
        QVERIFY(xdo.click(_at->menu(QStringLiteral("exit_btn"), continue_shown)));
        QVERIFY2(xdo.wait_for_exit(15), "the exit button did not end the game");
        QCOMPARE(xdo.game().exitStatus(), QProcess::NormalExit);
    }

  private slots:
    void initTestCase() {
        QVERIFY(_data.isValid());
        QVERIFY(e2e::write_save(_data.path()));  // a returning player: no consent panel
        _at = std::make_unique<e2e::WindowPoints>(QSize(W, H), e2e::assets_dir());
        QVERIFY2(_at->local_page_fits(), "the local page needs scrolling at this size");
    }

    // The lines themselves, by the rules core: the mate is forced and ends the game.
    void lines_hold_by_the_rules() {
        const std::string start = DuelSetup::starting_fen(LONE_KING);
        QCOMPARE(start, std::string("4k4/9/9/9/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w - - 0 1"));
        BoardState b;
        b.from_fen(start);
        QVERIFY(!forced_mate(b, 1, 2));
        QVERIFY(forced_mate(b, 1, 3));
        // After the line's first move every defence still loses within two more.
        const Move first = BoardState::ucci_to_move(MATE_LINE[0]);
        b.make_move(first.from(), first.to());
        for (const Move& r : b.generate_moves(-1)) {
            const int c = b.make_move(r.from(), r.to());
            QVERIFY(forced_mate(b, 1, 2));
            b.undo_move(r.from(), r.to(), c);
        }
        auto mate = replay(start, MATE_LINE);
        QVERIFY(mate);
        const auto result = GameRules::outcome(mate->board, mate->turn, mate->positions,
                                               mate->moves, mate->board.generate_moves(mate->turn));
        QVERIFY(result);
        QCOMPARE(result->winner, 1);
        QVERIFY(result->reason == EndReason::MATE);

        auto opening = replay(DuelSetup::starting_fen(BLACK_FIRST), OPENING);
        QVERIFY(opening);
        QVERIFY(!GameRules::outcome(opening->board, opening->turn, opening->positions,
                                    opening->moves, opening->board.generate_moves(opening->turn)));
        QVERIFY(replay(opening->positions.back(), {AFTER_RESUME}));
    }

    void mate_overlay_and_review() {
        e2e::XdoDriver xdo;
        {
            const QString launched = launch(xdo);
            QVERIFY2(launched.isEmpty(), qPrintable(launched));
        }
        start_hotseat(xdo, LONE_KING, false);
        if (QTest::currentTestFailed()) return;
        for (std::size_t i = 0; i + 1 < MATE_LINE.size() && !QTest::currentTestFailed(); ++i)
            play(xdo, MATE_LINE[i], i + 1);
        if (QTest::currentTestFailed()) return;
        const QImage before = e2e::settled(xdo);
        QVERIFY(!before.isNull());

        // The mating move: the game ends, so its snapshot is removed.
        QVERIFY(xdo.click(_at->board(point_of(MATE_LINE.back(), false))));
        QThread::msleep(250);
        QVERIFY(xdo.click(_at->board(point_of(MATE_LINE.back(), true))));
        e2e::wait_until([&] { return !snapshot(_data.path()).is_object(); }, 6000);
        QVERIFY2(!snapshot(_data.path()).is_object(), "a finished game is still saved");
        const QImage result = e2e::settled(xdo, before);
        QVERIFY(result.save(e2e::shot_path(QStringLiteral("hotseat_result.png"))));
        // The card: paper where the board was, and the title in cinnabar (Red won).
        const QRect card = _at->overlay_card().adjusted(12, 12, -12, -12);
        const double paper_after = share_of(result, card, Palette::PAPER, 10);
        const double paper_before = share_of(before, card, Palette::PAPER, 10);
        QVERIFY2(paper_after > paper_before + 0.2,
                 qPrintable(QStringLiteral("no result card over the board (paper %1 -> %2)")
                                .arg(paper_before)
                                .arg(paper_after)));
        const double title_red = share_of(result, _at->overlay_title(), Palette::CINNABAR, 40);
        QVERIFY2(title_red > 0.01, qPrintable(QStringLiteral("the result title is not in Red's "
                                                             "colour (%1)")
                                                  .arg(title_red)));

        // Review opens at the start; its last step shows the mate, one step back undoes the
        // mating move on the board, one step forward shows it again.
        QVERIFY(xdo.click(_at->overlay(QStringLiteral("review"))));
        const QImage opening = e2e::settled(xdo, result);
        QVERIFY(xdo.click(_at->review(QStringLiteral("last"))));
        const QImage last = e2e::settled(xdo, opening);
        const Point to = point_of(MATE_LINE.back(), true), from = point_of(MATE_LINE.back(), false);
        QVERIFY(xdo.click(_at->review(QStringLiteral("prev"))));
        const QImage back = e2e::settled(xdo, last);
        QVERIFY(back.save(e2e::shot_path(QStringLiteral("hotseat_review_back.png"))));
        QVERIFY(xdo.click(_at->review(QStringLiteral("next"))));
        const QImage forward = e2e::settled(xdo, back);
        for (const Point p : {from, to}) {
            const QRect cell = _at->board_cell(p, true);
            QVERIFY2(e2e::difference(last, back, cell) > 8.0, "stepping back changed nothing");
            QVERIFY2(e2e::difference(last, forward, cell) < 2.0, "stepping forward did not return");
        }
        quit_from_game(xdo, false);
        QVERIFY(!snapshot(_data.path()).is_object());
    }

    void resume_restores_the_exact_game() {
        Json stored;
        {
            e2e::XdoDriver xdo;
            {
                const QString launched = launch(xdo);
                QVERIFY2(launched.isEmpty(), qPrintable(launched));
            }
            start_hotseat(xdo, BLACK_FIRST, false);
            if (QTest::currentTestFailed()) return;
            for (std::size_t i = 0; i < OPENING.size() && !QTest::currentTestFailed(); ++i)
                play(xdo, OPENING[i], i + 1);
            if (QTest::currentTestFailed()) return;
            quit_from_game(xdo, true);
            stored = snapshot(_data.path());
        }
        const auto opening = replay(DuelSetup::starting_fen(BLACK_FIRST), OPENING);
        QVERIFY(opening);
        QCOMPARE(stored["moves"], Json(OPENING));
        QCOMPARE(stored["fen"], Json(opening->positions.back()));

        e2e::XdoDriver xdo;
        {
            const QString launched = launch(xdo);
            QVERIFY2(launched.isEmpty(), qPrintable(launched));
        }
        QVERIFY2(!e2e::press(xdo, _at->menu(QStringLiteral("continue_btn"), true)).isNull(),
                 "the saved game did not open");
        QCOMPARE(snapshot(_data.path()), stored);
        // The restored board is live: the cannon that came to e2 moves on.
        play(xdo, AFTER_RESUME, OPENING.size() + 1);
        if (QTest::currentTestFailed()) return;
        const Json after = snapshot(_data.path());
        std::vector<std::string> all = OPENING;
        all.push_back(AFTER_RESUME);
        QCOMPARE(after["moves"], Json(all));
        QCOMPARE(after["initial_fen"], stored["initial_fen"]);
        QCOMPARE(after["duel_config"], stored["duel_config"]);
        QCOMPARE(after["fen"],
                 Json(replay(DuelSetup::starting_fen(BLACK_FIRST), all)->positions.back()));
        quit_from_game(xdo, true);
    }
};

QTEST_MAIN(E2eHotseatTest)
#include "e2e_hotseat_test.moc"
