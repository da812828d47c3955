#include "app/screenshot.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPixmap>
#include <QTimer>
#include <optional>

#include "app/custom_endgame_screens.h"
#include "app/main_window.h"
#include "app/screenshot_duel.h"
#include "endgames/custom_endgames.h"
#include "endgames/endgame_data.h"
#include "endgames/endgame_session.h"
#include "session/main_screen.h"
#include "ui/board/board_view.h"
#include "ui/kit/layout_audit.h"
#include "ui/panels/rules_dialog.h"
#include "ui/panels/settings_panel.h"
#include "ui/screens/editor_board.h"
#include "ui/screens/editor_screen.h"
#include "ui/screens/endgame_menu_screen.h"
#include "ui/screens/endgame_picker.h"
#include "ui/screens/game_screen.h"
#include "ui/screens/menu_fx.h"
#include "ui/screens/move_list_panel.h"

namespace xq {

using namespace ui;

namespace {

// A position in which Red mates at once (a1a9), for the result and review pictures.
constexpr const char* MATE_IN_ONE = "3k5/8R/9/9/9/9/9/9/R8/4K4 w - - 0 1";

// Runs the event loop until `done` or `limit_ms` have passed. It sleeps between events
// (a ticking timer wakes it to test `done`) rather than spinning: the wait for a review's
// analysis otherwise burnt a core for seconds.
template <class Done>
void wait_until(Done done, int limit_ms) {
    QTimer tick;
    tick.start(10);
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < limit_ms)
        QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

// Runs the event loop until `done` or about three seconds have passed: the session's
// move wait runs on the real clock even when animations are switched off.
template <class Done>
void settle(Done done) {
    wait_until(done, 3000);
}

// Puts `fen` on the board as a two-player game; "" or the reason it cannot.
QString load_position(MainScreen& s, const QString& fen) {
    const std::string text = fen.toStdString();
    const nlohmann::json snapshot = {
        {"initial_fen", text}, {"fen", text}, {"moves", nlohmann::json::array()}};
    if (!s.load_duel_position(snapshot))
        return QStringLiteral("not a playable position: %1").arg(fen);
    return {};
}

// Plays `m` through the session, as two presses on the board would.
void play(MainScreen& s, const Move& m) {
    const std::size_t before = s.game().size();
    s.press(m.from());
    s.press(m.to());
    settle([&] { return s.game().size() > before; });
}

// A move of the side to move that mates (the other side in check and without a move).
std::optional<Move> mate_in_one(MainScreen& s) {
    const std::vector<Move> moves = s.game().legal_moves();
    for (const Move& m : moves) {
        BoardState b = s.game().board().clone();
        b.make_move(m.from(), m.to());
        if (b.is_in_check(-s.game().side_to_move()) &&
            b.generate_moves(-s.game().side_to_move()).empty())
            return m;
    }
    return std::nullopt;
}

// The board screen: a move played (last-move ink and ripple) and the next piece
// selected with its targets.
QString show_board(MainScreen& s, const QString& fen) {
    const QString err = load_position(s, fen);
    if (!err.isEmpty()) return err;
    if (!s.game().legal_moves().empty()) play(s, s.game().legal_moves().front());
    const std::vector<Move> replies = s.game().legal_moves();
    if (!replies.empty()) s.press(replies.back().from());
    return {};
}

// The result overlay after a mate in one, and optionally its review at the last move.
QString show_result(MainScreen& s, const QString& fen, bool review) {
    const QString err = load_position(s, fen);
    if (!err.isEmpty()) return err;
    const std::optional<Move> mate = mate_in_one(s);
    if (!mate) return QStringLiteral("no mate in one for the side to move: %1").arg(fen);
    play(s, *mate);
    if (!s.game_over()) return QStringLiteral("the game did not end");
    if (review) {
        s.press(MainScreen::ScreenButton::REVIEW);
        s.seek_review(static_cast<int>(s.game().size()));
    }
    return {};
}

// A short game from the opening that Black loses by a bad reply (marked by the review's
// analysis), reviewed once the analysis is done, shown three moves in, after Red's first
// capture (a token in the tray), with the whole curve and the reply's mark ahead of the
// position shown.
QString show_review(MainScreen& s, const GameScreen& screen) {
    const QString err = load_position(s, QString::fromStdString(Game::standard_start_fen()));
    if (!err.isEmpty()) return err;
    for (const char* code : {"b2c2", "f9e8", "c2c6", "b7c7", "c6c9"}) {
        const Move m = BoardState::ucci_to_move(code);
        if (!s.game().is_legal(m))
            return QStringLiteral("illegal move in the sample: %1").arg(code);
        play(s, m);
    }
    if (!s.game_over()) return QStringLiteral("the sample game did not end");
    s.press(MainScreen::ScreenButton::REVIEW);
    const auto done = [&] {
        const auto& curve = screen.rendered().review_curve;
        return curve && curve->analysed == curve->total;
    };
    wait_until(done, 30000);
    if (!done()) return QStringLiteral("the review's analysis did not finish");
    s.seek_review(3);
    return {};
}

// The custom library with a few records (in the screenshot's own temporary store), or
// the editor on a position being composed with the soldier tool in hand (its guides
// showing) and the palette open, or the editor's save dialog over a finished position.
void show_custom_endgames(MainWindow& window, const QString& name) {
    const char* const records[][2] = {
        {"双车胁士", "3k5/4a4/9/9/9/9/9/9/R8/R3K4 w - - 0 1"},
        {"马炮争功", "2b1k4/9/9/9/9/9/9/4C4/4N4/3K5 w - - 0 1"},
        {"小兵过河", "3k5/9/9/9/4P4/9/9/9/9/5K3 w - - 0 1"},
    };
    for (const auto& r : records) CustomEndgames::save_position(r[0], r[1]);
    if (name == QLatin1String("library")) {
        open_custom_library(window);
        return;
    }
    EndgameSession::custom_edit_id.clear();
    ui::CustomEndgameEditor* e = open_custom_editor(window);
    CustomBoardModel& board = e->board()->model();
    board.place_piece(BoardState::CHARIOT, {0, 9});
    board.place_piece(-BoardState::ADVISOR, {3, 0});
    board.place_piece(-BoardState::HORSE, {6, 2});
    e->choose_piece(BoardState::SOLDIER);
    e->set_palette_visible(true);
    if (name == QLatin1String("editor_save")) {
        board.load_position(records[0][1]);
        e->save_pressed();
    }
}

// A two-player game some moves into an opening, its move list in view (unfolded where
// it is a strip) and the keyboard's cursor on the board.
QString show_moves(MainWindow& w, MainScreen& s) {
    const QString err = load_position(s, QString::fromStdString(Game::standard_start_fen()));
    if (!err.isEmpty()) return err;
    for (const char* code : {"h2e2", "h9g7", "h0g2", "i9h9", "i0h0", "b9c7", "b0c2", "a9b9", "a0b0",
                             "c6c5", "b2b6", "h7i7", "b6c6", "g6g5", "g3g4"}) {
        const Move m = BoardState::ucci_to_move(code);
        if (!s.game().is_legal(m))
            return QStringLiteral("illegal move in the sample: %1").arg(code);
        play(s, m);
    }
    ui::MoveListPanel* list = w.game_screen()->move_list();
    if (list->foldable()) list->set_unfolded(true);
    w.game_screen()->board()->set_cursor(Point{2, 7});  // the keyboard's cursor
    return {};
}

// The endgame menu's category picker, the list of its first category, or the compact
// picker over the main menu.
QString show_endgames(MainWindow& window, const QString& name) {
    if (name == QLatin1String("endgame_picker")) {
        window.endgame_picker()->open_picker();
        return {};
    }
    if (!window.endgame_menu())
        return QStringLiteral("the endgame screens need the energy services");
    window.open_endgames();
    EndgameMenuModel* model = window.endgame_menu()->model();
    if (name == QLatin1String("endgame_list")) {
        if (model->categories().empty()) return QStringLiteral("the catalogue has no category");
        model->choose_category(model->categories().front());
    }
    return {};
}

}  // namespace

QStringList screenshot_screens() {
    return {QStringLiteral("menu"),           QStringLiteral("levels"),
            QStringLiteral("settings"),       QStringLiteral("rules"),
            QStringLiteral("privacy"),        QStringLiteral("consent"),
            QStringLiteral("board"),          QStringLiteral("result"),
            QStringLiteral("review"),         QStringLiteral("offer"),
            QStringLiteral("endgame"),        QStringLiteral("editor"),
            QStringLiteral("library"),        QStringLiteral("moves"),
            QStringLiteral("endgames"),       QStringLiteral("endgame_list"),
            QStringLiteral("endgame_picker"), QStringLiteral("editor_save"),
            QStringLiteral("question")};
}

QString render_screenshot(MainWindow& window, const QString& name, const QString& fen,
                          const QString& path) {
    if (!screenshot_screens().contains(name) && !duel_screenshot_screens().contains(name)) {
        return QStringLiteral("unknown screen \"%1\" (known: %2)")
            .arg(name,
                 (screenshot_screens() + duel_screenshot_screens()).join(QStringLiteral(", ")));
    }
    window.show_menu();
    MainScreen& s = window.session();
    QString err;
    if (name == QLatin1String("levels")) s.open_panel(Panel::LEVEL_PICKER);
    if (name == QLatin1String("settings")) s.open_panel(Panel::SETTINGS);
    if (name == QLatin1String("rules")) s.open_panel(Panel::RULES);
    if (name == QLatin1String("privacy")) s.open_panel(Panel::PRIVACY);
    // "consent": a first run, where the consent panel is already open over the menu.
    if (name == QLatin1String("board")) {
        BoardState opening;
        opening.reset();
        err = show_board(s, fen.isEmpty() ? QString::fromStdString(opening.to_fen(1)) : fen);
    }
    if (name == QLatin1String("review") && fen.isEmpty()) {
        err = show_review(s, *window.game_screen());
    } else if (name == QLatin1String("result") || name == QLatin1String("review")) {
        err = show_result(s, fen.isEmpty() ? QString::fromLatin1(MATE_IN_ONE) : fen,
                          name == QLatin1String("review"));
    }
    if (name == QLatin1String("moves")) err = show_moves(window, s);
    if (name == QLatin1String("offer")) {
        // The offer of more hints over a game against the computer, the only kind of game
        // that counts hints.
        s.press(MainScreen::ScreenButton::PLAY_COMPUTER);
        s.choose_side(1);
        s.choose_level(2);
        s.show_offer("hint");
    }
    if (name == QLatin1String("question")) {
        // The question before a new game throws away a two-player game with a move.
        auto game = Game::from_fen(Game::standard_start_fen());
        if (!game || !game->play("h2e2")) return QStringLiteral("the opening move does not play");
        if (!s.load_duel_position({{"initial_fen", game->initial_fen()},
                                   {"fen", game->fen()},
                                   {"moves", game->codes()}}))
            return QStringLiteral("the game with a move does not load");
        s.press(MainScreen::ScreenButton::RESTART);
    }
    if (name == QLatin1String("endgame")) {
        // A puzzle in play: the header's energy display under the texts.
        if (!s.start_endgame(EndgameData::builtin().front(), true))
            err = QStringLiteral("the built-in puzzle does not start");
    }
    if (name == QLatin1String("editor") || name == QLatin1String("editor_save") ||
        name == QLatin1String("library"))
        show_custom_endgames(window, name);
    if (duel_screenshot_screens().contains(name)) err = show_duel_screen(window, name);
    if (name == QLatin1String("endgames") || name == QLatin1String("endgame_list") ||
        name == QLatin1String("endgame_picker"))
        err = show_endgames(window, name);
    if (!err.isEmpty()) return err;
    // Let every pending layout and polish run before rendering.
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    const QPixmap shot = window.grab();
    if (shot.isNull() || !shot.save(path, "PNG")) {
        return QStringLiteral("cannot write %1").arg(path);
    }
    // The picture is kept for looking at even when its layout is faulty.
    // Text below its role's floor counts as a layout fault too: a phone must not get
    // a page it can only read with a magnifier.
    const QStringList problems = layout_problems(&window) + text_size_report(&window).problems;
    if (!problems.isEmpty()) {
        return QStringLiteral("layout of %1 at %2x%3:\n  %4")
            .arg(name)
            .arg(window.width())
            .arg(window.height())
            .arg(problems.join(QStringLiteral("\n  ")));
    }
    return {};
}

}  // namespace xq
