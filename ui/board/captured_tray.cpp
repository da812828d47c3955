/*
 * Paints a bamboo slip with a caption and a row of captured-piece tokens, or a placeholder text
 * when there are none. refresh replaces the texts and tokens and asks for a repaint; paintEvent
 * then draws the cached slip picture and puts the texts and tokens over it. Painting,
 * painted_texts and glyph_boxes share the layout from _placement, which works in design units that
 * are scaled to the widget.
 */
#include "ui/board/captured_tray.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

#include "session/tray_text.h"
#include "ui/board/board_art.h"
#include "ui/board/ink_brush.h"
#include "ui/kit/fonts.h"
#include "ui/kit/palette.h"

namespace xq::ui {

namespace {

// One image shared by all trays. It should be set before they paint, since a slip already rendered
// keeps its look until it is rendered again.
QImage& grain_image() {
    static QImage image;
    return image;
}

// Takes the colour by value, so the shared palette constants stay unchanged.
QColor alpha(QColor c, double a) {
    c.setAlphaF(std::clamp(a, 0.0, 1.0));
    return c;
}

const QColor BAMBOO{0xD9, 0xC2, 0x8E};
const QColor BAMBOO_DARK{0x9C, 0x80, 0x4E};
const QColor CORD{0x6B, 0x3B, 0x2A};

}  // namespace

// ---- token ----------------------------------------------------------------------------

void CapturedPieceToken::setup(int code) {
    // The sign of the code picks the colour when painting: above 0 is cinnabar, below 0 is ink.
    // With 0 nothing is painted.
    _code = code;
    _text = QString::fromStdString(captured_token_text(code));
}

double CapturedPieceToken::diameter(double glyph) {
    // Up to GLYPH_SIZE the disc keeps its base diameter of WIDTH - 2. A larger character widens it
    // in proportion, so one 1.5 times GLYPH_SIZE gets a disc 1.5 times as wide.
    return std::max(WIDTH - 2.0, glyph * (WIDTH - 2.0) / GLYPH_SIZE);
}

void CapturedPieceToken::paint_disc(QPainter& p, QPointF c, double glyph) const {
    if (_code == 0) return;
    const double r = diameter(glyph) / 2.0;
    // At the base diameter r equals WIDTH / 2 - 1, which makes k exactly 1.
    const double k = r / (WIDTH / 2.0 - 1.0);  // line widths and the ring grow with the disc
    const QColor ink = _code > 0 ? Palette::CINNABAR : Palette::INK;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(alpha(Palette::INK, 0.22));
    p.drawEllipse(c + QPointF(0, 1.5 * k), r + 0.5, r + 0.5);
    // The gradient's centre sits up and to the left of the disc's, which makes the light seem to
    // fall from there.
    QRadialGradient g(c - QPointF(r * 0.3, r * 0.3), r * 1.3);
    g.setColorAt(0.0, QColor(0xF8, 0xF0, 0xDF));
    g.setColorAt(1.0, QColor(0xE9, 0xDB, 0xBF));
    p.setBrush(g);
    p.setPen(QPen(Palette::INK_SOFT, 1.2 * k));
    p.drawEllipse(c, r, r);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(alpha(ink, 0.85), 1.2 * k));
    p.drawEllipse(c, r - 3.2 * k, r - 3.2 * k);
    p.restore();
}

// Kept apart from paint_disc so that the tray can draw all discs before the first character;
// otherwise the next disc could cover part of a character.
void CapturedPieceToken::paint_glyph(QPainter& p, QPointF c, double glyph) const {
    if (_code == 0) return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    draw_centered_text(p, _text, c, glyph, _code > 0 ? Palette::CINNABAR : Palette::INK);
    p.restore();
}

// ---- tray -----------------------------------------------------------------------------

CapturedBambooTray::CapturedBambooTray(QWidget* parent) : QWidget(parent) {
    // Presses pass through to the widget beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void CapturedBambooTray::set_grain_image(const QImage& image) {
    grain_image() = image;
}

