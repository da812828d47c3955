// The real window under Xvfb, a custom endgame from the editor to a challenge:
//   compose a position with the mouse (a piece button and taps, a drag with the move
//   tool), save it under a typed name, share it and read the code back from the X
//   clipboard, delete the record in management mode, paste the code into the import
//   dialog and import it, and challenge it: one energy point goes and the puzzle starts
//   with the composed position.
// Where a control lands is measured on the same screen classes built off screen at the
// window's size and taken through the same steps, so every press follows the real
// layout; each step is checked in the save file before the next one.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QThread>
#include <QVBoxLayout>
#include <QtTest>
#include <memory>
#include <nlohmann/json.hpp>

#include "e2e_support.h"
#include "endgames/custom_endgames.h"
#include "endgames/endgame_data.h"
#include "endgames/endgame_session.h"
#include "energy/energy_system.h"
#include "energy/rewarded_ads.h"
#include "persistence/storage.h"
#include "platform/desktop_ad_plugin.h"
#include "platform/virtual_scheduler.h"
#include "platform/wall_clock.h"
#include "ui/kit/fonts.h"
#include "ui/kit/ink_ui.h"
#include "ui/screens/custom_dialog.h"
#include "ui/screens/editor_board.h"
#include "ui/screens/editor_screen.h"
#include "ui/screens/endgame_menu_screen.h"
#include "ui/screens/library_screen.h"
#include "window_points.h"

using namespace xq;
using namespace xq::ui;
using Json = nlohmann::json;

namespace {

constexpr int W = 540, H = 960;
const QString ASSETS = e2e::assets_dir();
// The composed position: the Red king stepped aside, a Red chariot in the corner and the
// soldier one step forward (dragged).
const std::string COMPOSED = "4k4/9/9/9/9/4P4/9/9/9/R2K5 w - - 0 1";

using e2e::read_save;

Json records(const QString& dir) {
    const Json save = read_save(dir);
    const auto it = save.find(CustomEndgames::KEY);
    return it != save.end() && it->is_array() ? *it : Json::array();
}

// Waits until `ok(save file)` holds.
template <class Ok>
bool wait_for(const QString& dir, Ok ok, int ms = 6000) {
    return e2e::wait_until([&] { return ok(read_save(dir)); }, ms);
}

// The screens built off screen in the same nesting as the game window (a themed root, a
// zero-margin stack), with a store of their own that the steps keep in step with the
// game's.
class Mirror {
  public:
    Mirror() : _energy(_clock, _sched) {
        Fonts::set_assets_dir(ASSETS);
        Storage::set_data_dir(_dir.path().toStdString());
        _root.setAttribute(Qt::WA_DontShowOnScreen);
        _root.resize(W, H);
        InkUI::apply_theme(&_root, QSizeF(W, H));
        auto* layout = new QVBoxLayout(&_root);
        layout->setContentsMargins(0, 0, 0, 0);
        _pages = new QStackedWidget(&_root);
        layout->addWidget(_pages);
        _root.show();
    }
    CustomEndgameLibrary* library() {
        auto* lib = new CustomEndgameLibrary(_sched, &_energy, nullptr, ASSETS);
        show(lib);
        return lib;
    }
    CustomEndgameEditor* editor() {
        auto* e = new CustomEndgameEditor(ASSETS);
        show(e);
        return e;
    }
    QPoint at(const QWidget* w) {
        QApplication::processEvents();
        return w->mapTo(&_root, w->rect().center());
    }

  private:
    void show(QWidget* page) {
        if (_page) {
            _pages->removeWidget(_page);
            _page->deleteLater();
        }
        _page = page;
        _pages->addWidget(page);
        _pages->setCurrentWidget(page);
        QApplication::processEvents();
    }
    QTemporaryDir _dir;
    FakeWallClock _clock;
    VirtualScheduler _sched;
    EnergySystem _energy;
    QWidget _root;
    QStackedWidget* _pages = nullptr;
    QWidget* _page = nullptr;
};

}  // namespace

class E2eCustomEndgamesTest : public QObject {
    Q_OBJECT
    QTemporaryDir _data;
    e2e::XdoDriver _xdo;
    std::unique_ptr<Mirror> _mirror;

