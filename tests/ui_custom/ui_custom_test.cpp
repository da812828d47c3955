// The custom-endgame screens as a player meets them: the editor board's pointer rules
// (drag threshold, drops off the board, pan only while zoomed and never past the board),
// the editor's palette, save and back flows and its pasted positions, and the library's
// challenge, share, import, delete and back order, each through the widgets' own buttons.
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "endgames/custom_endgames.h"
#include "endgames/endgame_clock.h"
#include "endgames/endgame_session.h"
#include "energy/energy_system.h"
#include "energy/rewarded_ads.h"
#include "persistence/storage.h"
#include "platform/desktop_ad_plugin.h"
#include "platform/virtual_scheduler.h"
#include "platform/wall_clock.h"
#include "ui/kit/fonts.h"
#include "ui/kit/layout_audit.h"
#include "ui/kit/line_breaks.h"
#include "ui/kit/text_roles.h"
#include "ui/panels/energy_prompt.h"
#include "ui/screens/custom_dialog.h"
#include "ui/screens/editor_board.h"
#include "ui/screens/editor_screen.h"
#include "ui/screens/library_screen.h"

using namespace xq;
using namespace xq::ui;
using Json = nlohmann::json;

namespace {

// Piece codes carry their side in the sign: these positive values are Red's, and the tests negate
// them for Black, so -R is a Black chariot.
constexpr int K = BoardState::KING, R = BoardState::CHARIOT, P = BoardState::SOLDIER;
// Kings apart, a Red chariot: valid.
const std::string VALID = "3k5/9/9/9/9/9/9/9/9/R3K4 w - - 0 1";
// Both kings stand on file 4 with nothing between them, which the rules forbid. The paste and
// presets tests feed this to check the refusal.
const std::string FACING = "4k4/9/9/9/9/9/9/9/9/4K4 w - - 0 1";

// Presses at one point, sends evenly spaced moves and releases at the other, so it ends with the
// button up. A test that must stop mid-drag has to send the events itself. Positions are in the
// widget's own coordinates; the press and release are rounded to whole pixels while the moves keep
// their fractions.
void drag(QWidget* w, QPointF from, QPointF to, int steps = 4) {
    QTest::mousePress(w, Qt::LeftButton, {}, from.toPoint());
    for (int i = 1; i <= steps; ++i) {
        // Counting from 1 makes the last move land exactly on the target: a 120 px drag in 4 steps
        // moves to 30, 60, 90 and 120. The cast matters, since integer division would give 0 for
        // every step but the last.
        const QPointF at = from + (to - from) * (double(i) / steps);
        // A move names no button as its cause but must list the left one as held, so that the
        // widget can tell a drag from a hover.
        QMouseEvent move(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(w, &move);
    }
    QTest::mouseRelease(w, Qt::LeftButton, {}, to.toPoint());
}

// Reads the message label out of the dialog's body, passing it through without_joiners so that it
// compares equal to the plain literals in the tests. A dialog without that label gives an empty
// string, which fails the comparison instead of dereferencing null.
QString dialog_message(const CustomEndgameDialog* d) {
    const auto* l = d->body_widget()->findChild<QLabel*>(QStringLiteral("dialog_message"));
    return l ? without_joiners(l->text()) : QString();
}

}  // namespace

// Qt Test runs the private slots as tests, with init() before and cleanup() after each one and
// each data row. The clock, scheduler and ad provider live as long as the fixture, while the data
// directory, energy system and ads are made anew each time. Screens are built inside the tests,
// after the records and session values they should find, and as locals they are gone before
// cleanup() takes the energy system away.
class UiCustomTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> _dir;
    // The clock, scheduler and provider are declared ahead of _energy and _ads. Members are
    // destroyed in reverse order, so they outlast the objects built over them.
    FakeWallClock _clock{1798621200};
    VirtualScheduler _sched{250};
    DesktopAdPluginProvider _provider;
    std::unique_ptr<EnergySystem> _energy;
    std::unique_ptr<RewardedAds> _ads;

    // Stores a position and returns the new record's id, or an empty string when the answer holds
    // no record. Tests that need only the stored card ignore the result.
    std::string save(const std::string& title, const std::string& fen) {
        const Json saved = CustomEndgames::save_position(title, fen);
        return saved.contains("record") ? saved["record"].value("id", "") : std::string();
    }
    // Builds and shows a library over the fixture's energy and ads. Save the records first, since
    // the tests read the cards straight after this call. It is handed raw pointers, so the
    // returned library must be destroyed before cleanup() resets their owners.
    std::unique_ptr<CustomEndgameLibrary> library() {
        auto lib = std::make_unique<CustomEndgameLibrary>(_sched, _energy.get(), _ads.get());
        lib->resize(480, 900);
        lib->show();
        return lib;
    }

