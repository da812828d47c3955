#pragma once
// Where the game's controls land in a window of a given size, for drivers of the real
// window. Screens with fixed layout rules are computed from the same functions the game
// uses; the local two-player page is laid out by Qt, so it is built here once, off screen,
// in the same kind of themed full-window stack, and measured.
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <memory>
#include <string>

#include "rules/move.h"

class QWidget;

namespace xq::ui {
class LocalGamePage;
}

namespace xq::e2e {

class WindowPoints {
  public:
    // `assets_dir` is the build's asset folder (the page's fonts come from there).
    WindowPoints(QSize window, const QString& assets_dir);
    ~WindowPoints();

    QSize window() const { return _window; }

    // Main menu: "btn_hot", "exit_btn", "continue_btn", ... (the layout shifts while the
    // continue button shows).
    QPoint menu(const QString& name, bool continue_shown) const;

    // Local two-player page: a handicap box (side 1 or -1), the first-mover buttons
    // (side 1 "红方", -1 "黑方") and the start button. A box is pressed on its indicator,
    // which is where a check box takes presses whatever its width.
    QPoint local_box(int side, const std::string& id) const;
    QPoint local_first(int side) const;
    QPoint local_start() const;
    // Whether the whole local page fits the window without scrolling.
    bool local_page_fits() const;
    // The two-player choice page: "choice_local" or "choice_lan".
    QPoint duel_choice(const QString& name) const;

    // Game screen: a board point (unflipped), the header's menu button, and the board's
    // pixel rectangle of one point (a square one cell wide, for picture checks).
    QPoint board(Point p, bool review_shown = false) const;
    QRect board_cell(Point p, bool review_shown = false) const;
    QPoint header_menu() const;
    // Result overlay: "review", "again", "menu", "close"; and the card's rectangle.
    QPoint overlay(const QString& control) const;
    QRect overlay_card() const;
    QRect overlay_title() const;
    // Review panel: "first", "prev", "next", "last", "exit".
    QPoint review(const QString& control) const;
    // The review's winning-chance curve above its panel.
    QRect review_curve() const;

  private:
    QPoint _centre_of(const QWidget* w) const;
    QSize _window;
    std::unique_ptr<QWidget> _root;
    ui::LocalGamePage* _page = nullptr;
    struct Duel;
    std::shared_ptr<Duel> _duel;  // the choice page, built off screen
};

}  // namespace xq::e2e