    void press(QPoint at, int settle_ms = 350) {
        QVERIFY(_xdo.click(at));
        QThread::msleep(settle_ms);
    }

  private slots:
    void initTestCase() {
        QVERIFY(_data.isValid());
        QVERIFY(e2e::write_save(_data.path()));
        _mirror = std::make_unique<Mirror>();
        const QString launched = e2e::launch(
            _xdo,
            {_data.path(), QSize(W, H), {QStringLiteral("--engine"), QStringLiteral("builtin")}});
        QVERIFY2(launched.isEmpty(), qPrintable(launched));
    }

    void compose_save_share_delete_import_and_challenge() {
        const QString dir = _data.path();
        open_library();
        CustomEndgameLibrary* lib = _mirror->library();
        QCOMPARE(lib->card_count(), 0);

        // The editor: the king button and a tap, the chariot and a tap, a drag.
        press(_mirror->at(lib->button(QStringLiteral("library_new"))), 600);
        CustomEndgameEditor* e = _mirror->editor();
        // A board point in the window, after the mirror has laid out its last change.
        auto board_point = [&](Point p) {
            QApplication::processEvents();
            return e->board()->mapTo(e->window(), e->board()->pixel_of(p).toPoint());
        };
        press(_mirror->at(e->piece_button(BoardState::KING)));
        e->choose_piece(BoardState::KING);
        press(board_point({3, 9}));
        e->board()->model().tap_grid({3, 9});
        press(_mirror->at(e->tool_button(QStringLiteral("棋子"))));
        e->set_palette_visible(true);
        press(_mirror->at(e->piece_button(BoardState::CHARIOT)));
        e->choose_piece(BoardState::CHARIOT);
        press(board_point({0, 9}));
        e->board()->model().tap_grid({0, 9});
        press(_mirror->at(e->tool_button(QStringLiteral("移动"))));
        e->choose_tool(CustomBoardModel::MOVE_TOOL);
        QVERIFY(_xdo.drag(board_point({4, 6}), board_point({4, 5})));
        QThread::msleep(300);
        e->board()->model().move_piece({4, 6}, {4, 5});
        QCOMPARE(e->board()->model().fen(), COMPOSED);

        // Save under a typed name.
        press(_mirror->at(e->save_button()), 500);
        e->save_pressed();
        QVERIFY(e->dialog()->is_open());
        QVERIFY(_xdo.type(QStringLiteral("mouse made")));
        press(_mirror->at(e->dialog()->action_button(QStringLiteral("保存"))), 800);
        QVERIFY2(wait_for(dir,
                          [](const Json& s) {
                              const auto it = s.find(CustomEndgames::KEY);
                              return it != s.end() && it->size() == 1;
                          }),
                 "the composed position was not saved");
        Json saved = records(dir)[0];
        QCOMPARE(saved["fen"], Json(COMPOSED));
        QCOMPARE(saved["title"], Json("mouse made"));
        CustomEndgames::save_position("mouse made", COMPOSED);  // the mirror's copy
        lib = _mirror->library();
        QCOMPARE(lib->card_count(), 1);

        // Share: the code on the X clipboard decodes to the composed position.
        press(_mirror->at(lib->card_button(0, QStringLiteral("分享"))), 600);
        lib->share({lib->card_id(0)});
        press(_mirror->at(lib->dialog()->action_button(QStringLiteral("复制分享码"))), 500);
        const QString code = e2e::x_clipboard().trimmed();
        const Json decoded = CustomEndgames::decode(code.toStdString());
        QVERIFY2(!decoded.contains("error"), qPrintable(QStringLiteral("clipboard: ") + code));
        QCOMPARE(decoded["fen"], Json(COMPOSED));
        QCOMPARE(decoded["title"], Json("mouse made"));
        press(_mirror->at(lib->dialog()->action_button(QStringLiteral("关闭"))));
        lib->dialog()->close_dialog();

        // Delete it in management mode.
        press(_mirror->at(lib->button(QStringLiteral("library_manage"))), 500);
        lib->toggle_management();
        press(_mirror->at(lib->card_box(0)));
        lib->card_box(0)->setChecked(true);
        press(_mirror->at(lib->button(QStringLiteral("library_delete_selected"))), 500);
        lib->ask_delete({lib->card_id(0)});
        press(_mirror->at(lib->dialog()->action_button(QStringLiteral("删除"))), 500);
        QVERIFY2(wait_for(dir,
                          [](const Json& s) {
                              const auto it = s.find(CustomEndgames::KEY);
                              return it != s.end() && it->empty();
                          }),
                 "the record was not deleted");
        lib->dialog()->action_button(QStringLiteral("删除"))->click();
        press(_mirror->at(lib->button(QStringLiteral("library_manage"))), 500);
        lib->toggle_management();

        // Import the code from the clipboard.
        press(_mirror->at(lib->button(QStringLiteral("library_import"))), 500);
        lib->open_import();
        press(_mirror->at(lib->dialog()->action_button(QStringLiteral("粘贴"))));
        press(_mirror->at(lib->dialog()->action_button(QStringLiteral("导入"))), 600);
        QVERIFY2(wait_for(dir,
                          [](const Json& s) {
                              const auto it = s.find(CustomEndgames::KEY);
                              return it != s.end() && it->size() == 1;
                          }),
                 "the pasted code was not imported");
        saved = records(dir)[0];
        QCOMPARE(saved["fen"], Json(COMPOSED));
        lib->dialog_text()->setPlainText(code);
        lib->dialog()->action_button(QStringLiteral("导入"))->click();
        QCOMPARE(lib->dialog()->title(), QStringLiteral("导入完成"));
        press(_mirror->at(lib->dialog()->action_button(QStringLiteral("知道了"))));
        lib->dialog()->close_dialog();

        // Challenge: one energy point, and the puzzle is the composed position.
        const int energy = read_save(dir).value(EnergySystem::KEY_ENERGY, 10);
        press(_mirror->at(lib->card_button(0, QStringLiteral("挑战"))), 1200);
        QVERIFY2(wait_for(dir,
                          [&](const Json& s) {
                              return s.value(EnergySystem::KEY_ENERGY, 10) == energy - 1;
                          }),
                 "the challenge spent no energy");
        check_puzzle_started(dir);
    }