  private slots:
    void initTestCase() { Fonts::set_assets_dir(QStringLiteral(XQ_BINARY_DIR "/assets")); }
    // Gives every test an empty store, so that exact card and record counts hold whichever tests
    // ran before.
    void init() {
        _dir = std::make_unique<QTemporaryDir>();
        QVERIFY(_dir->isValid());
        Storage::set_data_dir(_dir->path().toStdString());
        Storage::set_log_sink([](const std::string&) {});
        EndgameClock::set(&_clock);
        // The session's values are static and would outlive a test. A leftover custom_edit_id
        // would make the next editor open that record instead of a new position.
        EndgameSession::clear_puzzle();
        EndgameSession::custom_edit_id.clear();
        _energy = std::make_unique<EnergySystem>(_clock, _sched);
        // Dereferences _energy, so the energy system has to be built first.
        _ads = std::make_unique<RewardedAds>(*_energy, _clock, _sched, _provider, AdSettings{});
    }
    // Undoes init() in reverse: the ads go before the energy system they were built on, and the
    // directory goes last because destroying it deletes the files.
    void cleanup() {
        _ads.reset();
        _energy.reset();
        EndgameClock::set(nullptr);
        Storage::set_log_sink(nullptr);
        _dir.reset();
    }

    // ---- the board under the pointer -----------------------------------------------

