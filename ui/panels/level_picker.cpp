#include "ui/panels/level_picker.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionButton>

#include "ui/kit/fonts.h"
#include "ui/kit/ink_ui.h"
#include "ui/kit/palette.h"

namespace xq::ui {
namespace {

// Design positions inside the 600 x 624 panel.
constexpr int PAD = 40;
constexpr int COL_W = 250;
constexpr int COL_GAP = 20;
constexpr QRect TITLE_RECT(PAD, 26, 600 - 2 * PAD, 48);
constexpr QRect SIDE_LABEL_RECT(PAD, 88, 600 - 2 * PAD, 32);
constexpr int SIDE_Y = 126, SIDE_H = 60;
constexpr int SEPARATOR_Y = 206;
constexpr QRect LEVEL_LABEL_RECT(PAD, 218, 600 - 2 * PAD, 32);
constexpr int LEVEL_Y = 258, LEVEL_H = 76, LEVEL_GAP = 12;
constexpr QRect CLOSE_RECT(200, 532, 200, 56);

QLabel* make_label(const QString& text, int size, const QColor& colour, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setFont(Fonts::chinese(size));
    l->setStyleSheet(
        QStringLiteral("color: %1; background: transparent;").arg(Palette::css(colour)));
    return l;
}

}  // namespace

const QStringList& LevelPicker::levels() {
    static const QStringList v = {QStringLiteral("萌新"), QStringLiteral("入门"),
                                  QStringLiteral("进阶"), QStringLiteral("熟练"),
                                  QStringLiteral("高手"), QStringLiteral("职业")};
    return v;
}

const QStringList& LevelPicker::level_descriptions() {
    static const QStringList v = {QStringLiteral("轻松体验"),   QStringLiteral("基础对弈"),
                                  QStringLiteral("进阶挑战"),   QStringLiteral("熟悉象棋后"),
                                  QStringLiteral("高强度对弈"), QStringLiteral("最高引擎强度")};
    return v;
}

LevelPicker::LevelPicker(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("level_picker"));
    setAttribute(Qt::WA_TranslucentBackground);
    setFont(Fonts::chinese(20));
    _title = make_label(QStringLiteral("人机对战设置"), 32, Palette::INK, this);
    _title->setAlignment(Qt::AlignCenter);
    _title->setGeometry(TITLE_RECT);
    _side_label = make_label(QStringLiteral("选择执棋方"), 22, Palette::INK_SOFT, this);
    _side_label->setGeometry(SIDE_LABEL_RECT);
    _level_label = make_label(QStringLiteral("选择难度"), 22, Palette::INK_SOFT, this);
    _level_label->setGeometry(LEVEL_LABEL_RECT);

    _red = new QPushButton(QStringLiteral("玩家执红 · 先行"), this);
    _red->setObjectName(QStringLiteral("side_red"));
    _red->setGeometry(PAD, SIDE_Y, COL_W, SIDE_H);
    _black = new QPushButton(QStringLiteral("玩家执黑 · 后行"), this);
    _black->setObjectName(QStringLiteral("side_black"));
    _black->setGeometry(PAD + COL_W + COL_GAP, SIDE_Y, COL_W, SIDE_H);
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
        const int col = i % 2;
        const int row = i / 2;
        b->setGeometry(PAD + col * (COL_W + COL_GAP), LEVEL_Y + row * (LEVEL_H + LEVEL_GAP), COL_W,
                       LEVEL_H);
        InkUI::button(b, false, 24);
        connect(b, &QPushButton::clicked, this, [this, i] { emit level_pressed(i); });
        _levels[i] = b;
    }
    _close = new QPushButton(QStringLiteral("关闭"), this);
    _close->setObjectName(QStringLiteral("close_btn"));
    _close->setGeometry(CLOSE_RECT);
    InkUI::button(_close, false, 22);
    connect(_close, &QPushButton::clicked, this, &LevelPicker::close_pressed);
    _refresh_sides();
    _refresh_levels();
}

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

void LevelPicker::set_scale(double factor) {
    _descriptions = factor >= DESCRIPTION_MIN_SCALE;
    for (LevelButton* b : _levels) b->set_description_shown(_descriptions);
}

void LevelPicker::set_strength_texts(const QStringList& texts) {
    for (int i = 0; i < LEVEL_COUNT; ++i)
        _levels[i]->set_strength(i < texts.size() ? texts[i] : QString());
}

void LevelPicker::_refresh_sides() {
    InkUI::button(_red, _side == 1, 22);
    InkUI::button(_black, _side == -1, 22);
}

void LevelPicker::_refresh_levels() {
    for (int i = 0; i < LEVEL_COUNT; ++i) _levels[i]->set_selected(i == _level);
}

void LevelPicker::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath frame;
    frame.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
    p.fillPath(frame, Palette::PAPER);
    p.setPen(QPen(Palette::LINE, 1));
    p.drawPath(frame);
    // A short cinnabar stroke under the title and a quiet separator between the sections.
    p.setPen(QPen(Palette::CINNABAR, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(276, 80), QPointF(324, 80));
    p.setPen(QPen(Palette::LINE, 1));
    p.drawLine(QPointF(PAD, SEPARATOR_Y), QPointF(width() - PAD, SEPARATOR_Y));
}

LevelButton::LevelButton(const QString& name, const QString& description, QWidget* parent)
    : QPushButton(name + QLatin1Char('\n') + description, parent),
      _name(name),
      _description(description) {
    setCursor(Qt::PointingHandCursor);
}

void LevelButton::set_description_shown(bool shown) {
    if (_shown == shown) return;
    _shown = shown;
    setText(shown ? headline() + QLatin1Char('\n') + _description : _name);
    update();
}

void LevelButton::set_strength(const QString& strength) {
    if (_strength == strength) return;
    _strength = strength;
    if (_shown) setText(headline() + QLatin1Char('\n') + _description);
    update();
}

QString LevelButton::headline() const {
    return _strength.isEmpty() ? _name : _name + QLatin1Char(' ') + _strength;
}

void LevelButton::set_selected(bool selected) {
    if (_selected == selected) return;
    _selected = selected;
    update();
}

void LevelButton::paintEvent(QPaintEvent*) {
    // The frame from the style, without text; then the two lines in two sizes.
    QStyleOptionButton opt;
    initStyleOption(&opt);
    opt.text.clear();
    QPainter p(this);
    style()->drawControl(QStyle::CE_PushButton, &opt, &p, this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool hot = underMouse() || isDown();
    const QColor name_colour = hot ? Palette::CINNABAR : Palette::INK;
    const int name_size = std::max(10, font().pixelSize() > 0 ? font().pixelSize() : 24);
    const QRectF r = rect();
    if (_shown) {
        const int desc_size = std::max(10, name_size * 2 / 3);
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
        p.drawEllipse(QPointF(r.left() + 18, r.top() + 18), 4, 4);
    }
}

}  // namespace xq::ui