  private:
    void open_library();
    void check_puzzle_started(const QString& dir);
};

QTEST_MAIN(E2eCustomEndgamesTest)
#include "e2e_custom_endgames_test.moc"

// Main menu -> endgame menu -> "自定义残局".
void E2eCustomEndgamesTest::open_library() {
    const e2e::WindowPoints menu(QSize(W, H), ASSETS);
    press(menu.menu(QStringLiteral("endgame_btn"), false), 700);
    QPoint custom;
    {
        EndgameData::set_assets_dir(ASSETS.toStdString());  // the categories above the button
        FakeWallClock clock;
        VirtualScheduler sched;
        EnergySystem energy(clock, sched);
        DesktopAdPluginProvider plugins;
        RewardedAds ads(energy, clock, sched, plugins, AdSettings{});
        QWidget root;
        root.setAttribute(Qt::WA_DontShowOnScreen);
        root.resize(W, H);
        InkUI::apply_theme(&root, QSizeF(W, H));
        auto* layout = new QVBoxLayout(&root);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* pages = new QStackedWidget(&root);
        layout->addWidget(pages);
        auto* endgames = new EndgameMenuScreen(energy, ads, sched);
        pages->addWidget(endgames);
        root.show();
        endgames->open();
        for (int i = 0; i < 4; ++i) QApplication::processEvents();
        custom =
            endgames->custom_button()->mapTo(&root, endgames->custom_button()->rect().center());
    }
    press(custom, 700);
}

void E2eCustomEndgamesTest::check_puzzle_started(const QString& dir) {
    QVERIFY2(wait_for(dir,
                      [](const Json& s) {
                          const auto it = s.find("active_game_v1");
                          return it != s.end() && it->is_object() &&
                                 it->value("initial_fen", "") == COMPOSED;
                      }),
             "the puzzle did not start with the composed position");
}