void CapturedBambooTray::refresh(const QString& caption, const QColor& caption_colour,
                                 const std::vector<int>& codes, const QString& placeholder) {
    _caption = caption;
    _caption_colour = caption_colour;
    _placeholder = placeholder;
    // The tokens are rebuilt in the order of the codes, which is also their order from left to
    // right. The cached slip holds no text and can stay.
    _tokens.clear();
    for (int code : codes) {
        CapturedPieceToken t;
        t.setup(code);
        _tokens.push_back(t);
    }
    update();
}

void CapturedBambooTray::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A null pixmap makes the next paint render the slip at the new size.
    _slip = QPixmap();
}

void CapturedBambooTray::_render_slip() {
    const qreal dpr = devicePixelRatioF();
    _slip = QPixmap(QSize(std::max(1, int(width() * dpr)), std::max(1, int(height() * dpr))));
    _slip.setDevicePixelRatio(dpr);
    _slip.fill(Qt::transparent);
    QPainter p(&_slip);
    p.setRenderHint(QPainter::Antialiasing);
    // From here on everything is in design units; width and height are scaled separately, so the
    // slip fills the widget whatever its proportions.
    p.scale(width() / DESIGN_WIDTH, height() / DESIGN_HEIGHT);
    // Leaves 6 units free at each side, 10 above and 12 below, which gives the shadow and the cord
    // ends room. SLIP_CENTRE_Y repeats the vertical numbers and must change with them.
    const QRectF slip(6, 10, DESIGN_WIDTH - 12, DESIGN_HEIGHT - 22);

    // Shadow, then the slip itself with its grain, dark edges and chipped long edges.
    QPainterPath shape;
    shape.addRoundedRect(slip, 8, 8);
    p.fillPath(shape.translated(0, 3), alpha(Palette::INK, 0.16));
    QLinearGradient body(slip.topLeft(), slip.bottomLeft());
    body.setColorAt(0.0, BAMBOO.lighter(106));
    body.setColorAt(0.5, BAMBOO);
    body.setColorAt(1.0, BAMBOO.darker(108));
    p.fillPath(shape, body);
    p.save();
    // Keeps the grain and the dark edges inside the rounded corners. The restore below lifts the
    // clip before the outline, which would otherwise lose its outer half.
    p.setClipPath(shape);
    const QImage& grain = grain_image();
    if (!grain.isNull()) {
        p.setOpacity(0.5);
        p.drawImage(slip, grain);
        p.setOpacity(1.0);
    } else {
        // Lengthwise fibres of the cane.
        for (int i = 0; i < 46; ++i) {
            const double yy = slip.top() + slip.height() * hash01(2.3, i);
            // A hash01 value of 0.5 starts a fibre 30% along the slip and makes it 50% long. The
            // min below stops long fibres at the right end.
            const double x1 = slip.left() + slip.width() * hash01(4.1, i) * 0.6;
            const double len = slip.width() * (0.25 + 0.5 * hash01(6.7, i));
            p.setPen(QPen(alpha(BAMBOO_DARK, 0.10 + 0.14 * hash01(8.9, i)), 0.6 + hash01(1.7, i)));
            p.drawLine(QPointF(x1, yy), QPointF(std::min(slip.right(), x1 + len), yy));
        }
    }
    QLinearGradient edge(slip.topLeft(), slip.bottomLeft());
    // Darkens only the outer 12% along the top and bottom; the middle stays fully transparent.
    edge.setColorAt(0.0, alpha(BAMBOO_DARK, 0.55));
    edge.setColorAt(0.12, alpha(BAMBOO_DARK, 0.0));
    edge.setColorAt(0.88, alpha(BAMBOO_DARK, 0.0));
    edge.setColorAt(1.0, alpha(BAMBOO_DARK, 0.6));
    p.fillRect(slip, edge);
    p.restore();
    p.setPen(QPen(alpha(BAMBOO_DARK, 0.9), 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape);
    p.setPen(Qt::NoPen);
    p.setBrush(alpha(Palette::PAPER, 0.85));
    for (int i = 0; i < 9; ++i) {
        const double x = slip.left() + 30 + (slip.width() - 60) * hash01(12.5, i);
        const bool top_edge = hash01(13.5, i) < 0.5;
        const double yy = top_edge ? slip.top() : slip.bottom();
        const double r = 1.2 + 1.6 * hash01(14.5, i);
        // Each chip is moved 0.6 inwards, and as it is painted after the outline it breaks the
        // dark line.
        p.drawEllipse(QPointF(x, yy + (top_edge ? 0.6 : -0.6)), r * 1.6, r);
    }
    // Two cords with knots near the ends.
    for (double cx : {slip.left() + 26.0, slip.right() - 26.0}) {
        p.setPen(QPen(CORD, 2.4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(cx - 2, slip.top() - 6), QPointF(cx + 2, slip.bottom() + 6));
        p.setPen(QPen(CORD.lighter(130), 1.0));
        p.drawLine(QPointF(cx + 1.5, slip.top() - 4), QPointF(cx + 4.5, slip.bottom() + 4));
        p.setPen(Qt::NoPen);
        p.setBrush(CORD);
        p.drawEllipse(QPointF(cx, slip.center().y()), 4.5, 3.6);
        p.setBrush(CORD.lighter(140));
        p.drawEllipse(QPointF(cx - 1.2, slip.center().y() - 1.0), 1.4, 1.0);
    }
}

namespace {

constexpr double SLIP_CENTRE_Y = 10 + (CapturedBambooTray::DESIGN_HEIGHT - 22) / 2.0;

// Measures with the size rounded to a whole number, so 17.6 is measured as 18. The result is in
// the same design units as the size.
double advance(const QString& text, double size) {
    return QFontMetricsF(Fonts::chinese(int(std::lround(size)))).horizontalAdvance(text);
}

}  // namespace

CapturedBambooTray::Placement CapturedBambooTray::_placement() const {
    Placement P;
    // The slip shrinks with the board (to under half its size on a small phone), so its
    // texts are as large as the slip allows.
    P.caption_size = _units(CAPTION_SIZE, 40);
    P.glyph = _units(CapturedPieceToken::GLYPH_SIZE, CapturedPieceToken::GLYPH_MOST);
    const double d = CapturedPieceToken::diameter(P.glyph);
    // The wished-for distance between tokens, grown by the same factor as the disc.
    const double natural = TOKEN_STEP * d / (CapturedPieceToken::WIDTH - 2.0);
    // Neighbouring characters may touch but never overlap.
    double widest = 0;
    for (const CapturedPieceToken& t : _tokens)
        widest = std::max(widest, advance(t.text(), P.glyph));
    const double n = double(_tokens.size());
    // Lays out the row for a caption on one line or on two. Stacking frees 48 units of margins and
    // gaps, plus the width saved by measuring only the first half of the caption.
    auto place = [&](bool stacked) {
        P.caption_stacked = stacked;
        P.caption_w =
            advance(stacked ? _caption.left((_caption.size() + 1) / 2) : _caption, P.caption_size);
        const double left = (stacked ? 40.0 : 48.0) + P.caption_w + (stacked ? 8.0 : 14.0);
        const double right = DESIGN_WIDTH - (stacked ? 14.0 : 48.0);
        P.first_x = left + d / 2.0;
        // Tokens move closer when the row is full: with 300 units of room, discs of 40 and 14
        // tokens, the step is at most 260 / 13 = 20. The test for n > 1 avoids dividing by zero.
        P.step = n > 1 ? std::min(natural, (right - left - d) / (n - 1)) : natural;
    };
    place(false);
    // The caption is split only when characters would overlap and it has at least two of its own.
    // An empty tray therefore keeps it on one line.
    if (n > 1 && P.step < widest && _caption.size() > 1) place(true);
    return P;
}

void CapturedBambooTray::paintEvent(QPaintEvent*) {
    if (_slip.isNull() || _slip.size() != size() * devicePixelRatioF()) _render_slip();
    QPainter p(this);
    p.drawPixmap(0, 0, _slip);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(width() / DESIGN_WIDTH, height() / DESIGN_HEIGHT);
    const double cy = SLIP_CENTRE_Y;
    const Placement P = _placement();
    // These must match the left margins in _placement, or the caption would run into the tokens.
    const double caption_x = P.caption_stacked ? 40 : 48;
    if (P.caption_stacked) {
        // Rounded up, so a caption of five characters splits into three and two; _placement
        // measures the same first half. The two lines lie one caption size apart.
        const qsizetype half = (_caption.size() + 1) / 2;
        const double dy = P.caption_size * 0.5;
        draw_centered_text(p, _caption.left(half), QPointF(caption_x + P.caption_w / 2, cy - dy),
                           P.caption_size, _caption_colour);
        draw_centered_text(p, _caption.mid(half), QPointF(caption_x + P.caption_w / 2, cy + dy),
                           P.caption_size, _caption_colour);
    } else {
        draw_centered_text(p, _caption, QPointF(caption_x + P.caption_w / 2, cy), P.caption_size,
                           _caption_colour);
    }
    if (_tokens.empty()) {
        // Soft ink, not the disabled grey, which vanishes on the cane.
        const double size = _units(PLACEHOLDER_SIZE, 40);
        // Texts are drawn around their centre, so half the measured width is added to place the
        // left edge 14 units after the caption.
        const double x = caption_x + P.caption_w + 14;
        draw_centered_text(p, _placeholder, QPointF(x + advance(_placeholder, size) / 2, cy), size,
                           alpha(Palette::INK_SOFT, 0.8));
        return;
    }
    // Discs first, in capture order, each a little over the one before; then every
    // character over the discs.
    for (std::size_t i = 0; i < _tokens.size(); ++i)
        _tokens[i].paint_disc(p, QPointF(P.first_x + double(i) * P.step, cy), P.glyph);
    for (std::size_t i = 0; i < _tokens.size(); ++i)
        _tokens[i].paint_glyph(p, QPointF(P.first_x + double(i) * P.step, cy), P.glyph);
}

// The widget's horizontal scale tells readable_units how small the text will appear; `most` is its
// upper limit in design units.
double CapturedBambooTray::_units(double design, double most) const {
    return readable_units(this, TextRole::NOTE, design, width() / DESIGN_WIDTH, most);
}

std::vector<PaintedText> CapturedBambooTray::painted_texts() const {
    const double s = width() / DESIGN_WIDTH;
    // Rounds in design units before scaling, as advance does: 17.6 units at a scale of 0.5 count
    // as 9 pixels.
    auto drawn = [s](double units) { return std::lround(units) * s; };
    const Placement P = _placement();
    std::vector<PaintedText> out;
    if (!_caption.isEmpty()) out.push_back({_caption, drawn(P.caption_size), TextRole::NOTE});
    if (_tokens.empty() && !_placeholder.isEmpty())
        out.push_back({_placeholder, drawn(_units(PLACEHOLDER_SIZE, 40)), TextRole::NOTE});
    if (!_tokens.empty()) out.push_back({QStringLiteral("吃子"), drawn(P.glyph), TextRole::NOTE});
    return out;
}

std::vector<QRectF> CapturedBambooTray::glyph_boxes() const {
    const double s = width() / DESIGN_WIDTH;
    const Placement P = _placement();
    std::vector<QRectF> out;
    for (std::size_t i = 0; i < _tokens.size(); ++i) {
        const double w = advance(_tokens[i].text(), P.glyph);
        const QPointF c(P.first_x + double(i) * P.step, SLIP_CENTRE_Y);
        // Converts from design units to widget pixels: a character 24 wide centred at x = 100
        // gives, at a scale of 0.5, a box from 44 to 56.
        out.push_back(QRectF((c.x() - w / 2) * s, (c.y() - P.glyph / 2) * s, w * s, P.glyph * s));
    }
    return out;
}

}  // namespace xq::ui
