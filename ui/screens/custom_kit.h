#pragma once
// CustomEndgameUI: the small kit the custom-endgame editor and library are built from.
// Every control it makes remembers the size it was declared with (font, minimum height
// and width at a 480-unit-wide view); `fit` multiplies those by the screens' own unit
// (view width / 480, clamped to 1.0..1.4) whenever the page is laid out, so the same page
// reads well on a 360-pixel phone and on a desktop window without growing without end.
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
    // Declared text sizes (before scaling): buttons, body lines, small notes, titles.
    static constexpr int BUTTON_SIZE = 20;
    static constexpr int BODY_SIZE = 18;
    static constexpr int NOTE_SIZE = 16;
    static constexpr int TITLE_SIZE = 26;
    static constexpr int MIN_TOUCH = 48;

    // view width / 480, clamped to 1.0..1.4.
    static double unit(const QWidget* root);
    static double unit_for_width(double width);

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

    // Applies `unit` to every kit control below `root` (fonts, minimum sizes).
    static void fit(QWidget* root);

    // The page ground: the packaged landscape scaled to cover and cropped, under a
    // paper wash of 55 %; plain rice paper when the picture is missing.
    static void background(QPainter& painter, const QRect& rect, const QImage& landscape);
};

}  // namespace xq::ui
