/*
 * Turns names of controls and board points into pixels relative to the window's top left corner,
 * the form XdoDriver's pointer calls take. Two pages are real widget trees kept at the window's
 * size and measured: the local page is built in the constructor, the choice page on the first call
 * to duel_choice. The game screen and the menu come from layout functions, while the result
 * overlay and the review panel are short-lived widgets made inside each call just to read their
 * geometry. Widgets need a QApplication, so one must exist before a WindowPoints is built.
 */
#include "window_points.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "duel/duel_panel_model.h"
#include "platform/net/loopback_network.h"
#include "platform/virtual_scheduler.h"
#include "platform/wall_clock.h"
#include "ui/board/board_geometry.h"
#include "ui/kit/classic_ui.h"
#include "ui/kit/fonts.h"
#include "ui/kit/ink_ui.h"
#include "ui/panels/result_overlay.h"
#include "ui/screens/duel_panel.h"
#include "ui/screens/game_layout.h"
#include "ui/screens/game_review_panel.h"
#include "ui/screens/local_game_page.h"
#include "ui/screens/menu_fx.h"

namespace xq::e2e {

using namespace xq::ui;

WindowPoints::WindowPoints(QSize window, const QString& assets_dir) : _window(window) {
    Fonts::set_assets_dir(assets_dir);
    // The same nesting as the game window: a themed root, a zero-margin stack, the page.
    _root = std::make_unique<QWidget>();
    _root->setAttribute(Qt::WA_DontShowOnScreen);
    _root->resize(window);
    InkUI::apply_theme(_root.get(), QSizeF(window));
    auto* layout = new QVBoxLayout(_root.get());
    layout->setContentsMargins(0, 0, 0, 0);
    auto* pages = new QStackedWidget(_root.get());
    layout->addWidget(pages);
    // The stack takes ownership when the page is added, so _page is a plain pointer that lives as
    // long as _root.
    _page = new LocalGamePage;
    pages->addWidget(_page);
    // Qt settles the layout only once the tree is shown and its events have run; positions read
    // before that would not be the final ones. WA_DontShowOnScreen keeps the window itself from
    // appearing.
    _root->show();
    QApplication::processEvents();
}

// Defined here because the header only declares QWidget, and the unique_ptr needs the full type to
// delete it.
WindowPoints::~WindowPoints() = default;

QPoint WindowPoints::_centre_of(const QWidget* w) const {
    return w->mapTo(_root.get(), w->rect().center());
}

QPoint WindowPoints::menu(const QString& name, bool continue_shown) const {
    return MenuFx::control_rect(name, QSizeF(_window), continue_shown).center().toPoint();
}

QPoint WindowPoints::local_box(int side, const std::string& id) const {
    const QCheckBox* b = _page->box(side, id);
    // With 11 px for half the indicator, the 15 leaves 4 px of padding; a box 30 px high is
    // pressed at (15, 15) from its own corner.
    if (!b) return {};
    // The indicator: left padding plus half its 22 px width.
    return b->mapTo(_root.get(), QPoint(15, b->height() / 2));
}

QPoint WindowPoints::local_first(int side) const {
    return _centre_of(side == -1 ? _page->black_first_button() : _page->red_first_button());
}

QPoint WindowPoints::local_start() const {
    return _centre_of(_page->start_button());
}

bool WindowPoints::local_page_fits() const {
    // A scroll bar whose range ends at 0 has nothing to scroll, so the page's content is no taller
    // than the visible area.
    return _page->scroll_area()->verticalScrollBar()->maximum() == 0;
}

// The choice page over a room that never leaves memory.
struct WindowPoints::Duel {
    // Order matters: each object is built from ones declared above it. Destruction runs the other
    // way, so root, and the panel inside it, goes before the model the panel was given.
    VirtualScheduler scheduler{16};
    FakeWallClock wall;
    net::LoopbackNetwork network{std::make_shared<net::LoopbackHub>(), "192.168.1.2"};
    LanSession session{scheduler, wall, network};
    DuelPanelModel model{session};
    std::unique_ptr<QWidget> root;
    DuelPanel* panel = nullptr;
};

QPoint WindowPoints::duel_choice(const QString& name) const {
    if (!_duel) {
        auto d = std::make_shared<Duel>();
        d->root = std::make_unique<QWidget>();
        d->root->setAttribute(Qt::WA_DontShowOnScreen);
        d->root->resize(_window);
        InkUI::apply_theme(d->root.get(), QSizeF(_window));
        auto* layout = new QVBoxLayout(d->root.get());
        layout->setContentsMargins(0, 0, 0, 0);
        auto* pages = new QStackedWidget(d->root.get());
        layout->addWidget(pages);
        d->panel = new DuelPanel(d->model);
        pages->addWidget(d->panel);
        d->model.open();
        d->panel->render();
        d->root->show();
        QApplication::processEvents();
        // Stored only once the page is complete, then reused by later calls; the cast lets this
        // const method fill its cache.
        const_cast<WindowPoints*>(this)->_duel = d;
    }
    const QWidget* b = _duel->panel->findChild<QPushButton*>(name);
    // Buttons are found by object name; an unknown name gives the point (0, 0) rather than an
    // error.
    return b ? b->mapTo(_duel->root.get(), b->rect().center()) : QPoint();
}

namespace {

ui::GameLayout game_layout(QSize window, bool review_shown) {
    ui::GameLayoutInput in;
    in.review_visible = review_shown;
    // The bar and the review exclude each other, so one flag sets both; a caller that passes the
    // wrong one gets positions for the other layout.
    in.bar_visible = !review_shown;
    return ui::compute_game_layout(QSizeF(window), in);
}

}  // namespace

QPoint WindowPoints::board(Point p, bool review_shown) const {
    const QRect r = game_layout(_window, review_shown).board.toRect();
    ui::BoardGeometry g;
    // The grid is fitted in the board's own coordinates, starting at 0, 0, and the board's corner
    // is added afterwards: a corner at (10, 120) and a grid pixel at (30, 40) give (40, 160).
    g.fit(QRectF(0, 0, r.width(), r.height()));
    return (QPointF(r.topLeft()) + g.grid_to_pixel(p)).toPoint();
}

QRect WindowPoints::board_cell(Point p, bool review_shown) const {
    const QRect r = game_layout(_window, review_shown).board.toRect();
    ui::BoardGeometry g;
    g.fit(QRectF(0, 0, r.width(), r.height()));
    // The square covers 80 % of a cell, cut to whole pixels, which leaves a margin towards the
    // neighbouring points: a cell of 52 px gives 41.
    const int side = int(ui::BoardGeometry::CELL * g.scale() * 0.8);
    QRect cell(0, 0, side, side);
    cell.moveCenter(board(p, review_shown));
    return cell;
}

QRect WindowPoints::review_curve() const {
    return game_layout(_window, true).curve.toRect();
}

QPoint WindowPoints::header_menu() const {
    return game_layout(_window, false).buttons[2].center().toPoint();
}

QRect WindowPoints::overlay_card() const {
    const QSizeF design(ui::ResultOverlay::DESIGN_WIDTH, ui::ResultOverlay::DESIGN_HEIGHT);
    const double f = ClassicUI::panel_factor(QSizeF(_window), Insets(), design);
    QRectF card(QPointF(), design * f);
    // The scaled card is centred in the window. If a design of 400 x 500 had factor 1.2 in a 540 x
    // 960 window, the card would be 480 x 600 with its corner at (30, 180).
    card.moveCenter(QPointF(_window.width() / 2.0, _window.height() / 2.0));
    return card.toRect();
}

QPoint WindowPoints::overlay(const QString& control) const {
    // This overlay is never shown or resized, so its buttons are read in design units and then
    // scaled onto the card. A name that matches none of the four falls through to the close
    // button.
    ui::ResultOverlay o;
    const QPushButton* b = control == QLatin1String("review")  ? o.review_button()
                           : control == QLatin1String("again") ? o.again_button()
                           : control == QLatin1String("menu")  ? o.menu_button()
                           : control == QLatin1String("undo")  ? o.undo_button()
                                                               : o.close_button();
    const QRect card = overlay_card();
    const double f = card.width() / ui::ResultOverlay::DESIGN_WIDTH;
    return (QPointF(card.topLeft()) + QPointF(b->geometry().center()) * f).toPoint();
}

QRect WindowPoints::overlay_title() const {
    ui::ResultOverlay o;
    const QRect card = overlay_card();
    const double f = card.width() / ui::ResultOverlay::DESIGN_WIDTH;
    const QRectF t = o.title_label()->geometry();
    return QRectF(QPointF(card.topLeft()) + t.topLeft() * f, t.size() * f).toRect();
}

QPoint WindowPoints::review(const QString& control) const {
    const ui::GameLayout L = game_layout(_window, true);
    const QRect r = L.review.toRect();
    ui::GameReviewPanel panel;
    // Unlike the overlay, the panel is given its real size and unit before its buttons are read,
    // so their centres need only the panel's corner added and no scaling.
    panel.resize(r.size());
    panel.relayout(L.unit);
    const QPushButton* b = control == QLatin1String("first")  ? panel.first_button()
                           : control == QLatin1String("prev") ? panel.prev_button()
                           : control == QLatin1String("next") ? panel.next_button()
                           : control == QLatin1String("last") ? panel.last_button()
                                                              : panel.exit_button();
    return r.topLeft() + b->geometry().center();
}

}  // namespace xq::e2e
