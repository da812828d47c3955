#pragma once
// The custom-endgame editor and library as pages of the main window. The endgame menu
// opens them (its "自定义残局" button opens the library); the library opens the editor,
// the editor returns to the library, and the library leaves to the endgame menu (back)
// or to the game screen (a challenge, with the puzzle waiting in EndgameSession).
//
// Each page is built fresh when it opens and deleted when it is left, so nothing of a
// previous visit survives but what the store holds.
#include <functional>

namespace xq {

class MainWindow;

namespace ui {
class CustomEndgameEditor;
class CustomEndgameLibrary;
}  // namespace ui

// Where the library goes when it is left. The endgame menu's screen installs its own
// `to_endgame_menu`; until one is installed the session's menu shows. A challenge leaves
// its puzzle in EndgameSession; `to_game`, when set, takes over from there, else the
// session starts it (MainScreen::return_from_endgames).
struct CustomEndgameExits {
    std::function<void(MainWindow&)> to_endgame_menu;
    std::function<void(MainWindow&)> to_game;
};
CustomEndgameExits& custom_endgame_exits();

// Attaches the library to the endgame menu's "自定义残局" and the way back to that menu;
// called once the window has built its endgame screens.
void attach_custom_endgames(MainWindow& window);

// Opens the library (replacing an open editor or library page).
ui::CustomEndgameLibrary* open_custom_library(MainWindow& window);
// Opens the editor on EndgameSession::custom_edit_id ("" for a new position).
ui::CustomEndgameEditor* open_custom_editor(MainWindow& window);

}  // namespace xq
