/*
 * Builds the panel for choosing a side and a level, and the two-line buttons that show the levels.
 * The picker keeps the chosen side and level and pushes them into the buttons through its two
 * refresh methods, while presses go out as signals. A side press changes the stored side at once,
 * but a level press is only reported, and the marked level moves when set_level() is called. Each
 * level button paints its own text, so its measuring methods and its paintEvent() must use the
 * same sizes and positions.
 */
#include "ui/panels/level_picker.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionButton>
#include <cmath>

#include "ui/kit/fonts.h"
#include "ui/kit/ink_ui.h"
#include "ui/kit/palette.h"
#include "ui/kit/text_roles.h"

namespace xq::ui {
namespace {

// Design positions inside the 600 x 884 panel: the two sides one above the other (their
// captions need the whole width at button size), the six levels in three rows of two.
constexpr int PAD = 32;
constexpr int COL_GAP = 16;
// (600 - 64 - 16) / 2 = 260 for each column.
constexpr int COL_W = (600 - 2 * PAD - COL_GAP) / 2;
constexpr QRect TITLE_RECT(PAD, 28, 600 - 2 * PAD, 64);
constexpr int TITLE_STROKE_Y = 100;
constexpr QRect SIDE_LABEL_RECT(PAD, 112, 600 - 2 * PAD, 46);
constexpr int SIDE_Y = 164, SIDE_H = 76, SIDE_GAP = 12;
constexpr int SEPARATOR_Y = 350;
constexpr QRect LEVEL_LABEL_RECT(PAD, 362, 600 - 2 * PAD, 46);
// The rows start at 414, 532 and 650, and the last ends at 754, which leaves 24 above the close
// button. Changing a height or gap here means checking CLOSE_RECT and the panel height too.
constexpr int LEVEL_Y = 414, LEVEL_H = 104, LEVEL_GAP = 14;
constexpr QRect CLOSE_RECT(180, 778, 240, 76);

QLabel* make_label(const QString& text, TextRole role, const QColor& colour, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setFont(TextRoles::panel_font(role));
    TextRoles::tag(l, role);
    l->setStyleSheet(
        QStringLiteral("color: %1; background: transparent;").arg(Palette::css(colour)));
    return l;
}

}  // namespace

// The position in this list is the level index used by the signals, set_level() and the strength
// texts. The constructor reads LEVEL_COUNT entries from it, so it must not be shorter.
const QStringList& LevelPicker::levels() {
    static const QStringList v = {QStringLiteral("萌新"), QStringLiteral("入门"),
                                  QStringLiteral("进阶"), QStringLiteral("熟练"),
                                  QStringLiteral("高手"), QStringLiteral("职业")};
    return v;
}

// Parallel to levels(): entry i describes level i, so both lists must be changed together.
const QStringList& LevelPicker::level_descriptions() {
    static const QStringList v = {QStringLiteral("轻松体验"),   QStringLiteral("基础对弈"),
                                  QStringLiteral("进阶挑战"),   QStringLiteral("熟悉象棋后"),
                                  QStringLiteral("高强度对弈"), QStringLiteral("最高引擎强度")};
    return v;
}

LevelPicker::LevelPicker(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("level_picker"));
    setAttribute(Qt::WA_TranslucentBackground);
    setFont(TextRoles::panel_font(TextRole::BODY));
    _title = make_label(QStringLiteral("人机对战设置"), TextRole::SECTION, Palette::INK, this);
    _title->setAlignment(Qt::AlignCenter);
    _title->setGeometry(TITLE_RECT);
    _side_label = make_label(QStringLiteral("选择执棋方"), TextRole::BODY, Palette::INK_SOFT, this);
    _side_label->setGeometry(SIDE_LABEL_RECT);
    _level_label = make_label(QStringLiteral("选择难度"), TextRole::BODY, Palette::INK_SOFT, this);
    _level_label->setGeometry(LEVEL_LABEL_RECT);

    _red = new QPushButton(QStringLiteral("玩家执红 · 先行"), this);
    _red->setObjectName(QStringLiteral("side_red"));
    _red->setGeometry(PAD, SIDE_Y, 600 - 2 * PAD, SIDE_H);
    _black = new QPushButton(QStringLiteral("玩家执黑 · 后行"), this);
    _black->setObjectName(QStringLiteral("side_black"));
    _black->setGeometry(PAD, SIDE_Y + SIDE_H + SIDE_GAP, 600 - 2 * PAD, SIDE_H);
    // The side is stored before the signal goes out, so a receiver that calls selected_side()
    // already sees the new value.
    connect(_red, &QPushButton::clicked, this, [this] {
        _side = 1;
        _refresh_sides();
        emit side_pressed(1);
    });
    connect(_black, &QPushButton::clicked, this, [this] {
        _side = -1;
        _refresh_sides();
        emit side_pressed(-1);
    });

