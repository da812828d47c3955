// The endgame screens of the window: the endgame menu page in the stack (opened by the
// session for the menu's "残局闯关") and the compact puzzle picker over everything. They
// need the run's energy and rewarded videos; without them (some test set-ups) neither is
// built and the menu's endgame button stays greyed. The custom library and editor
// (custom_endgame_screens.h) open from the menu page and return to it.
#include <QStackedWidget>

#include "app/app_services.h"
#include "app/custom_endgame_screens.h"
#include "app/main_window.h"
#include "endgames/endgame_data.h"
#include "platform/qt/qt_scheduler.h"
#include "session/main_screen.h"
#include "ui/screens/endgame_menu_screen.h"
#include "ui/screens/endgame_picker.h"
#include "ui/screens/qt_game_view.h"

namespace xq {

void MainWindow::_build_endgame_screens() {
    if (!_services.energy || !_services.rewarded_ads) return;
    _endgames = new ui::EndgameMenuScreen(*_services.energy, *_services.rewarded_ads,
                                          *_services.scheduler, {}, nullptr, _services.assets_dir);
    _pages->addWidget(_endgames);
    // Both ways out give the game screen back to the session, which starts the puzzle
    // left in EndgameSession or shows its menu.
    _endgames->set_on_start([this] { hand_back_to_session(); });
    _endgames->set_on_leave([this] { hand_back_to_session(); });
    // "自定义残局" opens the custom library, which comes back here or starts its puzzle.
    _custom_library_hook = [this] { open_custom_library(*this); };
    _endgames->set_on_custom_library(_custom_library_hook);
    custom_endgame_exits().to_endgame_menu = [](MainWindow& w) { w.open_endgames(); };
    custom_endgame_exits().to_game = [](MainWindow& w) { w.hand_back_to_session(); };
}

ui::EndgamePicker* MainWindow::endgame_picker() {
    if (!_picker) {
        _picker = new ui::EndgamePicker(this, EndgameData::all());
        _picker->hide();
    }
    return _picker;
}

void MainWindow::set_custom_library_hook(std::function<void()> open_library) {
    _custom_library_hook = std::move(open_library);
    if (_endgames) _endgames->set_on_custom_library(_custom_library_hook);
}

void MainWindow::open_endgames() {
    if (!_endgames) return;
    _pages->setCurrentWidget(_endgames);
    _endgames->open();
    _endgames->setFocus(Qt::OtherFocusReason);
}

void MainWindow::hand_back_to_session() {
    _session->return_from_endgames();
    _view->refresh_page();
}

bool MainWindow::endgames_shown() const {
    return _endgames && _pages->currentWidget() == _endgames;
}

}  // namespace xq