    void board_drags_past_the_threshold_and_taps_below_it() {
        // The board is tested alone here, with its own model. The fixed size settles the geometry
        // that pixel_of and point_at convert through.
        EditorBoard board;
        board.resize(656, 720);
        board.show();
        QSignalSpy failed(&board, &EditorBoard::validation_failed);
        board.model().choose(CustomBoardModel::MOVE_TOOL);
        const QPointF soldier = board.pixel_of({4, 6});
        // Points are file then row, with row 0 at Black's edge and row 9 at Red's. This round trip
        // is checked first because every later drag aims through pixel_of.
        QCOMPARE(board.point_at(soldier), (Point{4, 6}));

        // 8 px is still a tap: it selects the soldier and moves nothing.
        drag(&board, soldier, soldier + QPointF(8, 0));
        QCOMPARE(board.model().selected(), (Point{4, 6}));
        // The history counts undoable changes, so zero shows that selecting a piece is not one.
        QCOMPARE(board.model().history_size(), 0u);
        board.model().choose(CustomBoardModel::MOVE_TOOL);

        // A real drag carries it to the nearest point.
        drag(&board, soldier, board.pixel_of({4, 5}) + QPointF(10, -12));
        // The release was 10 px right of and 12 px above the crossing, so landing on {4, 5} proves
        // the drop snaps.
        QCOMPARE(board.model().state().get_piece({4, 5}), P);
        QCOMPARE(board.model().state().get_piece({4, 6}), 0);

        // Dropped off the board: refused with the off-board message, the piece stays.
        drag(&board, board.pixel_of({4, 5}), QPointF(2, board.pixel_of({4, 5}).y()));
        // The spy has listened since the start, so a count of 1 also shows that the tap and the
        // good drag raised no complaint.
        QCOMPARE(failed.count(), 1);
        QCOMPARE(failed.last().at(0).toString(), QStringLiteral("请放在棋盘交叉点上。"));
        QCOMPARE(board.model().state().get_piece({4, 5}), P);
        QVERIFY(!board.dragging());

        // Focus lost mid-drag: the pointer is forgotten and the release moves nothing.
        const QPointF from = board.pixel_of({4, 5});
        // Sent by hand because drag() would release the button, and the focus has to go while it
        // is still down.
        QTest::mousePress(&board, Qt::LeftButton, {}, from.toPoint());
        QMouseEvent move(QEvent::MouseMove, from + QPointF(0, 40), board.mapToGlobal(from),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&board, &move);
        QVERIFY(board.dragging());
        // Sending the event directly keeps the case independent of how the window system hands out
        // focus.
        QFocusEvent lost(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(&board, &lost);
        QVERIFY(!board.dragging());
        // The release is over {4, 4}, an ordinary point of the board, so the soldier staying put
        // comes from the forgotten pointer and not from a refused drop.
        QTest::mouseRelease(&board, Qt::LeftButton, {}, board.pixel_of({4, 4}).toPoint());
        QCOMPARE(board.model().state().get_piece({4, 5}), P);
        // One entry, from the single successful drag: neither the refused drop nor the abandoned
        // one left anything to undo.
        QCOMPARE(board.model().history_size(), 1u);
    }

    void board_pans_only_when_zoomed_and_never_past_its_edges() {
        EditorBoard board;
        board.resize(656, 720);
        board.show();
        // The drag has to start on an empty point, or it would pick up a piece instead of trying
        // to pan.
        const QPointF empty = board.pixel_of({1, 3});
        drag(&board, empty, empty + QPointF(120, 90));
        QCOMPARE(board.pan(), QPointF());  // fits: stays centred

        board.toggle_zoom();
        // The rectangle just after zooming in, before any pan; the second zoom at the end has to
        // reproduce it exactly.
        const QRectF before = board.art_rect();
        drag(&board, QPointF(300, 300), QPointF(340, 330));
        // The pan follows the pointer pixel for pixel: from (300, 300) to (340, 330) is (40, 30).
        QCOMPARE(board.pan(), QPointF(40, 30));
        // A long drag stops where the enlarged board's edge meets the widget's.
        drag(&board, QPointF(100, 100), QPointF(2000, 2000));
        // The drag asked for 1900 px each way, but the art's top left corner stops at the
        // widget's, so no empty strip opens beside the board.
        QCOMPARE(board.art_rect().left(), 0.0);
        QCOMPARE(board.art_rect().top(), 0.0);
        QVERIFY(board.art_rect().right() >= board.width());
        QVERIFY(board.art_rect().bottom() >= board.height());
        QCOMPARE(board.model().history_size(), 0u);  // panning changed nothing
        // Zooming out and in again starts centred.
        board.toggle_zoom();
        board.toggle_zoom();
        QCOMPARE(board.art_rect(), before);
        // A tap still lands on the point under it in the enlarged board.
        board.model().choose(-R);
        QTest::mouseClick(&board, Qt::LeftButton, {}, board.pixel_of({4, 3}).toPoint());
        QCOMPARE(board.model().state().get_piece({4, 3}), -R);
    }

    // ---- the editor screen ------------------------------------------------------------

    void editor_palette_counts_limits_and_sides() {
        CustomEndgameEditor e;
        e.resize(480, 900);
        e.show();
        QVERIFY(e.palette_visible());
        QVERIFY(!e.undo_button()->isEnabled());
        // The pieces go in through the model and not the palette, so the button texts checked next
        // must follow the model's changes and not just their own clicks.
        e.board()->model().place_piece(R, {0, 9});
        e.board()->model().place_piece(R, {8, 9});
        // The text reads placed/limit. At 2/2 the button is disabled, as a third chariot would
        // break the limit.
        QCOMPARE(e.piece_button(5)->text(), QStringLiteral("车 2/2"));
        QVERIFY(!e.piece_button(5)->isEnabled());
        QCOMPARE(e.piece_button(1)->text(), QStringLiteral("帅 1/1"));
        QVERIFY(e.piece_button(1)->isEnabled());  // placing a king moves it
        QVERIFY(e.undo_button()->isEnabled());
        // The side supplies the sign and the button the kind: button 5 under side -1 picks the
        // brush -R. Counts are per side, so Red's two chariots leave Black's at 0/2.
        e.set_palette_side(-1);
        QCOMPARE(e.piece_button(5)->text(), QStringLiteral("车 0/2"));
        QCOMPARE(e.piece_button(7)->text(), QStringLiteral("卒 0/5"));
        e.piece_button(5)->click();
        QCOMPARE(e.board()->model().brush(), -R);
        QCOMPARE(e.instruction(), QStringLiteral("黑车 · 连续点棋盘摆放，点“棋子”可换子"));
        // Picking a piece hides the palette; the tool button below brings it back.
        QVERIFY(!e.palette_visible());
        e.tool_button(QStringLiteral("棋子"))->click();
        QVERIFY(e.palette_visible());
        QCOMPARE(e.board()->model().brush(), -R);  // showing the palette keeps the tool

        // A refused placement opens the message dialog.
        e.board()->model().place_piece(-BoardState::ELEPHANT, {4, 4});
        // Row 4 is still on Black's bank, but on that row an elephant may stand only on files 2
        // and 6. File 4 is refused, though the piece has not crossed the river.
        QVERIFY(e.dialog()->is_open());
        QCOMPARE(e.dialog()->title(), QStringLiteral("无法这样摆放"));
        QCOMPARE(dialog_message(e.dialog()), QStringLiteral("相象不能过河，请放在己方象位。"));
        QVERIFY(e.dialog()->action_button(QStringLiteral("继续摆局")));
    }

    void editor_back_asks_only_when_the_position_changed() {
        const std::string id = save("残局一", VALID);
        // The editor reads the id while it is being built, so it must be set before the
        // constructor runs.
        EndgameSession::custom_edit_id = id;
        {
            CustomEndgameEditor e;
            QCOMPARE(e.identifier(), QString::fromStdString(id));
            QCOMPARE(QString::fromStdString(e.board()->model().fen()),
                     QString::fromStdString(VALID));
            QVERIFY(!e.undo_button()->isEnabled());
            QSignalSpy left(&e, &CustomEndgameEditor::leave_requested);
            e.board()->model().place_piece(P, {0, 6});
            e.board()->model().undo();
            e.handle_back();  // back at the initial position: no question
            QCOMPARE(left.count(), 1);
            // Leaving clears the id, so that the next editor does not reopen this record. That is
            // why the test sets it again for its second half.
            QVERIFY(EndgameSession::custom_edit_id.empty());
            e.handle_back();  // leaves once only
            QCOMPARE(left.count(), 1);
        }
        EndgameSession::custom_edit_id = id;
        CustomEndgameEditor e;
        QSignalSpy left(&e, &CustomEndgameEditor::leave_requested);
        e.board()->model().place_piece(P, {0, 6});
        e.handle_back();
        QCOMPARE(e.dialog()->title(), QStringLiteral("尚未保存"));
        e.dialog()->action_button(QStringLiteral("继续编辑"))->click();
        QVERIFY(!e.dialog()->is_open());
        // VALID has no soldiers, so the count of 1 is the one just placed: going on with the edit
        // kept the change.
        QCOMPARE(e.board()->model().count(P), 1);
        e.handle_back();
        e.dialog()->action_button(QStringLiteral("放弃返回"))->click();
        QCOMPARE(left.count(), 1);
        // Giving up wrote nothing; the stored record still holds the position it was saved with.
        QCOMPARE(QString::fromStdString(CustomEndgames::find(id)["fen"]),
                 QString::fromStdString(VALID));
    }

    void editor_saves_valid_positions_and_edits_in_place() {
        // An id that matches no record is treated like none: the editor starts on the default
        // position with an empty identifier.
        EndgameSession::custom_edit_id = "no-such-record";
        CustomEndgameEditor e;
        QVERIFY(e.identifier().isEmpty());
        QCOMPARE(QString::fromStdString(e.board()->model().fen()),
                 QString::fromLatin1(CustomEndgames::DEFAULT_FEN));
        QSignalSpy left(&e, &CustomEndgameEditor::leave_requested);
        e.board()->model().choose(CustomBoardModel::ERASE_TOOL);
        e.board()->model().tap_grid({4, 6});  // the soldier between the kings goes
        e.save_pressed();
        QCOMPARE(e.dialog()->title(), QStringLiteral("无法保存残局"));
        QCOMPARE(dialog_message(e.dialog()),
                 QStringLiteral("将帅不能直接照面，请错开位置或在中间放置棋子。"));
        // The position is checked before a name is asked for, so a refused save has no name box
        // and name_box() gives null.
        QVERIFY(!e.name_box());
        QVERIFY(e.dialog()->action_button(QStringLiteral("返回修改")));
        e.dialog()->close_dialog();

        // Placing a king moves the one on the board. From file 4 to file 3 it no longer faces
        // Black's king, and the save can go on.
        e.board()->model().place_piece(K, {3, 9});
        e.save_pressed();
        QCOMPARE(e.dialog()->title(), QStringLiteral("保存残局"));
        QVERIFY(e.name_box());
        QCOMPARE(e.name_box()->maxLength(), 40);
        e.handle_back();  // the back key closes the dialog only
        QVERIFY(!e.dialog()->is_open());
        QCOMPARE(left.count(), 0);
        e.save_pressed();
        // A title of nothing but spaces counts as blank, and the record is named by
        // timestamp_name() instead.
        e.name_box()->setText(QStringLiteral("   "));
        e.dialog()->action_button(QStringLiteral("保存"))->click();
        QCOMPARE(left.count(), 1);
        const std::vector<Json> all = CustomEndgames::all();
        QCOMPARE(all.size(), std::size_t(1));
        // Needs the time to stand still between the save and this call, which the fake clock set
        // in init() provides.
        QCOMPARE(QString::fromStdString(all[0]["title"]),
                 QString::fromStdString(CustomEndgames::timestamp_name()));

        // Editing it: the title pre-fills the box and the record is replaced in place.
        EndgameSession::custom_edit_id = all[0]["id"];
        CustomEndgameEditor again;
        again.board()->model().place_piece(P, {0, 3});
        again.save_pressed();
        QCOMPARE(again.name_box()->text(), QString::fromStdString(all[0]["title"]));
        again.name_box()->setText(QStringLiteral("兵临城下"));
        // Return in the name box saves just as the button does.
        QTest::keyClick(again.name_box(), Qt::Key_Return);
        const std::vector<Json> after = CustomEndgames::all();
        QCOMPARE(after.size(), std::size_t(1));
        // The same id and still one record: saving an opened record replaces it and adds no copy.
        QVERIFY(after[0]["id"] == all[0]["id"]);
        QCOMPARE(QString::fromStdString(after[0]["title"]), QStringLiteral("兵临城下"));
    }

    void editor_presets_and_pasted_positions_are_undoable() {
        CustomEndgameEditor e;
        e.resize(480, 900);
        e.show();
        e.presets_button()->click();
        QCOMPARE(e.dialog()->title(), QStringLiteral("棋盘设置"));
        QPushButton* clear = nullptr;
        // The button is looked up by its caption. If none matches, the pointer stays null and the
        // check below ends the test before the click.
        for (auto* b : e.dialog()->body_widget()->findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("清空棋盘（可撤销）")) clear = b;
        QVERIFY(clear);
        clear->click();
        QVERIFY(!e.dialog()->is_open());
        // An empty board, kings included, is allowed while composing; the rules about kings are
        // applied when saving.
        QCOMPARE(e.board()->model().count(K), 0);
        QCOMPARE(e.instruction(), QStringLiteral("棋盘已重置，点击“撤销”可恢复。"));
        // Clearing is one step in the history, so a single undo brings every piece back.
        e.undo_button()->click();
        QCOMPARE(QString::fromStdString(e.board()->model().fen()),
                 QString::fromLatin1(CustomEndgames::DEFAULT_FEN));

        // Position text: every refusal is validate_fen's own message; a valid one loads.
        const struct {
            std::string text;
            const char* message;
        } pasted[] = {
            {"3k5/9/9/9/9/9/9/9/9/R3K4 b - - 0 1", "自定义残局必须红方先行。"},
            {"http://example.com/x", "自定义残局必须红方先行。"},
            {FACING, "将帅不能直接照面，请错开位置或在中间放置棋子。"},
        };
        for (const auto& p : pasted) {
            // A refusal returns false and opens the dialog. Closing it after each row makes sure
            // the next message comes from its own text.
            QVERIFY(!e.load_text(QString::fromStdString(p.text)));
            QCOMPARE(dialog_message(e.dialog()), QString::fromUtf8(p.message));
            e.dialog()->close_dialog();
        }
        // The spaces and the line break stand for what copying from elsewhere often adds; the
        // position loads without them.
        QGuiApplication::clipboard()->setText(QString::fromStdString("  " + VALID + "\n"));
        QTest::keySequence(&e, QKeySequence::Paste);
        QCOMPARE(QString::fromStdString(e.board()->model().fen()), QString::fromStdString(VALID));
        // Emptied first, so that the text found afterwards can come only from the copy and not
        // from the earlier paste.
        QGuiApplication::clipboard()->clear();
        QTest::keySequence(&e, QKeySequence::Copy);  // copies the composed position back
        QCOMPARE(QGuiApplication::clipboard()->text(), QString::fromStdString(VALID));
        // One undo reaches the default position, so the paste was a single step and the refused
        // texts before it left none.
        e.undo_button()->click();
        QCOMPARE(QString::fromStdString(e.board()->model().fen()),
                 QString::fromLatin1(CustomEndgames::DEFAULT_FEN));
        // In the presets dialog a refusal shows on its feedback line and the dialog stays.
        e.open_presets();
        auto* box =
            e.dialog()->body_widget()->findChild<QLineEdit*>(QStringLiteral("editor_fen_box"));
        QVERIFY(box);
        box->setText(QString::fromStdString(FACING));
        e.dialog()
            ->body_widget()
            ->findChild<QPushButton*>(QStringLiteral("editor_fen_load"))
            ->click();
        QVERIFY(e.dialog()->is_open());
        QCOMPARE(e.dialog()->feedback_text(),
                 QStringLiteral("将帅不能直接照面，请错开位置或在中间放置棋子。"));
    }

    // ---- the library ------------------------------------------------------------------

    void library_challenge_spends_energy_or_opens_the_prompt() {
        save("旧局", VALID);
        // The king stands on file 5 here and on file 3 in the older record, so the position alone
        // tells which card was started.
        const std::string newest = save("新局", "5k3/9/9/9/9/9/9/9/9/R3K4 w - - 0 1");
        auto lib = library();
        QCOMPARE(lib->card_count(), 2);
        QCOMPARE(lib->card_id(0), QString::fromStdString(newest));  // newest first
        QCOMPARE(lib->energy_text(), QStringLiteral("精力   10 / 10"));
        QSignalSpy started(lib.get(), &CustomEndgameLibrary::challenge_started);

        // Spends all 10 points, leaving 0 where a challenge costs 1, so the button must open the
        // prompt instead.
        QVERIFY(_energy->try_spend(10));
        lib->card_button(0, QStringLiteral("挑战"))->click();
        QVERIFY(lib->energy_prompt()->is_open());
        QCOMPARE(started.count(), 0);
        QVERIFY(!EndgameSession::has_puzzle());
        lib->handle_back();  // closes the prompt only
        QVERIFY(!lib->energy_prompt()->is_open());

        _energy->restore_full();
        // The label is right again with no call to the library, so it follows the energy system's
        // own changes.
        QCOMPARE(lib->energy_text(), QStringLiteral("精力   10 / 10"));
        lib->card_button(0, QStringLiteral("挑战"))->click();
        QCOMPARE(started.count(), 1);
        QCOMPARE(_energy->get_current(), 9);
        // The point is taken here, before the next screen exists, and the flag carries that fact
        // over to it.
        QVERIFY(EndgameSession::energy_spent_on_transition);
        QCOMPARE(QString::fromStdString(EndgameSession::current_puzzle["fen"]),
                 QStringLiteral("5k3/9/9/9/9/9/9/9/9/R3K4 w - - 0 1"));
        lib->card_button(1, QStringLiteral("挑战"))->click();  // leaving: ignored
        QCOMPARE(started.count(), 1);
        QCOMPARE(_energy->get_current(), 9);
    }

    void library_share_copies_the_code_and_import_reads_it_back() {
        const std::string id = save("abc", "3k5/9/9/9/9/9/9/9/9/R3K4 w - - 0 1");
        auto lib = library();
        lib->card_button(0, QStringLiteral("分享"))->click();
        QCOMPARE(lib->dialog()->title(), QStringLiteral("残局分享码"));
        const QString code = lib->dialog_text()->toPlainText();
        // The dialog shows exactly what encode() gives for the stored record; the plain position
        // sits in a box of its own.
        QCOMPARE(code, QString::fromStdString(CustomEndgames::encode(CustomEndgames::find(id))));
        auto* fens =
            lib->dialog()->body_widget()->findChild<QPlainTextEdit*>(QStringLiteral("share_fens"));
        QCOMPARE(fens->toPlainText(), QString::fromStdString(VALID));
        lib->dialog()->action_button(QStringLiteral("复制分享码"))->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), code);
        QCOMPARE(lib->dialog()->feedback_text(), QStringLiteral("已复制，可以发送给棋友了。"));
        QVERIFY(lib->dialog()->feedback_success());
        lib->handle_back();
        QVERIFY(!lib->dialog()->is_open());

