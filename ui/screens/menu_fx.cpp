#include "ui/screens/menu_fx.h"

// Index: design table and scale · construction · layout · entrance · picker · painting.

#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QResizeEvent>
#include <algorithm>
#include <cmath>

#include "ui/kit/animation_scale.h"
#include "ui/kit/classic_ui.h"
#include "ui/kit/fonts.h"
#include "ui/kit/menu_button.h"
#include "ui/kit/palette.h"
#include "ui/kit/panel_host.h"
#include "ui/panels/level_picker.h"

namespace xq::ui {
namespace {

bool g_entrance_played = false;

// Design rectangles on the 760-unit canvas (card children relative to the card) and
// their text sizes. Text boxes are about 1.4 lines high so that the clamp to 10 px on
// the smallest windows still leaves each line its room.
struct Slot {
    QRectF rect;
    int font;
};
constexpr double CARD_W = 600;
const Slot EYEBROW{{80, 30, 600, 40}, 26};
const Slot TITLE{{80, 66, 600, 108}, 84};
const Slot SUBTITLE{{40, 190, 680, 44}, 28};
const Slot CONTINUE{{200, 244, 360, 60}, 26};
const Slot CARD{{80, 246, CARD_W, 476}, 0};
const Slot SECTION{{40, 18, 520, 46}, 34};
const Slot CAPTION{{40, 64, 520, 36}, 23};
const Slot BTN_AI{{60, 112, 480, 76}, 32};
const Slot BTN_HOT{{60, 200, 480, 76}, 30};
const Slot BTN_ENDGAME{{60, 288, 480, 76}, 30};
const Slot BTN_SETTINGS{{60, 376, 234, 72}, 28};
const Slot BTN_EXIT{{306, 376, 234, 72}, 28};
const Slot GENUINE{{0, 734, 760, 32}, 22};
const Slot HEALTH{{0, 768, 760, 54}, 19};
const Slot FOOT{{0, 822, 760, 30}, 20};
const double SEAL_SIZE = 46;
const double GLOW_Y = 20, RULE_Y = 180;

QLabel* make_label(const QString& name, const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setAlignment(Qt::AlignCenter);
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    return l;
}

int text_px(int design, double scale) {
    return std::max(MenuFx::MIN_TEXT_SIZE, static_cast<int>(std::lround(design * scale)));
}

// Swallows every press on the safe-inset strips.
class InputBlocker : public QWidget {
  public:
    using QWidget::QWidget;

