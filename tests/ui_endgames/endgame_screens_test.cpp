// The endgame menu screen and the compact picker as a player meets them: taps on the
// drawn buttons, text in the search box, drags over the list and the back key, on
// virtual time with a small made-up catalogue.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "endgames/endgame_progress.h"
#include "endgames/endgame_session.h"
#include "energy/energy_system.h"
#include "energy/rewarded_ads.h"
#include "persistence/storage.h"
#include "platform/virtual_scheduler.h"
#include "platform/wall_clock.h"
#include "tests/energy/fake_ad_plugin.h"
#include "ui/panels/energy_prompt.h"
#include "ui/screens/endgame_menu_screen.h"
#include "ui/screens/endgame_picker.h"

using namespace xq;
using namespace xq::ui;
using Json = nlohmann::json;

namespace {

constexpr std::int64_t NINE_AM = 1798621200;  // 2026-12-30 09:00 UTC
// Every puzzle shares this one position, so the tests tell puzzles apart by id, title and place in
// the catalogue. Since marking one puzzle as a favourite leaves a single row in the favourites
// list, the position alone cannot be what identifies it.
const char* const FEN = "4k4/9/9/9/9/9/9/9/4A4/3AK4 w - - 0 1";

// 60 puzzles: "一" holds the first 50 (every 5th titled "Rook n"), "二" the other 10.
std::vector<Json> catalogue() {
    std::vector<Json> out;
    for (int i = 0; i < 60; ++i) {
        const bool first = i < 50;
        // Titles and ids carry the catalogue index from 0, while the screen numbers rows from 1
        // within a category. Index 50 is therefore "t50", titled "Rook 50", and appears as "01" in
        // the second category. The first category holds ten Rook titles (0, 5, ... 45), the second
        // two (50 and 55).
        out.push_back({{"fen", FEN},
                       {"id", "t" + std::to_string(i)},
                       {"category", first ? "一" : "二"},
                       {"title", (i % 5 == 0 ? "Rook " : "Pawn ") + std::to_string(i)},
                       {"description", "d"}});
    }
    return out;
}

// Delivers the press straight to the given widget, whatever has the focus, and returns once it is
// handled, so the event can live on the stack. No release follows.
void key(QWidget* w, int k) {
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
}

// Typing goes in at the cursor and does not replace what the box holds: "rook" followed by " 4"
// leaves "rook 4". A test that wants a new search clears the box first.
void type(QLineEdit* box, const QString& text) {
    box->setFocus();
    QTest::keyClicks(box, text);  // ASCII only
}

}  // namespace