    for (int i = 0; i < LEVEL_COUNT; ++i) {
        auto* b = new LevelButton(levels()[i], level_descriptions()[i], this);
        b->setObjectName(QStringLiteral("level_%1").arg(i));
        // Filled row by row: level 3 goes to column 1, row 1, at x = 32 + 276 = 308 and y = 414 +
        // 118 = 532.
        const int col = i % 2;
        const int row = i / 2;
        b->setGeometry(PAD + col * (COL_W + COL_GAP), LEVEL_Y + row * (LEVEL_H + LEVEL_GAP), COL_W,
                       LEVEL_H);
        InkUI::button(b, false, TextRoles::panel_px(TextRole::BUTTON));
        TextRoles::tag(b, TextRole::BUTTON);
        // Reports the index only; _level and the seal dot stay as they were.
        connect(b, &QPushButton::clicked, this, [this, i] { emit level_pressed(i); });
        _levels[i] = b;
    }
    _close = new QPushButton(QStringLiteral("关闭"), this);
    _close->setObjectName(QStringLiteral("close_btn"));
    _close->setGeometry(CLOSE_RECT);
    InkUI::button(_close, false, TextRoles::panel_px(TextRole::BUTTON));
    TextRoles::tag(_close, TextRole::BUTTON);
    connect(_close, &QPushButton::clicked, this, &LevelPicker::close_pressed);
    // The side buttons get their first styling here, and the default level its mark.
    _refresh_sides();
    _refresh_levels();
}

// Returns null for an index outside the six levels, so callers must check the result.
LevelButton* LevelPicker::level_button(int index) const {
    return index >= 0 && index < LEVEL_COUNT ? _levels[index] : nullptr;
}

void LevelPicker::set_player_side(int side) {
    _side = side == -1 ? -1 : 1;
    _refresh_sides();
}

void LevelPicker::set_level(int index) {
    _level = std::clamp(index, 0, LEVEL_COUNT - 1);
    _refresh_levels();
}

// The limit itself still shows the descriptions. Hiding them also hides the strengths, which are
// painted only in the two-line form.
void LevelPicker::set_scale(double factor) {
    _descriptions = factor >= DESCRIPTION_MIN_SCALE;
    for (LevelButton* b : _levels) b->set_description_shown(_descriptions);
}

// Entries beyond the end of a short list become empty, which clears a strength set earlier;
// surplus entries are ignored.
void LevelPicker::set_strength_texts(const QStringList& texts) {
    for (int i = 0; i < LEVEL_COUNT; ++i)
        _levels[i]->set_strength(i < texts.size() ? texts[i] : QString());
}

// Both buttons are restyled each time, so that the one losing the selection also loses its look.
void LevelPicker::_refresh_sides() {
    InkUI::button(_red, _side == 1, TextRoles::panel_px(TextRole::BUTTON));
    InkUI::button(_black, _side == -1, TextRoles::panel_px(TextRole::BUTTON));
    TextRoles::tag(_red, TextRole::BUTTON);
    TextRoles::tag(_black, TextRole::BUTTON);
}

// Goes over all levels, so exactly one is marked: _level stays within 0 to 5.
void LevelPicker::_refresh_levels() {
    for (int i = 0; i < LEVEL_COUNT; ++i) _levels[i]->set_selected(i == _level);
}

void LevelPicker::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath frame;
    // Radius 12 units (20 panel pixels), as every panel of the kit.
    frame.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 20, 20);
    p.fillPath(frame, Palette::PAPER);
    p.setPen(QPen(Palette::LINE, 1));
    p.drawPath(frame);
    // A short cinnabar stroke under the title and a quiet separator between the sections.
    p.setPen(QPen(Palette::CINNABAR, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(272, TITLE_STROKE_Y), QPointF(328, TITLE_STROKE_Y));
    p.setPen(QPen(Palette::LINE, 1));
    p.drawLine(QPointF(PAD, SEPARATOR_Y), QPointF(width() - PAD, SEPARATOR_Y));
}

LevelButton::LevelButton(const QString& name, const QString& description, QWidget* parent)
    : QPushButton(name + QLatin1Char('\n') + description, parent),
      _name(name),
      _description(description) {
    setCursor(Qt::PointingHandCursor);
    _refresh_text();
}

// Returns early when nothing changes, which saves a repaint for each button when set_scale() is
// called repeatedly with similar factors.
void LevelButton::set_description_shown(bool shown) {
    if (_shown == shown) return;
    _shown = shown;
    _refresh_text();
    update();
}

void LevelButton::set_strength(const QString& strength) {
    if (_strength == strength) return;
    _strength = strength;
    _refresh_text();
    update();
}

void LevelButton::_refresh_text() {
    // The caption is what the audit measures at the button's size: the name and the
    // description. The strength is painted at note size after the name, where a caption
    // at button size would not fit; screen readers get the whole line.
    setText(_shown ? _name + QLatin1Char('\n') + _description : _name);
    // Includes the strength even when the description is hidden and the strength is not painted.
    setAccessibleName(_shown ? headline() + QLatin1Char(' ') + _description : headline());
}

QString LevelButton::headline() const {
    return _strength.isEmpty() ? _name : _name + QLatin1Char(' ') + _strength;
}