        // Delete it, then import the copied code through the clipboard.
        lib->ask_delete({QString::fromStdString(id)});
        // Asking deletes nothing yet: the record goes only when the dialog's button is clicked.
        QCOMPARE(lib->dialog()->title(), QStringLiteral("删除残局"));
        lib->dialog()->action_button(QStringLiteral("删除"))->click();
        QVERIFY(!lib->dialog()->is_open());
        QCOMPARE(lib->card_count(), 0);
        QCOMPARE(lib->empty_notice(),
                 QStringLiteral("尚未保存残局\n点“新建残局”摆一盘，或导入棋友的分享码。"));

        lib->open_import();
        QCOMPARE(lib->dialog()->title(), QStringLiteral("导入残局"));
        // A broken line ahead of a good one tells all-or-nothing from partial import: the good
        // code must not get in alone.
        QGuiApplication::clipboard()->setText(QStringLiteral("QLYY1.broken\n") + code);
        lib->dialog()->action_button(QStringLiteral("粘贴"))->click();
        lib->dialog()->action_button(QStringLiteral("导入"))->click();
        QVERIFY(lib->dialog()->is_open());  // the first line is broken: nothing imported
        // The message names the failing entry, counted from 1.
        QVERIFY(lib->dialog()->feedback_text().startsWith(QStringLiteral("第 1 条：")));
        QCOMPARE(lib->card_count(), 0);
        // The same code twice with a blank line between: the blank line is passed over, the first
        // copy is imported and the second is skipped as its duplicate, hence 1 and 1.
        lib->dialog_text()->setPlainText(code + QStringLiteral("\n\n") + code);
        lib->dialog()->action_button(QStringLiteral("导入"))->click();
        QCOMPARE(lib->dialog()->title(), QStringLiteral("导入完成"));
        QCOMPARE(dialog_message(lib->dialog()), QStringLiteral("已导入 1 局，跳过重复 1 局。"));
        QCOMPARE(lib->card_count(), 1);
        QCOMPARE(lib->count_line(), QStringLiteral("已保存 1 局 · 当前 1 局"));
    }

    // Ctrl+V on the library: share codes (and text that is neither codes nor a game) open
    // the import with the clipboard's text; a position or a game goes to the game's paste.
    void library_paste_tells_share_codes_from_game_texts_data() {
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<bool>("to_game");
        QTest::newRow("share code") << QStringLiteral("QLYY1.abc.def") << false;
        QTest::newRow("position") << QString::fromStdString(VALID) << true;
        // Red's move uses Chinese numerals and Black's full-width digits, so the check for game
        // text has to know both.
        QTest::newRow("moves") << QStringLiteral("炮二平五 马８进７") << true;
        QTest::newRow("neither") << QStringLiteral("hello") << false;
    }
    void library_paste_tells_share_codes_from_game_texts() {
        QFETCH(QString, clipboard);
        QFETCH(bool, to_game);
        auto lib = library();
        QSignalSpy game(lib.get(), &CustomEndgameLibrary::game_paste_requested);
        QGuiApplication::clipboard()->setText(clipboard);
        QTest::keySequence(lib.get(), QKeySequence::Paste);
        // Exactly one of the two routes is taken: either the signal fires and no dialog opens, or
        // the other way round.
        QCOMPARE(game.count(), to_game ? 1 : 0);
        QCOMPARE(lib->dialog()->is_open(), !to_game);
        if (!to_game) {
            QCOMPARE(lib->dialog()->title(), QStringLiteral("导入残局"));
            // The text arrives unchanged, since it is only decoded once the player presses import.
            QCOMPARE(lib->dialog_text()->toPlainText(), clipboard);
        }
    }

    void library_selection_survives_a_search_and_back_leaves_modes_first() {
        // Newest first, the cards will be 乙, 甲2, 甲1 and 甲0, at indexes 0 to 3.
        for (int i = 0; i < 3; ++i) save("甲" + std::to_string(i), VALID);
        save("乙", VALID);
        auto lib = library();
        QSignalSpy menu(lib.get(), &CustomEndgameLibrary::menu_requested);
        lib->toggle_management();
        QVERIFY(lib->card_box(0));
        // In management mode a card has a tick box and no challenge button.
        QVERIFY(!lib->card_button(0, QStringLiteral("挑战")));
        lib->search_box()->setText(QStringLiteral("甲"));
        // The search is applied after a short delay, so the scheduler has to be moved on before
        // the cards are counted.
        _sched.advance(200);
        QCOMPARE(lib->card_count(), 3);
        QCOMPARE(lib->count_line(), QStringLiteral("已保存 4 局 · 当前 3 局"));
        // Selects only the cards the search shows, 3 of the 4.
        lib->button(QStringLiteral("library_select_all"))->click();
        lib->search_box()->clear();
        _sched.advance(200);
        QCOMPARE(lib->card_count(), 4);
        int ticked = 0;
        for (int i = 0; i < lib->card_count(); ++i) ticked += lib->card_box(i)->isChecked();
        QCOMPARE(ticked, 3);
        QVERIFY(!lib->card_box(0)->isChecked());  // "乙", the newest, was hidden by the search
        lib->card_box(1)->click();
        // Card 1 is one of the three ticked, so the click unticks it and leaves 2, the number the
        // delete question must name.
        QCOMPARE(lib->model().selection().size(), std::size_t(2));

        lib->button(QStringLiteral("library_delete_selected"))->click();
        QVERIFY(lib->dialog()
                    ->body_widget()
                    ->findChild<QLabel*>(QStringLiteral("delete_text"))
                    ->text()
                    .contains(QStringLiteral("选中的 2 局")));
        lib->handle_back();  // the dialog first
        QVERIFY(!lib->dialog()->is_open());
        QVERIFY(lib->model().management());
        lib->handle_back();  // then management mode
        QVERIFY(!lib->model().management());
        QCOMPARE(menu.count(), 0);
        lib->handle_back();
        QCOMPARE(menu.count(), 1);
    }

    void library_adds_cards_in_batches_as_the_list_nears_its_end() {
        for (int i = 0; i < 30; ++i) save("局" + std::to_string(i), VALID);
        auto lib = library();
        QCOMPARE(lib->card_count(), 24);
        // Lets the layout run first. Before that the scroll bar may have no range, and setting it
        // to its maximum would move nothing.
        QApplication::processEvents();
        QScrollBar* bar = lib->list()->verticalScrollBar();
        bar->setValue(bar->maximum());
        // Reaching the end adds the next batch at once: 24 cards and the remaining 6.
        QCOMPARE(lib->card_count(), 30);
        // CustomEndgames::all() runs from oldest to newest, the library the other way, so the last
        // card is the first record.
        QCOMPARE(lib->card_id(29), QString::fromStdString(CustomEndgames::all().front()["id"]));
    }

    // In a landscape window the board stands beside the controls and takes the page's
    // height, as the game page's board does; upright, it keeps the column's width.
    void editor_board_uses_the_page_it_has() {
        for (const QSize size : {QSize(1920, 1080), QSize(1280, 800), QSize(1366, 768),
                                 QSize(360, 780), QSize(1080, 2340)}) {
            CustomEndgameEditor e;
            e.resize(size);
            e.show();
            QApplication::processEvents();
            const QRectF art = e.board()->art_rect();
            const bool landscape = size.width() > size.height();
            // Measured along the side that limits the board. At 1280 x 800 its height must reach
            // 0.75 x 800 = 600 px; at 360 x 780 its width must reach 0.85 x 360 = 306 px.
            const double share =
                landscape ? art.height() / size.height() : art.width() / size.width();
            QVERIFY2(share >= (landscape ? 0.75 : 0.85),
                     qPrintable(QStringLiteral("%1x%2: the board takes %3 of the page")
                                    .arg(size.width())
                                    .arg(size.height())
                                    .arg(share)));
        }
    }

    void screens_lay_out_without_faults_at_phone_and_desktop_sizes() {
        for (int i = 0; i < 5; ++i) save("整理后的残局" + std::to_string(i), VALID);
        for (const QSize size : {QSize(360, 780), QSize(320, 480), QSize(1920, 1080)}) {
            CustomEndgameEditor e;
            e.resize(size);
            e.show();
            QApplication::processEvents();
            QVERIFY2(layout_problems(&e).isEmpty(), qPrintable(layout_problems(&e).join('\n')));
            QVERIFY2(text_size_report(&e).problems.isEmpty(),
                     qPrintable(text_size_report(&e).problems.join('\n')));
            // The save dialog, its text wrapped at the dialog's width.
            QVERIFY(e.board()->model().load_position(VALID));
            // The position loaded above is valid, so this opens the name dialog and not the
            // refusal.
            e.save_pressed();
            QApplication::processEvents();
            QVERIFY(e.dialog()->is_open());
            QVERIFY2(layout_problems(&e).isEmpty(), qPrintable(layout_problems(&e).join('\n')));
            auto lib = library();
            // library() makes every library 480 x 900, so the size under test is set afterwards.
            lib->resize(size);
            lib->share({lib->card_id(0)});  // the longest dialog
            QApplication::processEvents();
            QVERIFY2(layout_problems(lib.get()).isEmpty(),
                     qPrintable(layout_problems(lib.get()).join('\n')));
            QVERIFY2(text_size_report(lib.get()).problems.isEmpty(),
                     qPrintable(text_size_report(lib.get()).problems.join('\n')));

            // An import (here one that only skips a duplicate) builds the cards again:
            // they keep the page's text sizes.
            const QString code = lib->dialog_text()->toPlainText();
            lib->handle_back();
            lib->open_import();
            lib->dialog_text()->setPlainText(code);
            lib->dialog()->action_button(QStringLiteral("导入"))->click();
            // The record behind the code is still stored, so it is skipped: 0 imported, 1
            // duplicate.
            QCOMPARE(dialog_message(lib->dialog()), QStringLiteral("已导入 0 局，跳过重复 1 局。"));
            lib->handle_back();
            QApplication::processEvents();
            QVERIFY2(text_size_report(lib.get()).problems.isEmpty(),
                     qPrintable(text_size_report(lib.get()).problems.join('\n')));
        }
    }
};

// Makes the application object and runs the slots. The class is declared in a source file, so its
// generated moc code has to be included below it.
QTEST_MAIN(UiCustomTest)
#include "ui_custom_test.moc"