// Qt Test runs every private slot on one object, with init() before and cleanup() after each. The
// clock, scheduler and ad fakes therefore last through the whole run, while the energy system, ads
// and screen are built anew by each test that needs them. The screen reports through its start and
// leave hooks, which here only count.
class EndgameScreensTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> _dir;
    FakeWallClock _clock{NINE_AM};
    VirtualScheduler _sched{250};
    test::FakeAdPlugin _fake;
    // Holds the address of _fake, which is why it is declared after it.
    test::FakeAdPluginProvider _provider{&_fake};
    std::unique_ptr<EnergySystem> _energy;
    std::unique_ptr<RewardedAds> _ads;
    std::unique_ptr<EndgameMenuScreen> _menu;
    // How often the start and leave hooks have run since init(); most tests judge a tap or a back
    // key by these.
    int _started = 0, _left = 0;

    // The screen opened on the catalogue with `left` energy points, 400 x 720.
    void open_menu(int left = 10) {
        _energy = std::make_unique<EnergySystem>(_clock, _sched);
        // The energy system starts full on an empty data folder, so the wanted level is reached by
        // spending the difference: with a maximum of 10, open_menu(0) spends 10 and open_menu()
        // spends nothing.
        if (left < _energy->max_energy()) QVERIFY(_energy->try_spend(_energy->max_energy() - left));
        _ads = std::make_unique<RewardedAds>(*_energy, _clock, _sched, _provider, AdSettings{});
        // The catalogue is handed over as a function, not as a list. The screen also takes the
        // energy system, ads and scheduler by reference, so these must be built before it and
        // outlive it.
        _menu = std::make_unique<EndgameMenuScreen>(*_energy, *_ads, _sched, &catalogue);
        _menu->set_on_start([this] { ++_started; });
        _menu->set_on_leave([this] { ++_left; });
        _menu->resize(400, 720);
        _menu->show();
        _menu->open();
        // Mouse events and visibility checks need a window that is really on screen with its
        // layout done, hence the wait and then settle().
        QVERIFY(QTest::qWaitForWindowExposed(_menu.get()));
        settle();
    }
    void settle() {
        // Handling one event can post others, such as a layout request after a resize, so several
        // passes run before a test reads sizes or rows. This does not move virtual time; only
        // _sched.advance() does that.
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
    }
    void choose(int category) {
        // The index follows the catalogue's order: 0 is the category of 50, 1 the category of 10.
        // The picker must be showing, since the click lands on its button.
        QTest::mouseClick(_menu->category_buttons().at(static_cast<std::size_t>(category)),
                          Qt::LeftButton);
        settle();
    }

  private slots:
    void init() {
        _dir = std::make_unique<QTemporaryDir>();
        QVERIFY(_dir->isValid());
        // A new empty folder for each test keeps favourites, progress and energy saved by one test
        // out of the next. It has to be set before anything that reads storage is built.
        Storage::set_data_dir(_dir->path().toStdString());
        Storage::set_log_sink([](const std::string&) {});
        // The session is static state shared by the whole process, so a puzzle handed over in one
        // test would still be there in the next.
        EndgameSession::clear_puzzle();
        _started = _left = 0;
    }
    void cleanup() {
        // Taken down in reverse order of building: the screen refers to the ads and the energy
        // system, and the ads refer to the energy system. The folder goes last, once nothing that
        // uses storage is left.
        _menu.reset();
        _ads.reset();
        _energy.reset();
        EndgameSession::clear_puzzle();
        Storage::set_log_sink(nullptr);
        _dir.reset();
    }

    void picker_to_list_and_back() {
        open_menu();
        QCOMPARE(_menu->title_label()->text(), QStringLiteral("残局分类"));
        QCOMPARE(_menu->back_button()->text(), QStringLiteral("‹ 返回"));
        QCOMPARE(_menu->category_buttons().size(), std::size_t(2));
        QCOMPARE(_menu->category_buttons()[0]->text(), QStringLiteral("一    ·    50 局"));
        QVERIFY(_menu->custom_button()->isVisible());
        QVERIFY(!_menu->custom_button()->isEnabled());  // nothing attached
        QVERIFY(!_menu->search_box()->isVisible());
        QCOMPARE(_menu->energy_display()->count_text(), QStringLiteral("10 / 10"));

        choose(1);
        QCOMPARE(_menu->title_label()->text(), QStringLiteral("二"));
        QCOMPARE(_menu->back_button()->text(), QStringLiteral("‹ 分类"));
        QVERIFY(_menu->search_box()->isVisible());
        QVERIFY(!_menu->custom_button()->isVisible());
        // The second figure is the whole catalogue, not the category: 10 rows match out of 60
        // puzzles.
        QCOMPARE(_menu->count_label()->text(), QStringLiteral("10 / 60 局"));
        QCOMPARE(_menu->visible_rows(), 10);
        // Numbered within the category, the status in the second line.
        QCOMPARE(_menu->row_title(0), QStringLiteral("01  Rook 50"));
        QCOMPARE(_menu->row_status(0), QStringLiteral("未通关 · 二"));

        // The system back: to the picker, then to the main menu with nothing handed over.
        key(_menu.get(), Qt::Key_Back);
        QCOMPARE(_menu->title_label()->text(), QStringLiteral("残局分类"));
        QCOMPARE(_left, 0);
        key(_menu.get(), Qt::Key_Escape);
        QCOMPARE(_left, 1);
        QVERIFY(!EndgameSession::has_puzzle());
        key(_menu.get(), Qt::Key_Escape);  // the screen is leaving: nothing more
        QCOMPARE(_left, 1);
    }

    void search_waits_for_its_delay_or_enter() {
        open_menu();
        choose(0);
        type(_menu->search_box(), QStringLiteral("rook"));
        // 24 is the first batch of the 50 rows, still unfiltered; the search would leave 10.
        QCOMPARE(_menu->visible_rows(), 24);  // not yet
        // Stops one step short of the delay, so 179 must change nothing and the next 1 must
        // trigger the search, which pins the delay at exactly 180.
        _sched.advance(179);
        settle();
        QCOMPARE(_menu->visible_rows(), 24);
        _sched.advance(1);
        settle();
        QCOMPARE(_menu->visible_rows(), 10);
        QCOMPARE(_menu->count_label()->text(), QStringLiteral("10 / 60 局"));
        // A row keeps its number within the category when a search hides others: "Rook 5" is the
        // second match but still the sixth puzzle.
        QCOMPARE(_menu->row_title(1), QStringLiteral("06  Rook 5"));

        type(_menu->search_box(), QStringLiteral(" 4"));
        // Return searches at once, with no advance of the scheduler. The box now reads "rook 4",
        // which is found inside "Rook 40" and "Rook 45".
        key(_menu->search_box(), Qt::Key_Return);
        settle();
        QCOMPARE(_menu->visible_rows(), 2);  // Rook 40, Rook 45
        QCOMPARE(_menu->row_title(0), QStringLiteral("41  Rook 40"));
        _sched.advance(500);  // the cancelled delay does not rebuild again
        QCOMPARE(_menu->visible_rows(), 2);

        // Choosing a category again starts from an empty search.
        key(_menu.get(), Qt::Key_Escape);
        choose(0);
        QCOMPARE(_menu->search_box()->text(), QString());
        QCOMPARE(_menu->count_label()->text(), QStringLiteral("50 / 60 局"));
    }

    void rows_come_in_batches_as_the_end_comes_near() {
        open_menu();
        choose(0);
        QCOMPARE(_menu->visible_rows(), 24);
        QScrollBar* bar = _menu->list_scroll()->verticalScrollBar();
        // Each arrival at the end adds up to 24 rows: 24 + 24 = 48, then only the last 2 of the
        // 50. The bar's maximum is read again on each pass because the list has grown.
        for (int expected : {48, 50}) {
            bar->setValue(bar->maximum());
            settle();
            QCOMPARE(_menu->visible_rows(), expected);
        }
        // A new filter starts at the top with the first batch.
        QTest::mouseClick(_menu->filter_button(EndgameMenuModel::NOT_COMPLETED), Qt::LeftButton);
        settle();
        QCOMPARE(bar->value(), 0);
        QCOMPARE(_menu->visible_rows(), 24);
    }

    void a_drag_scrolls_and_starts_nothing() {
        open_menu();
        choose(0);
        // The finger moves up and the list follows it, so the finger stays on the row it
        // pressed, and lifts there.
        QPushButton* row = _menu->row_button(3);
        // The press and moves go to the window, not to the button, so Qt picks the widget under
        // the point as it does for a real finger. The point must therefore be in the screen's
        // coordinates.
        const QPoint at = row->mapTo(_menu.get(), row->rect().center());
        QWindow* window = _menu->windowHandle();
        QTest::mousePress(window, Qt::LeftButton, {}, at);
        // Twenty moves of 3 pixels, 60 in all. The list must end up scrolled by the same 60, with
        // nothing lost to the distance it takes to recognise a drag.
        for (int dy = 3; dy <= 60; dy += 3) QTest::mouseMove(window, at - QPoint(0, dy));
        QCOMPARE(_menu->list_scroll()->verticalScrollBar()->value(), 60);
        QVERIFY(row->rect().contains(row->mapFrom(_menu.get(), at - QPoint(0, 60))));
        // The finger lifts inside the row it pressed, which a plain button would take for a click.
        // No start and no energy spent show that the drag cancelled it.
        QTest::mouseRelease(window, Qt::LeftButton, {}, at - QPoint(0, 60));
        QCOMPARE(_started, 0);
        QCOMPARE(_energy->get_current(), 10);
        // After the drag, a tap is a tap again.
        settle();
        QTest::mouseClick(row, Qt::LeftButton);
        QCOMPARE(_started, 1);
    }

    void a_double_tap_starts_once_for_one_point() {
        open_menu();
        choose(1);
        QPushButton* row = _menu->row_button(2);
        QTest::mouseClick(row, Qt::LeftButton);
        QTest::mouseClick(row, Qt::LeftButton);
        QCOMPARE(_started, 1);
        QCOMPARE(_energy->get_current(), 9);
        QVERIFY(EndgameSession::energy_spent_on_transition);
        // Row 2 of the second category is catalogue index 50 + 2.
        QCOMPARE(EndgameSession::current_puzzle.value("id", ""), std::string("t52"));
        key(_menu.get(), Qt::Key_Escape);  // leaving already: the back does nothing
        QCOMPARE(_left, 0);
        QVERIFY(EndgameSession::has_puzzle());
    }

    void without_energy_the_prompt_opens_and_back_closes_it_first() {
        open_menu(0);
        choose(1);
        QTest::mouseClick(_menu->row_button(0), Qt::LeftButton);
        QCOMPARE(_started, 0);
        QCOMPARE(_energy->get_current(), 0);
        QVERIFY(_menu->energy_prompt()->is_open());
        QCOMPARE(_menu->energy_prompt()->title_text(), QStringLiteral("精力已用完"));
        QCOMPARE(_menu->title_label()->text(), QStringLiteral("二"));
        QVERIFY(!EndgameSession::has_puzzle());

        // Back undoes one layer at a time: first the prompt, then the list, and only from the
        // picker would it leave the screen.
        key(_menu.get(), Qt::Key_Escape);
        QVERIFY(!_menu->energy_prompt()->is_open());
        QCOMPARE(_menu->title_label()->text(), QStringLiteral("二"));  // still on the list
        key(_menu.get(), Qt::Key_Escape);
        QCOMPARE(_menu->title_label()->text(), QStringLiteral("残局分类"));

        // Closed by its own button, the prompt no longer blocks taps.
        choose(1);
        QTest::mouseClick(_menu->row_button(0), Qt::LeftButton);
        QVERIFY(_menu->energy_prompt()->is_open());
        _menu->energy_prompt()->close_button()->click();
        // With energy back, the same tap that opened the prompt now starts the puzzle.
        _energy->restore_full();
        QTest::mouseClick(_menu->row_button(0), Qt::LeftButton);
        QCOMPARE(_started, 1);
    }

    // The page's energy prompt dresses itself from the packaged style sheet, as the game
    // screen's does (it used to take only its built-in copy, and said so at every start).
    void the_energy_prompt_reads_the_packaged_style_sheet() {
        // Declared before the screen, so the folder is removed only after the screen is gone.
        QTemporaryDir assets;
        QVERIFY(QDir().mkpath(assets.filePath(QStringLiteral("styles"))));
        QFile sheet(assets.filePath(QStringLiteral("styles/energy_prompt.json")));
        QVERIFY(sheet.open(QIODevice::WriteOnly));
        sheet.write(R"({"texts": {"close": "改日再来"}})");
        // Closing writes the buffered text to disk, which must happen before the screen is built
        // and reads the sheet.
        sheet.close();
        _energy = std::make_unique<EnergySystem>(_clock, _sched);
        _ads = std::make_unique<RewardedAds>(*_energy, _clock, _sched, _provider, AdSettings{});
        // Built directly, as open_menu() passes no asset folder. The caption is checked without
        // showing or opening the screen, so the sheet has to be applied during construction.
        EndgameMenuScreen menu(*_energy, *_ads, _sched, &catalogue, nullptr, assets.path());
        QCOMPARE(menu.energy_prompt()->close_button()->text(), QStringLiteral("改日再来"));
    }

    void favourites_mark_rows_and_leave_the_favourites_list() {
        open_menu();
        choose(1);
        QPushButton* fav = _menu->favorite_button(1);
        QCOMPARE(fav->text(), QStringLiteral("收藏"));
        QTest::mouseClick(fav, Qt::LeftButton);
        QCOMPARE(fav->text(), QStringLiteral("已收藏"));
        // The catalogue is built afresh here, so the mark is found by the puzzle's data and not by
        // the object the screen holds. Index 51 is row 1 of the second category.
        QVERIFY(EndgameProgress::is_favorite(catalogue()[51]));
        // The longer caption does not push its row's edge in: every row keeps one width
        // for the mark, at the desktop size and on a narrow phone.
        for (QSize size : {QSize(1280, 800), QSize(360, 780)}) {
            _menu->resize(size);
            settle();
            QCOMPARE(fav->width(), _menu->favorite_button(0)->width());
            QVERIFY(fav->width() >= fav->sizeHint().width());
        }

        QTest::mouseClick(_menu->filter_button(EndgameMenuModel::FAVORITES), Qt::LeftButton);
        settle();
        QCOMPARE(_menu->visible_rows(), 1);
        QCOMPARE(_menu->row_title(0), QStringLiteral("02  Pawn 51"));
        // Under the filter the puzzle has moved from row 1 to row 0, so its button is looked up
        // again.
        QTest::mouseClick(_menu->favorite_button(0), Qt::LeftButton);
        // Runs what is already due on the scheduler without moving time on; the row is expected to
        // be gone after that.
        _sched.advance(0);
        settle();
        QCOMPARE(_menu->visible_rows(), 0);
        QVERIFY(_menu->empty_label()->isVisible());
        QCOMPARE(_menu->count_label()->text(), QStringLiteral("0 / 60 局"));
    }

    void custom_library_button_follows_its_hook() {
        open_menu();
        int opened = 0;
        // The hook is attached after the screen has opened, and the button must become usable at
        // once.
        _menu->set_on_custom_library([&] { ++opened; });
        QVERIFY(_menu->custom_button()->isEnabled());
        QTest::mouseClick(_menu->custom_button(), Qt::LeftButton);
        // The first click disables the button, so the second finds nothing to press and the hook
        // runs once.
        QTest::mouseClick(_menu->custom_button(), Qt::LeftButton);
        QCOMPARE(opened, 1);
        QVERIFY(!_menu->custom_button()->isEnabled());
        // Opened again later, the screen starts afresh.
        _menu->open();
        QVERIFY(_menu->custom_button()->isEnabled());
    }

    void picker_panel_searches_and_hands_over_its_choice() {
        QWidget host;
        // The picker is created after its host and so destroyed before it, which keeps the host
        // from deleting a child that lives on the stack.
        host.resize(540, 960);
        host.show();
        EndgamePicker picker(&host, catalogue());
        std::vector<Json> started;
        int closed = 0;
        picker.set_on_start([&](const Json& p) { started.push_back(p); });
        picker.set_on_closed([&] { ++closed; });
        picker.open_picker();
        QVERIFY(picker.is_open());
        // Unlike the menu's list, the picker holds all 60 entries at once and numbers them across
        // the whole catalogue.
        QCOMPARE(picker.list()->count(), 60);
        QCOMPARE(picker.detail_title()->text(), QStringLiteral("01 · Rook 0"));

        type(picker.search_box(), QStringLiteral("nomatch"));
        // No scheduler is involved here: the list follows the text as it is typed. With no match
        // there is nothing selected to start, so the button is disabled.
        QCOMPARE(picker.list()->count(), 0);
        QCOMPARE(picker.detail_title()->text(), QStringLiteral("未找到残局"));
        QVERIFY(!picker.start_button()->isEnabled());
        picker.search_box()->clear();
        type(picker.search_box(), QStringLiteral("12"));
        QCOMPARE(picker.list()->count(), 2);  // number 12 ("Pawn 11") and "Pawn 12"
        QCOMPARE(picker.detail_title()->text(), QStringLiteral("12 · Pawn 11"));

        // An empty search brings back all 60 entries, so item 2 is again catalogue index 2, shown
        // as "03".
        picker.search_box()->clear();
        QListWidget* list = picker.list();
        // A list widget takes its mouse input on the viewport, and visualItemRect() gives
        // positions in the viewport's coordinates.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(2)).center());
        QCOMPARE(picker.detail_title()->text(), QStringLiteral("03 · Pawn 2"));
        picker.close_picker();
        QCOMPARE(closed, 1);
        picker.open_picker();  // the selection stays
        QCOMPARE(picker.detail_title()->text(), QStringLiteral("03 · Pawn 2"));
        // Starting closes the picker as well and passes on the selected puzzle, the one kept from
        // before it was closed and reopened.
        picker.start_button()->click();
        QVERIFY(!picker.is_open());
        QCOMPARE(started.size(), std::size_t(1));
        QCOMPARE(started[0].value("id", ""), std::string("t2"));
    }
};

// Supplies main() with a QApplication and runs the slots in the order they are declared. The moc
// include below is needed because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(EndgameScreensTest)
#include "endgame_screens_test.moc"