  protected:
    void mousePressEvent(QMouseEvent* ev) override { ev->accept(); }
    void mouseReleaseEvent(QMouseEvent* ev) override { ev->accept(); }
};

}  // namespace

// ---- design table and scale ----

double MenuFx::menu_scale(QSizeF usable, bool continue_shown) {
    const double canvas_h = CANVAS_HEIGHT + (continue_shown ? CONTINUE_EXTRA : 0.0);
    return std::min(
        {MAX_SCALE, (usable.width() - 48.0) / CANVAS_WIDTH, (usable.height() - 24.0) / canvas_h});
}

QRectF MenuFx::design_rect(const QString& name, bool continue_shown) {
    const QPointF card = CARD.rect.topLeft() + QPointF(0, continue_shown ? CONTINUE_EXTRA : 0.0);
    static const QList<std::pair<QString, Slot>> CARD_SLOTS = {
        {QStringLiteral("btn_ai"), BTN_AI},
        {QStringLiteral("btn_hot"), BTN_HOT},
        {QStringLiteral("endgame_btn"), BTN_ENDGAME},
        {QStringLiteral("settings_btn"), BTN_SETTINGS},
        {QStringLiteral("exit_btn"), BTN_EXIT},
    };
    for (const auto& [n, slot] : CARD_SLOTS) {
        if (n == name) return slot.rect.translated(card);
    }
    if (name == QLatin1String("continue_btn")) return CONTINUE.rect;
    if (name == QLatin1String("card")) return QRectF(card, CARD.rect.size());
    return {};
}

bool MenuFx::entrance_played() {
    return g_entrance_played;
}
void MenuFx::reset_entrance_for_tests() {
    g_entrance_played = false;
}

// ---- construction ----

MenuFx::MenuFx(const PanelStyleSheet& sheet, QWidget* parent) : PaperPage(parent, true) {
    setObjectName(QStringLiteral("menu"));
    _build(sheet);
}

MenuFx::~MenuFx() = default;

void MenuFx::_build(const PanelStyleSheet& sheet) {
    auto t = [&](const char* key) { return sheet.text(QLatin1String(key)); };
    _eyebrow = make_label(QStringLiteral("eyebrow"), t("eyebrow"), this);
    _title = make_label(QStringLiteral("title"), t("title"), this);
    _seal = new MenuSeal(t("seal"), this);
    _seal->setObjectName(QStringLiteral("seal"));
    _subtitle = make_label(QStringLiteral("subtitle"), t("subtitle"), this);
    _continue = new MenuButton(t("continue"), this);
    _continue->setObjectName(QStringLiteral("continue_btn"));
    _continue->hide();

    _card = new QFrame(this);
    _card->setObjectName(QStringLiteral("card"));
    _card->setProperty("xq_panel", true);
    _section = make_label(QStringLiteral("section_label"), t("section"), _card);
    _caption = make_label(QStringLiteral("caption"), t("caption"), _card);
    auto add_button = [&](const char* name) {
        auto* b = new MenuButton(t(name), _card);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    _ai = add_button("btn_ai");
    _hot = add_button("btn_hot");
    _endgame = add_button("endgame_btn");
    _settings = add_button("settings_btn");
    _exit = add_button("exit_btn");

    _genuine = make_label(QStringLiteral("genuine_label"), t("genuine"), this);
    _health = make_label(QStringLiteral("health_label"), t("health"), this);
    _foot = make_label(QStringLiteral("foot"), t("foot"), this);
    _version = make_label(QStringLiteral("version_label"), QString(), this);
    _version->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    _version->hide();
    // A missing sheet must not leave the page unstyled: the kit's plain look first, the
    // sheet's entries over it.
    for (MenuButton* b : {_ai, _hot, _endgame, _settings, _exit, _continue}) {
        InkUI::button(b, b == _ai, 22);
    }
    ClassicUI::apply(this, sheet);
    for (MenuButton* b : {_ai, _hot, _endgame, _settings, _exit, _continue}) {
        if (!ClassicUI::has_style(b)) ClassicUI::capture_button(b);
    }

    _block_top = new InputBlocker(this);
    _block_bottom = new InputBlocker(this);

    _picker = new LevelPicker();
    _picker_host =
        new PanelHost(this, _picker, QSizeF(LevelPicker::DESIGN_WIDTH, LevelPicker::DESIGN_HEIGHT));
    _picker_host->setObjectName(QStringLiteral("level_picker_host"));
    connect(_picker_host, &PanelHost::laid_out, _picker, &LevelPicker::set_scale);
    connect(_picker, &LevelPicker::side_pressed, this, &MenuFx::player_side_selected);
    connect(_picker, &LevelPicker::level_pressed, this, [this](int i) {
        _picker->set_level(i);
        close_difficulty_picker();
        emit difficulty_selected(i);
    });
    connect(_picker, &LevelPicker::close_pressed, this, &MenuFx::close_difficulty_picker);
}

QPushButton* MenuFx::btn_ai() const {
    return _ai;
}
QPushButton* MenuFx::btn_hot() const {
    return _hot;
}
QPushButton* MenuFx::endgame_btn() const {
    return _endgame;
}
QPushButton* MenuFx::settings_btn() const {
    return _settings;
}
QPushButton* MenuFx::exit_btn() const {
    return _exit;
}
QPushButton* MenuFx::continue_btn() const {
    return _continue;
}
QWidget* MenuFx::title_widget() const {
    return _title;
}
QWidget* MenuFx::card_widget() const {
    return _card;
}

// ---- layout ----

void MenuFx::resizeEvent(QResizeEvent* ev) {
    PaperPage::resizeEvent(ev);
    relayout(QSizeF(ev->size()), InkUI::safe_insets(QSizeF(ev->size()), this));
}

void MenuFx::showEvent(QShowEvent* ev) {
    PaperPage::showEvent(ev);
    relayout(QSizeF(size()), InkUI::safe_insets(QSizeF(size()), this));
}

void MenuFx::_place(QWidget* w, QPointF origin, const QRectF& design, int font_size) {
    InkUI::place(w, QRectF(origin.x() + design.left() * _scale, origin.y() + design.top() * _scale,
                           design.width() * _scale, design.height() * _scale));
    if (font_size > 0) {
        const int px = text_px(font_size, _scale);
        if (auto* b = qobject_cast<QPushButton*>(w)) {
            ClassicUI::button(b, px);
        } else if (w->font().pixelSize() != px) {
            w->setFont(Fonts::chinese(px));
        }
    }
}

void MenuFx::relayout(QSizeF view, const Insets& insets) {
    if (view.isEmpty()) return;
    _view = view;
    _insets = insets;
    const QRectF usable(insets.left(), insets.top(), view.width() - insets.left() - insets.right(),
                        view.height() - insets.top() - insets.bottom());
    _scale = std::max(0.05, menu_scale(usable.size(), _continue_shown));
    const double canvas_h = CANVAS_HEIGHT + (_continue_shown ? CONTINUE_EXTRA : 0.0);
    const QSizeF scaled(CANVAS_WIDTH * _scale, canvas_h * _scale);
    _canvas = QRectF(usable.center().x() - scaled.width() / 2.0,
                     usable.center().y() - scaled.height() / 2.0, scaled.width(), scaled.height());

    const QPointF top = _canvas.topLeft();
    _place(_eyebrow, top, EYEBROW.rect, EYEBROW.font);
    _place(_title, top, TITLE.rect, TITLE.font);
    _place(_subtitle, top, SUBTITLE.rect, SUBTITLE.font);
    // The seal sits just right of the title's last glyph, a little above its middle.
    {
        const QFontMetricsF fm(_title->font());
        const double text_w = fm.horizontalAdvance(_title->text());
        const double side = SEAL_SIZE * _scale;
        const QRectF t = _title->geometry();
        InkUI::place(_seal, QRectF(t.center().x() + text_w / 2.0 + 10.0 * _scale,
                                   t.center().y() - side * 0.85, side, side));
    }
    _continue->setVisible(_continue_shown);
    if (_continue_shown) _place(_continue, top, CONTINUE.rect, CONTINUE.font);
    // Everything from the card down moves lower while the continue button shows.
    const QPointF below = top + QPointF(0, (_continue_shown ? CONTINUE_EXTRA : 0.0) * _scale);
    _place(_card, below, CARD.rect, 0);
    for (auto [w, slot] : {std::pair<QWidget*, Slot>{_section, SECTION},
                           {_caption, CAPTION},
                           {_ai, BTN_AI},
                           {_hot, BTN_HOT},
                           {_endgame, BTN_ENDGAME},
                           {_settings, BTN_SETTINGS},
                           {_exit, BTN_EXIT}}) {
        _place(w, QPointF(0, 0), slot.rect, slot.font);
    }

    // The notes under the card may use the whole usable width (their lines are long) and
    // flow downwards when the minimum text size makes them taller than designed.
    double y = _card->geometry().bottom() + 1 + (GENUINE.rect.top() - CARD.rect.bottom()) * _scale;
    const double note_x = usable.left() + 8.0;
    const double note_w = std::max(1.0, usable.width() - 16.0);
    for (auto [label, slot] :
         {std::pair{_genuine, GENUINE}, std::pair{_health, HEALTH}, std::pair{_foot, FOOT}}) {
        const int px = text_px(slot.font, _scale);
        if (label->font().pixelSize() != px) label->setFont(Fonts::chinese(px));
        const QFontMetricsF fm(label->font());
        const int lines = label->text().count(QLatin1Char('\n')) + 1;
        const double h = std::max(slot.rect.height() * _scale, fm.height() * lines + 2.0);
        InkUI::place(label, QRectF(note_x, y, note_w, h));
        y += h;
    }
    {
        const int px = text_px(18, _scale);
        if (_version->font().pixelSize() != px) _version->setFont(Fonts::chinese(px));
        const QRectF f = _foot->geometry();
        InkUI::place(_version,
                     QRectF(f.right() - 200.0 * _scale - 8, f.top(), 200.0 * _scale, f.height()));
    }

    InkUI::place(_block_top, QRectF(0, 0, view.width(), insets.top()));
    InkUI::place(_block_bottom,
                 QRectF(0, view.height() - insets.bottom(), view.width(), insets.bottom()));
    _block_top->setVisible(insets.top() > 0);
    _block_bottom->setVisible(insets.bottom() > 0);
    _block_top->raise();
    _block_bottom->raise();

    _layout_picker();
    if (!g_entrance_played && isVisible()) _play_entrance();
    InkUI::apply_mobile_font_scale(this, {QStringLiteral("level_picker_host")});
    update();
}

void MenuFx::set_continue_visible(bool shown) {
    if (_continue_shown == shown) return;
    _continue_shown = shown;
    if (!size().isEmpty()) relayout(QSizeF(size()), _insets);
}

void MenuFx::set_version_text(const QString& version) {
    _version->setText(version);
    _version->setVisible(!version.isEmpty());
}

// ---- entrance ----

void MenuFx::_play_entrance() {
    g_entrance_played = true;
    const int ms = static_cast<int>(ui::scaled_seconds(ENTRANCE_SECONDS) * 1000.0);
    if (ms <= 0) return;
    for (QWidget* w : {static_cast<QWidget*>(_title), static_cast<QWidget*>(_seal),
                       static_cast<QWidget*>(_card)}) {
        auto* fx = new QGraphicsOpacityEffect(w);
        fx->setOpacity(0.0);
        w->setGraphicsEffect(fx);
        auto* anim = new QPropertyAnimation(fx, "opacity", w);
        anim->setDuration(ms);
        anim->setStartValue(0.0);
        anim->setEndValue(1.0);
        anim->setEasingCurve(QEasingCurve::OutCubic);
        // The effect costs a redraw through an off-screen buffer; drop it once opaque.
        connect(anim, &QPropertyAnimation::finished, w, [w] { w->setGraphicsEffect(nullptr); });
        anim->start(QAbstractAnimation::DeleteWhenStopped);
    }
}

// ---- picker ----

void MenuFx::_layout_picker() {
    if (_picker_host->isVisible()) _picker_host->relayout();
}

void MenuFx::open_difficulty_picker() {
    _picker_host->open();
}

bool MenuFx::is_difficulty_picker_open() const {
    return _picker_host->isVisible();
}

void MenuFx::close_difficulty_picker() {
    _picker_host->hide();
}

void MenuFx::set_player_side(int side) {
    _picker->set_player_side(side);
}

void MenuFx::apply_difficulty(int index) {
    _picker->set_level(index);
    _layout_picker();
}

int MenuFx::selected_level() const {
    return _picker->selected_level();
}
int MenuFx::selected_side() const {
    return _picker->selected_side();
}

// ---- painting ----

void MenuFx::paintEvent(QPaintEvent* ev) {
    PaperPage::paintEvent(ev);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double cx = _canvas.center().x();
    // The glow line: a thin cinnabar thread that fades out at both ends.
    {
        const double y = _canvas.top() + GLOW_Y * _scale;
        const double half = 170.0 * _scale;
        QLinearGradient g(cx - half, y, cx + half, y);
        QColor c = Palette::CINNABAR;
        c.setAlpha(0);
        g.setColorAt(0.0, c);
        c.setAlpha(150);
        g.setColorAt(0.5, c);
        c.setAlpha(0);
        g.setColorAt(1.0, c);
        p.setPen(QPen(QBrush(g), std::max(1.0, 1.5 * _scale)));
        p.drawLine(QPointF(cx - half, y), QPointF(cx + half, y));
    }
    // The short rule under the title, in ink.
    {
        const double y = _canvas.top() + RULE_Y * _scale;
        const double half = 36.0 * _scale;
        QColor c = Palette::INK_SOFT;
        c.setAlpha(150);
        p.setPen(QPen(c, std::max(1.0, 2.0 * _scale), Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(cx - half, y), QPointF(cx + half, y));
    }
}

MenuSeal::MenuSeal(const QString& glyph, QWidget* parent) : QWidget(parent), _glyph(glyph) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void MenuSeal::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
    // A cinnabar seal: slightly uneven corners, the glyph cut out in paper.
    QPainterPath path;
    path.addRoundedRect(r, r.width() * 0.12, r.width() * 0.12);
    p.fillPath(path, Palette::CINNABAR);
    p.setPen(QPen(Palette::PAPER, std::max(1.0, r.width() * 0.04)));
    p.drawRoundedRect(
        r.adjusted(r.width() * 0.08, r.width() * 0.08, -r.width() * 0.08, -r.width() * 0.08),
        r.width() * 0.06, r.width() * 0.06);
    const int px = std::max(8, static_cast<int>(r.width() * 0.62));
    Fonts::draw_centered(p, Fonts::title(px), px, _glyph, r.center(), Palette::PAPER);
}

}  // namespace xq::ui