void LevelButton::set_selected(bool selected) {
    if (_selected == selected) return;
    _selected = selected;
    update();
}

// pixelSize() is -1 for a font set in points, hence the fallback of 24. The floor of 10 keeps the
// text from vanishing.
int LevelButton::_name_size() const {
    return std::max(10, font().pixelSize() > 0 ? font().pixelSize() : 24);
}

// The second line (and the strength) at note size beside a button-size name.
int LevelButton::_note_size() const {
    // Scales the name size by the ratio of the two roles: if a note were three quarters of a
    // button text, a name of 24 would give 18.
    return std::max(10,
                    static_cast<int>(std::lround(_name_size() * TextRoles::units(TextRole::NOTE) /
                                                 TextRoles::units(TextRole::BUTTON))));
}

// Repeats the measurements of paintEvent() for the top line, so a change to the gap, the fonts or
// the 0.36 must be made in both. With a name 48 wide, a note size of 16 and a strength 90 wide,
// the line is 48 + 8 + 90 = 146 wide; on a button 260 wide it starts at 57.
QRectF LevelButton::headline_rect() const {
    const QRectF r = rect();
    const int name = _name_size();
    const double wn = QFontMetricsF(Fonts::chinese(name)).horizontalAdvance(_name);
    double w = wn;
    if (_shown && !_strength.isEmpty()) {
        const int note = _note_size();
        w += note * 0.5 + QFontMetricsF(Fonts::chinese(note)).horizontalAdvance(_strength);
    }
    const double cy = _shown ? r.top() + r.height() * 0.36 : r.center().y();
    return QRectF(r.center().x() - w / 2, cy - name / 2.0, w, name);
}

QRectF LevelButton::seal_rect() const {
    constexpr double R = 5.0, GAP = 8.0;
    const QRectF line = headline_rect();
    // The dot ends 8 pixels before the text: a line starting at 57 puts the centre at 44 and the
    // dot from 39 to 49. For a long line the centre stops at 11, which keeps the dot 6 pixels
    // inside the button, even if the gap to the text shrinks.
    const double cx = std::max(R + 6.0, line.left() - GAP - R);
    return QRectF(cx - R, line.center().y() - R, 2 * R, 2 * R);
}

// Lists only what paintEvent() draws beside the name, so it is empty in the one-line form, even
// when a strength is set.
std::vector<PaintedText> LevelButton::painted_texts() const {
    if (!_shown) return {};
    std::vector<PaintedText> out;
    if (!_description.isEmpty())
        out.push_back({_description, double(_note_size()), TextRole::NOTE});
    if (!_strength.isEmpty()) out.push_back({_strength, double(_note_size()), TextRole::NOTE});
    return out;
}

void LevelButton::paintEvent(QPaintEvent*) {
    // The frame from the style, without text; then the two lines in two sizes.
    QStyleOptionButton opt;
    initStyleOption(&opt);
    // With the caption left in, the style would draw it underneath the text painted below.
    opt.text.clear();
    QPainter p(this);
    style()->drawControl(QStyle::CE_PushButton, &opt, &p, this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool hot = underMouse() || isDown();
    const QColor name_colour = hot ? Palette::CINNABAR : Palette::INK;
    const int name_size = _name_size();
    const QRectF r = rect();
    if (_shown) {
        const int desc_size = _note_size();
        const double name_y = r.top() + r.height() * 0.36;
        if (_strength.isEmpty()) {
            Fonts::draw_centered(p, Fonts::chinese(name_size), name_size, _name,
                                 QPointF(r.center().x(), name_y), name_colour);
        } else {
            // The name and, after it in the description's size, the approximate strength,
            // centred together on the top line.
            const double gap = desc_size * 0.5;
            const double wn = QFontMetricsF(Fonts::chinese(name_size)).horizontalAdvance(_name);
            const double ws = QFontMetricsF(Fonts::chinese(desc_size)).horizontalAdvance(_strength);
            // Left edge of name, gap and strength taken as one block. draw_centered() wants centre
            // points, so half of each width is added back.
            const double left = r.center().x() - (wn + gap + ws) / 2;
            Fonts::draw_centered(p, Fonts::chinese(name_size), name_size, _name,
                                 QPointF(left + wn / 2, name_y), name_colour);
            Fonts::draw_centered(p, Fonts::chinese(desc_size), desc_size, _strength,
                                 QPointF(left + wn + gap + ws / 2, name_y), Palette::INK_SOFT);
        }
        Fonts::draw_centered(p, Fonts::chinese(desc_size), desc_size, _description,
                             QPointF(r.center().x(), r.top() + r.height() * 0.72),
                             Palette::INK_SOFT);
    } else {
        Fonts::draw_centered(p, Fonts::chinese(name_size), name_size, _name, r.center(),
                             name_colour);
    }
    if (_selected) {
        // The current level carries a small cinnabar seal dot.
        p.setPen(Qt::NoPen);
        p.setBrush(Palette::CINNABAR);
        p.drawEllipse(seal_rect());
    }
}

}  // namespace xq::ui
