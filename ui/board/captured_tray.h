#pragma once
// The captured-piece trays above and below the board: a bamboo slip (`CapturedBambooTray`)
// holding a caption ("红方所吃" / "黑方所吃") and one small round token per captured piece
// (`CapturedPieceToken`) in capture order, slightly overlapping; "尚未吃子" while empty.
// The tray is designed at 648 x 88 units (a token at 36 x 68) and drawn scaled to its
// widget. It does not react to presses.
//
// On a small board the characters grow to the note size and their tokens with them; the
// tokens' discs are drawn first and every character over them, so a character is never
// covered by its neighbour's disc, and tokens may overlap up to their characters' width.
// A long row makes room by setting the caption in two lines and running over the second
// cord.
#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>
#include <vector>

#include "ui/kit/painted_text.h"

class QPainter;

namespace xq::ui {

class CapturedPieceToken {
  public:
    static constexpr double WIDTH = 36.0;
    static constexpr double HEIGHT = 68.0;

    void setup(int code);
    int code() const { return _code; }
    // The token's character ("帅", "车", "卒", …; "子" for an unknown code; empty for 0).
    QString text() const { return _text; }
    static constexpr double GLYPH_SIZE = 21.0;  // design units, and at most...
    static constexpr double GLYPH_MOST = 36.0;  // ...what a disc within the slip holds
    // The disc's diameter for a character `glyph` units tall (34 for the design size).
    static double diameter(double glyph);
    // Draws the token's disc in design units centred on `centre`, sized for `glyph`...
    void paint_disc(QPainter& painter, QPointF centre, double glyph = GLYPH_SIZE) const;
    // ...and its character over it.
    void paint_glyph(QPainter& painter, QPointF centre, double glyph = GLYPH_SIZE) const;

  private:
    int _code = 0;
    QString _text;
};

class CapturedBambooTray : public QWidget, public PaintedTextSource {
    Q_OBJECT
  public:
    static constexpr double DESIGN_WIDTH = 648.0;
    static constexpr double DESIGN_HEIGHT = 88.0;
    static constexpr double TOKEN_STEP = 30.0;   // tokens overlap by 6 units
    static constexpr int CAPTION_SIZE = 28;      // design units, "红方所吃"
    static constexpr int PLACEHOLDER_SIZE = 23;  // "尚未吃子"

    explicit CapturedBambooTray(QWidget* parent = nullptr);

    // Caption and its colour, the captured codes, and the text shown while empty.
    void refresh(const QString& caption, const QColor& caption_colour,
                 const std::vector<int>& codes, const QString& placeholder);
    QString caption() const { return _caption; }
    QString placeholder() const { return _placeholder; }
    const std::vector<CapturedPieceToken>& tokens() const { return _tokens; }

    // A grain picture for the slip (assets/bamboo_grain.png); a null image draws the
    // built-in grain.
    static void set_grain_image(const QImage& image);

    // The caption, the placeholder or the tokens' characters at their drawn sizes: each
    // at its design size, raised to the note floor where the slip is drawn small.
    std::vector<PaintedText> painted_texts() const override;

    // Where the tokens' characters are drawn, in widget pixels, in capture order (boxes
    // of the characters' advance and height).
    std::vector<QRectF> glyph_boxes() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    // Where the caption and the tokens go at the present size, in design units.
    struct Placement {
        double caption_size = 0;
        bool caption_stacked = false;  // in two lines of two characters
        double caption_w = 0;
        double glyph = 0;
        double first_x = 0;  // the first token's centre
        double step = 0;     // between token centres
    };
    Placement _placement() const;
    // Design size of a text of `design` units at the slip's present scale.
    double _units(double design, double most) const;
    void _render_slip();
    QString _caption;
    QColor _caption_colour;
    QString _placeholder;
    std::vector<CapturedPieceToken> _tokens;
    QPixmap _slip;  // the bare slip at the widget's size
};

}  // namespace xq::ui
