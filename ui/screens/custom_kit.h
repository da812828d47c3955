#pragma once
// CustomEndgameUI: the small kit the custom-endgame editor and library are built from.
// Every control it makes remembers the size it was declared with (font and minimum
// sizes in the units of the game's text roles, on a 400 x 720 phone view) and is tagged
// with the role its font size stands for; `fit` turns them into pixels whenever the page
// is laid out (TextRoles::view_scale of the page), so the same page reads at the game's
// sizes on a 360-pixel phone and on a desktop window. Touch targets never shrink below
// their declared size.
#include <QString>
#include <functional>

class QColor;
class QHBoxLayout;
class QImage;
class QLabel;
class QLineEdit;
class QPainter;
class QPushButton;
class QRect;
class QWidget;

namespace xq::ui {

class CustomEndgameUI {
  public:
    // Declared text sizes in units: the button, body, note and section roles.
    static constexpr int BUTTON_SIZE = 22;
    static constexpr int BODY_SIZE = 19;
    static constexpr int NOTE_SIZE = 15;
    static constexpr int TITLE_SIZE = 28;
    static constexpr int MIN_TOUCH = 48;

    // Pixels per unit of the page (TextRoles::view_scale of its size).
    static double unit(const QWidget* root);

    // An ink text in the brush font that lets presses through.
    static QLabel* label(const QString& text, int font_size = BODY_SIZE, bool wrap = false,
                         QWidget* parent = nullptr);
    // An ink button (cinnabar fill when primary), at least 48 x 48 before scaling.
    static QPushButton* button(const QString& text, std::function<void()> callback,
                               bool primary = false, int font_size = BUTTON_SIZE,
                               QWidget* parent = nullptr);
    // Switches a kit button between the plain and the accent look.
    static void set_primary(QPushButton* button, bool primary);
    // Draws a kit button's caption in `colour` (red pieces on the palette).
    static void set_text_colour(QPushButton* button, const QColor& colour);
    // Changes a kit control's declared font size.
    static void set_font_size(QWidget* control, int font_size);
    // "返回", the centred title and a spacer as wide as the back button.
    static QHBoxLayout* header(const QString& title, QPushButton** back,
                               std::function<void()> on_back, int font_size, QWidget* parent);
    // One-line text box: font 20, 50 high before scaling, muted placeholder.
    static QLineEdit* input(const QString& placeholder, QWidget* parent = nullptr);

    // Applies the page's unit to every kit control below `root` (fonts, minimum sizes).
    // A part of a page (a list's body, one of its cards) passes the page's `unit`: its
    // own size would give a smaller one. Without it the unit is that of `root`'s size.
    static void fit(QWidget* root, double unit = 0.0);

    // The page ground: the packaged landscape scaled to cover and cropped, under a
    // paper wash of 55 %; plain rice paper when the picture is missing.
    static void background(QPainter& painter, const QRect& rect, const QImage& landscape);
};

}  // namespace xq::ui
