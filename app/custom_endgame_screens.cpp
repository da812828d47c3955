#include "app/custom_endgame_screens.h"

#include <QPointer>
#include <QStackedWidget>

#include "app/app_services.h"
#include "app/main_window.h"
#include "platform/qt/qt_scheduler.h"
#include "session/main_screen.h"
#include "ui/screens/editor_screen.h"
#include "ui/screens/library_screen.h"
#include "ui/screens/qt_game_view.h"

namespace xq {

namespace {

constexpr const char* PAGE_PROPERTY = "xq_custom_endgame_page";

// The page that showed before the first custom page opened; it shows again when the
// custom pages are left, before the session (or the endgame menu) decides what follows.
QPointer<QWidget>& page_before() {
    static QPointer<QWidget> page;
    return page;
}

// Removes the editor or library page that is showing, if any: a page is left once.
void drop_custom_pages(QStackedWidget* pages) {
    if (page_before() && pages->indexOf(page_before()) >= 0) pages->setCurrentWidget(page_before());
    for (int i = pages->count() - 1; i >= 0; --i) {
        QWidget* page = pages->widget(i);
        if (!page->property(PAGE_PROPERTY).toBool()) continue;
        pages->removeWidget(page);
        page->hide();
        page->deleteLater();
    }
}

void show_page(MainWindow& window, QWidget* page) {
    QStackedWidget* pages = window.pages();
    if (QWidget* current = pages->currentWidget();
        current && !current->property(PAGE_PROPERTY).toBool())
        page_before() = current;
    page->setProperty(PAGE_PROPERTY, true);
    drop_custom_pages(pages);
    pages->addWidget(page);
    pages->setCurrentWidget(page);
    page->setFocus();
}

}  // namespace

CustomEndgameExits& custom_endgame_exits() {
    static CustomEndgameExits exits;
    return exits;
}

void attach_custom_endgames(MainWindow& window) {
    window.set_custom_library_hook([&window] { open_custom_library(window); });
    custom_endgame_exits().to_endgame_menu = [](MainWindow& w) { w.open_endgames(); };
}

ui::CustomEndgameLibrary* open_custom_library(MainWindow& window) {
    AppServices& s = window.services();
    auto* library =
        new ui::CustomEndgameLibrary(*s.scheduler, s.energy, s.rewarded_ads, s.assets_dir);
    QObject::connect(library, &ui::CustomEndgameLibrary::editor_requested, &window,
                     [&window] { open_custom_editor(window); });
    QObject::connect(library, &ui::CustomEndgameLibrary::menu_requested, &window, [&window] {
        drop_custom_pages(window.pages());
        const CustomEndgameExits& exits = custom_endgame_exits();
        if (exits.to_endgame_menu) {
            exits.to_endgame_menu(window);
        } else {
            // No endgame menu to go back to: the session shows its own menu.
            window.session().return_from_endgames();
            window.view()->refresh_page();
        }
    });
    QObject::connect(library, &ui::CustomEndgameLibrary::challenge_started, &window, [&window] {
        drop_custom_pages(window.pages());
        const CustomEndgameExits& exits = custom_endgame_exits();
        if (exits.to_game) {
            exits.to_game(window);
        } else {
            // The session takes the puzzle the library handed over and plays it.
            window.session().return_from_endgames();
            window.view()->refresh_page();
        }
    });
    // A position or game pasted on the library is a new game, as on every other page.
    QObject::connect(library, &ui::CustomEndgameLibrary::game_paste_requested, &window, [&window] {
        drop_custom_pages(window.pages());
        window.hand_back_to_session();
        window.session().paste();
        window.view()->refresh_page();
    });
    show_page(window, library);
    return library;
}

ui::CustomEndgameEditor* open_custom_editor(MainWindow& window) {
    auto* editor = new ui::CustomEndgameEditor(window.services().assets_dir);
    QObject::connect(editor, &ui::CustomEndgameEditor::leave_requested, &window,
                     [&window] { open_custom_library(window); });
    show_page(window, editor);
    return editor;
}

}  // namespace xq
