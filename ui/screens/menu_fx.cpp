/*
 * Lays out, paints and animates the start menu. layout_for computes a set of rectangles from the
 * view size, the insets and the continue flag; relayout applies them to the child widgets and
 * stores them, and paintEvent reads the stored copy to draw two lines that are not widgets.
 * Resizing, showing and toggling the continue button all lead to relayout, which relies on the
 * widgets _build has created. The first relayout of a visible menu also starts a fade-in, guarded
 * by a flag that all instances share. The level picker sits in a host panel, and its presses are
 * passed on as the menu's own signals.
 */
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
#include "ui/kit/text_roles.h"
#include "ui/panels/level_picker.h"

namespace xq::ui {
namespace {

// Lives outside the class, so a menu page built again later in the same run does not fade in a
// second time.
bool g_entrance_played = false;

// The menu is laid out in text-role units (TextRoles::view_scale pixels each) as one
// column, at most COLUMN units wide, of rows with natural heights; the window's spare
// height first lets the card's buttons grow a little, then opens the gaps between the
// title, the card and the notes, so a tall phone is filled rather than left with empty
// bands above and below.
constexpr double COLUMN = 376.0;
// With the full column of 376 units the card is 338.4 wide, which leaves 294.4 inside the side
// padding.
constexpr double CARD_SHARE = 0.9;  // the card's width in the column
constexpr double CARD_PAD_X = 22.0, CARD_PAD_TOP = 14.0, CARD_PAD_BOTTOM = 16.0;
constexpr double EYEBROW_H = 24, TITLE_H = 64, RULE_GAP = 12, SUBTITLE_H = 30;
constexpr double CONTINUE_GAP = 12, CONTINUE_H = 56, CONTINUE_W = 240;
constexpr double SECTION_H = 40, CAPTION_H = 24, BUTTON_GAP = 10;
constexpr double WIDE_BUTTON_H = 56, SMALL_BUTTON_H = 52, BUTTON_GROWTH = 12;
constexpr double GENUINE_H = 22, HEALTH_LINES = 4, NOTE_LINE_H = 20, FOOT_H = 22;
constexpr double MIN_TOP = 8, MIN_BEFORE_CARD = 16, MIN_AFTER_CARD = 14, MIN_BOTTOM = 8;
constexpr double MAX_GAP = 80;
constexpr double SEAL_SIZE = 23;

// Must add up the same pieces that layout_for steps through for the card's children, or the last
// row would miss the bottom padding. With the natural heights 56 and 52 the sum is 354 units.
double card_height(double button_h, double small_h) {
    return CARD_PAD_TOP + SECTION_H + CAPTION_H + BUTTON_GAP + 3 * (button_h + BUTTON_GAP) +
           small_h + CARD_PAD_BOTTOM;
}

double notes_height() {
    // The genuine row, four notice lines and the foot row: 22 + 80 + 22 = 124 units.
    return GENUINE_H + HEALTH_LINES * NOTE_LINE_H + FOOT_H;
}

QLabel* make_label(const QString& name, const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setAlignment(Qt::AlignCenter);
    // Presses pass through the label to whatever lies beneath it, as the labels here are only for
    // reading.
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    return l;
}

// Swallows every press on the safe-inset strips.
class InputBlocker : public QWidget {
  public:
    using QWidget::QWidget;

  protected:
    // QWidget ignores a press by default, which would pass it on to the parent; accepting it ends
    // it here.
    void mousePressEvent(QMouseEvent* ev) override { ev->accept(); }
    void mouseReleaseEvent(QMouseEvent* ev) override { ev->accept(); }
};

}  // namespace

// ---- design table and scale ----

MenuFx::Layout MenuFx::layout_for(QSizeF view, const Insets& insets, bool continue_shown) {
    // The page rows are in page pixels, the card's children in pixels relative to the card.
    // Heights are added up in units and multiplied by u only when a rectangle is made.
    Layout L;
    const QRectF usable(insets.left(), insets.top(),
                        std::max(1.0, view.width() - insets.left() - insets.right()),
                        std::max(1.0, view.height() - insets.top() - insets.bottom()));
    const double u = TextRoles::view_scale(usable.size());
    L.unit = u;
    const double height_units = usable.height() / u;
    // Leaves 12 units on each side of a narrow window; at 400 units wide this is exactly the full
    // 376.
    const double column = std::min(COLUMN, usable.width() / u - 24.0);
    const double x0 = usable.center().x() - column * u / 2.0;

    // Natural heights, then the spare height: a share to the buttons, the rest to gaps.
    const double head = EYEBROW_H + TITLE_H + RULE_GAP + SUBTITLE_H +
                        (continue_shown ? CONTINUE_GAP + CONTINUE_H : 0.0);
    // The natural heights come to 654 units, or 722 with the continue button. A usable height of
    // 800 units without it leaves 146 to spare; a height below the natural sum leaves zero, and
    // the rows keep their natural sizes.
    double spare = height_units -
                   (MIN_TOP + head + MIN_BEFORE_CARD + card_height(WIDE_BUTTON_H, SMALL_BUTTON_H) +
                    MIN_AFTER_CARD + notes_height() + MIN_BOTTOM);
    spare = std::max(0.0, spare);
    // The button rows together take up to 30 percent of the spare height. Divided by 4 because the
    // card has four rows of buttons; with 146 units to spare, each row grows by 10.95, just under
    // the limit of 12.
    const double growth = std::min(BUTTON_GROWTH, spare * 0.3 / 4.0);
    spare -= 4.0 * growth;
    const double button_h = WIDE_BUTTON_H + growth, small_h = SMALL_BUTTON_H + growth;
    // The three gaps take 25, 30 and 25 percent of what remains. Continuing the example, 102.2
    // units are left after the buttons, so the top becomes 33.55, the gap before the card 46.66
    // and the gap after it 39.55.
    double top = MIN_TOP + std::min(MAX_GAP, spare * 0.25);
    const double before_card = MIN_BEFORE_CARD + std::min(MAX_GAP, spare * 0.3);
    const double after_card = MIN_AFTER_CARD + std::min(MAX_GAP, spare * 0.25);
    const double used = head + before_card + card_height(button_h, small_h) + after_card +
                        notes_height() + MIN_BOTTOM;
    // What the capped gaps leave over centres the whole column.
    top += std::max(0.0, (height_units - top - used) / 2.0);

    // y and h are units below the top of the usable area. A negative w means the full column; a
    // narrower row is centred in it, so the 240-unit continue button starts 68 units in from a
    // 376-unit column's edge.
    auto row = [&](double y, double h, double w = -1) {
        const double width = w < 0 ? column : w;
        return QRectF(x0 + (column - width) * u / 2.0, usable.top() + y * u, width * u, h * u);
    };
    double y = top;
    L.eyebrow = row(y, EYEBROW_H);
    y += EYEBROW_H;
    L.title = row(y, TITLE_H);
    y += TITLE_H;
    // Halfway through the gap between title and subtitle; paintEvent draws the rule there.
    L.rule_y = usable.top() + (y + RULE_GAP / 2.0) * u;
    y += RULE_GAP;
    L.subtitle = row(y, SUBTITLE_H);
    y += SUBTITLE_H;
    // When the button is not shown its rectangle stays empty and its gap and height are left out,
    // matching the head sum above.
    if (continue_shown) {
        y += CONTINUE_GAP;
        L.continue_btn = row(y, CONTINUE_H, CONTINUE_W);
        y += CONTINUE_H;
    }
    y += before_card;
    const double card_w = column * CARD_SHARE;
    L.card = row(y, card_height(button_h, small_h), card_w);
    y += card_height(button_h, small_h) + after_card;
    L.genuine = row(y, GENUINE_H);
    y += GENUINE_H;
    L.health = row(y, HEALTH_LINES * NOTE_LINE_H);
    y += HEALTH_LINES * NOTE_LINE_H;
    L.foot = row(y, FOOT_H);

    // Card children, relative to the card.
    const double inner = card_w - 2 * CARD_PAD_X;
    // Offsets count from the card's own corner, because these widgets are children of the card and
    // move with it.
    auto in_card = [&](double cy, double h, double x = CARD_PAD_X, double w = -1) {
        return QRectF(x * u, cy * u, (w < 0 ? inner : w) * u, h * u);
    };
    double cy = CARD_PAD_TOP;
    L.section = in_card(cy, SECTION_H);
    cy += SECTION_H;
    L.caption = in_card(cy, CAPTION_H);
    cy += CAPTION_H + BUTTON_GAP;
    L.ai = in_card(cy, button_h);
    cy += button_h + BUTTON_GAP;
    L.hot = in_card(cy, button_h);
    cy += button_h + BUTTON_GAP;
    L.endgame = in_card(cy, button_h);
    cy += button_h + BUTTON_GAP;
    // Two equal buttons with one gap between them: an inner width of 294.4 gives 142.2 each.
    const double half = (inner - BUTTON_GAP) / 2.0;
    L.settings = in_card(cy, small_h, CARD_PAD_X, half);
    L.exit = in_card(cy, small_h, CARD_PAD_X + half + BUTTON_GAP, half);
    L.glow_y = L.eyebrow.top() + 4.0 * u;
    return L;
}

QRectF MenuFx::control_rect(const QString& name, QSizeF view, bool continue_shown) {
    // Uses default insets, so the answer matches a window without safe-area strips.
    const Layout L = layout_for(view, Insets(), continue_shown);
    const QPointF card = L.card.topLeft();
    // Card children are stored relative to the card, so its corner is added to give page
    // coordinates. The continue button and the card are in page coordinates already, and an
    // unknown name yields an empty rectangle.
    if (name == QLatin1String("btn_ai")) return L.ai.translated(card);
    if (name == QLatin1String("btn_hot")) return L.hot.translated(card);
    if (name == QLatin1String("endgame_btn")) return L.endgame.translated(card);
    if (name == QLatin1String("settings_btn")) return L.settings.translated(card);
    if (name == QLatin1String("exit_btn")) return L.exit.translated(card);
    if (name == QLatin1String("continue_btn")) return L.continue_btn;
    if (name == QLatin1String("card")) return L.card;
    return {};
}

bool MenuFx::entrance_played() {
    return g_entrance_played;
}
void MenuFx::reset_entrance_for_tests() {
    // Lets the next relayout of a visible menu play the fade-in again.
    g_entrance_played = false;
}

// ---- construction ----

MenuFx::MenuFx(const PanelStyleSheet& sheet, QWidget* parent) : PaperPage(parent, true) {
    setObjectName(QStringLiteral("menu"));
    _build(sheet);
}

MenuFx::~MenuFx() = default;

// Creates all child widgets with their texts and signal links but gives them no geometry; that is
// left to relayout. Styling comes after the buttons exist and carry their object names.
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
    // One string serves both as the key of the text in the sheet and as the button's object name,
    // so the two must be changed together.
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
    _health->setWordWrap(true);  // its two long lines wrap on a phone's column
    // relayout may show the notice with its line break removed, so the full text is kept here for
    // the next pass to start from.
    _health->setProperty("xq_full_text", _health->text());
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
        // Buttons the sheet gave no style are captured with the kit's look, since _place sizes
        // every button through ClassicUI::button.
        if (!ClassicUI::has_style(b)) ClassicUI::capture_button(b);
    }

    _block_top = new InputBlocker(this);
    _block_bottom = new InputBlocker(this);

    _picker = new LevelPicker();
    _picker_host =
        new PanelHost(this, _picker, QSizeF(LevelPicker::DESIGN_WIDTH, LevelPicker::DESIGN_HEIGHT));
    _picker_host->setObjectName(QStringLiteral("level_picker_host"));
    // The host reports its scale each time it has laid out the panel, and the picker takes it from
    // there.
    connect(_picker_host, &PanelHost::laid_out, _picker, &LevelPicker::set_scale);
    connect(_picker, &LevelPicker::side_pressed, this, &MenuFx::player_side_selected);
    connect(_picker, &LevelPicker::level_pressed, this, [this](int i) {
        // The choice is stored and the picker hidden before the signal goes out, so a listener
        // finds the picker closed and selected_level already up to date.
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
    // Works from the event's size and asks for the insets again, since they can change along with
    // the window.
    relayout(QSizeF(ev->size()), InkUI::safe_insets(QSizeF(ev->size()), this));
}

void MenuFx::showEvent(QShowEvent* ev) {
    PaperPage::showEvent(ev);
    // Needed besides the resize handler: a resize that arrives before the page is visible does not
    // start the entrance, whereas here the page already counts as visible.
    relayout(QSizeF(size()), InkUI::safe_insets(QSizeF(size()), this));
}

// Sets geometry, role tag and text size in one go. Buttons take their size through ClassicUI so
// that their style is kept; other widgets get a new font only when the pixel size differs, which
// spares needless font changes on each pass.
void MenuFx::_place(QWidget* w, const QRectF& rect, TextRole role, QSizeF usable) {
    InkUI::place(w, rect);
    const int px = TextRoles::px(role, usable);
    TextRoles::tag(w, role);
    if (auto* b = qobject_cast<QPushButton*>(w)) {
        ClassicUI::button(b, px);
    } else if (w->font().pixelSize() != px) {
        w->setFont(Fonts::chinese(px));
    }
}

void MenuFx::relayout(QSizeF view, const Insets& insets) {
    // An empty view has no room to divide, and the last good layout stays stored.
    if (view.isEmpty()) return;
    _view = view;
    _insets = insets;
    const Layout L = layout_for(view, insets, _continue_shown);
    _scale = L.unit;
    _layout = L;
    const QSizeF usable(std::max(1.0, view.width() - insets.left() - insets.right()),
                        std::max(1.0, view.height() - insets.top() - insets.bottom()));
    // Spans the whole column from its first row to its last; paintEvent takes its centre, which
    // follows the usable area and not the window when the side insets differ.
    _canvas = L.eyebrow.united(L.foot);

    _place(_eyebrow, L.eyebrow, TextRole::NOTE, usable);
    _place(_title, L.title, TextRole::TITLE, usable);
    _place(_subtitle, L.subtitle, TextRole::BODY, usable);
    // The seal sits just right of the title's last glyph, a little above its middle.
    {
        // Measured after _place has set the title's font, otherwise the width would belong to the
        // previous size.
        const QFontMetricsF fm(_title->font());
        const double text_w = fm.horizontalAdvance(_title->text());
        const double side = SEAL_SIZE * L.unit;
        const QRectF t = _title->geometry();
        // With a unit of 1, a title centred at (200, 100) and text 160 wide, the seal's left edge
        // is at 285 and its top at 80.45. Thus 85 percent of it lies above the title's middle.
        InkUI::place(_seal, QRectF(t.center().x() + text_w / 2.0 + 5.0 * L.unit,
                                   t.center().y() - side * 0.85, side, side));
    }
    _continue->setVisible(_continue_shown);
    if (_continue_shown) _place(_continue, L.continue_btn, TextRole::BUTTON, usable);
    // Set directly and not through _place, as the frame has no text of its own to size.
    InkUI::place(_card, L.card);
    _place(_section, L.section, TextRole::SECTION, usable);
    _place(_caption, L.caption, TextRole::NOTE, usable);
    for (auto [w, r] : {std::pair<QWidget*, QRectF>{_ai, L.ai},
                        {_hot, L.hot},
                        {_endgame, L.endgame},
                        {_settings, L.settings},
                        {_exit, L.exit}}) {
        _place(w, r, TextRole::BUTTON, usable);
    }
    _place(_genuine, L.genuine, TextRole::NOTE, usable);
    _place(_health, L.health, TextRole::NOTE, usable);
    {
        // The notice's two sentences keep their own lines where each fits: on a desktop
        // window the notice may spread past the column, as wide as the column's margins
        // allow; on a phone they flow as one paragraph rather than leaving short broken
        // lines.
        const QString full = _health->property("xq_full_text").toString();
        const QFontMetricsF fm(_health->font());
        double widest = 0.0;
        // Finds the longest line of the notice. Rounding up and adding 2 pixels keeps a line that
        // just fits from wrapping: 300.2 becomes 303.
        for (const QString& line : full.split(QLatin1Char('\n')))
            widest = std::max(widest, std::ceil(fm.horizontalAdvance(line)) + 2.0);
        const double room = usable.width() - 24.0 * L.unit;
        QRectF r = L.health;
        // At a unit of 1 with a 376-wide row and a longest line of 500, a usable width of 800
        // leaves room for 776, so the label widens to 500 around the same centre. With a usable
        // width of 400 the room is 376 and the row stays as it is.
        if (widest > r.width() && widest <= room) {
            r.setWidth(widest);
            r.moveCenter(L.health.center());
            InkUI::place(_health, r);
        }
        // r is the widened rectangle if the step above applied, so this test asks whether each
        // line fits the final width. If not, the break is removed and word wrap takes over.
        _health->setText(widest <= r.width() ? full : QString(full).remove(QLatin1Char('\n')));
    }
    _place(_foot, L.foot, TextRole::NOTE, usable);
    {
        const QRectF f = L.foot;
        // The right-hand 30 percent of the foot row, so the version shares that line with the
        // centred foot text.
        const double w = f.width() * 0.3;
        _place(_version, QRectF(f.right() - w, f.top(), w, f.height()), TextRole::NOTE, usable);
    }

    InkUI::place(_block_top, QRectF(0, 0, view.width(), insets.top()));
    InkUI::place(_block_bottom,
                 QRectF(0, view.height() - insets.bottom(), view.width(), insets.bottom()));
    // Without an inset the strip has no height and is hidden. Raising both puts them above the
    // buttons, where presses reach them first.
    _block_top->setVisible(insets.top() > 0);
    _block_bottom->setVisible(insets.bottom() > 0);
    _block_top->raise();
    _block_bottom->raise();

    _layout_picker();
    // Started only after everything has its place, and only while the page can be seen, so the
    // single entrance is not spent on a hidden page.
    if (!g_entrance_played && isVisible()) _play_entrance();
    InkUI::apply_mobile_font_scale(this, {QStringLiteral("level_picker_host")});
    // The two painted lines move with the layout even when the window's size stays the same, as
    // when the continue button appears, so a repaint is requested.
    update();
}

void MenuFx::set_continue_visible(bool shown) {
    // Repeating the current state costs nothing; a real change moves every row below the subtitle
    // and can resize the buttons too.
    if (_continue_shown == shown) return;
    _continue_shown = shown;
    // Reuses the insets of the last layout. With an empty size the flag is just stored, and the
    // next relayout applies it.
    if (!size().isEmpty()) relayout(QSizeF(size()), _insets);
}

void MenuFx::set_version_text(const QString& version) {
    _version->setText(version);
    // An empty text hides the label again.
    _version->setVisible(!version.isEmpty());
}

// ---- entrance ----

void MenuFx::_play_entrance() {
    // Set before the duration is checked, so an entrance scaled down to nothing counts as played
    // and does not start later when animations are turned back on.
    g_entrance_played = true;
    // A scaled length of 0.25 seconds gives 250 ms; anything under one millisecond becomes 0 and
    // leaves the widgets fully opaque.
    const int ms = static_cast<int>(ui::scaled_seconds(ENTRANCE_SECONDS) * 1000.0);
    if (ms <= 0) return;
    // The effect on the card covers the labels and buttons inside it, so these three widgets are
    // enough for the fade.
    for (QWidget* w : {static_cast<QWidget*>(_title), static_cast<QWidget*>(_seal),
                       static_cast<QWidget*>(_card)}) {
        auto* fx = new QGraphicsOpacityEffect(w);
        fx->setOpacity(0.0);
        w->setGraphicsEffect(fx);
        // Owned by the widget and not by the effect: clearing the effect deletes it, and that
        // happens while the animation is still sending its finished signal.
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
    // A closed picker is left alone, so resizing the menu does no work for it.
    if (_picker_host->isVisible()) _picker_host->relayout();
}

void MenuFx::open_difficulty_picker() {
    _picker_host->open();
}

bool MenuFx::is_difficulty_picker_open() const {
    // There is no separate flag: open means the host is visible. It therefore also reads as closed
    // while the menu itself is hidden.
    return _picker_host->isVisible();
}

void MenuFx::close_difficulty_picker() {
    // Hides the host without destroying anything, so the picker keeps its level and side for the
    // next opening.
    _picker_host->hide();
}

void MenuFx::set_player_side(int side) {
    _picker->set_player_side(side);
}

// Sets the level from code. Unlike a press in the picker, this function neither closes it nor
// emits difficulty_selected.
void MenuFx::apply_difficulty(int index) {
    _picker->set_level(index);
    _layout_picker();
}

int MenuFx::selected_level() const {
    // The picker is the one holder of the level and the side; the menu keeps no copy that could
    // fall out of step.
    return _picker->selected_level();
}
int MenuFx::selected_side() const {
    return _picker->selected_side();
}

// ---- painting ----

void MenuFx::paintEvent(QPaintEvent* ev) {
    // The base page paints first so that the lines lie on top of its background. Child widgets are
    // painted after their parent, so labels cover the lines where they meet.
    PaperPage::paintEvent(ev);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double cx = _canvas.center().x();
    // The glow line: a thin cinnabar thread that fades out at both ends.
    {
        const double y = _layout.glow_y;
        const double half = 90.0 * _scale;
        // The thread is 180 units long. Its end colours are cinnabar with alpha 0, so it fades by
        // transparency alone and its hue stays the same.
        QLinearGradient g(cx - half, y, cx + half, y);
        QColor c = Palette::CINNABAR;
        c.setAlpha(0);
        g.setColorAt(0.0, c);
        c.setAlpha(150);
        g.setColorAt(0.5, c);
        c.setAlpha(0);
        g.setColorAt(1.0, c);
        // At least one pixel wide: at a scale of 1 the computed 0.8 is raised to 1, at a scale of
        // 2 it is 1.6.
        p.setPen(QPen(QBrush(g), std::max(1.0, 0.8 * _scale)));
        p.drawLine(QPointF(cx - half, y), QPointF(cx + half, y));
    }
    // The short rule under the title, in ink.
    {
        const double y = _layout.rule_y;
        // A rule 40 units long in total, with the same one-pixel lower limit on its pen.
        const double half = 20.0 * _scale;
        QColor c = Palette::INK_SOFT;
        c.setAlpha(150);
        p.setPen(QPen(c, std::max(1.0, 1.1 * _scale), Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(cx - half, y), QPointF(cx + half, y));
    }
}

MenuSeal::MenuSeal(const QString& glyph, QWidget* parent) : QWidget(parent), _glyph(glyph) {
    // Decoration only, so presses go to the page behind it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void MenuSeal::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Drawn one pixel inside the widget, so the smoothed edge is not clipped.
    paint(p, QRectF(rect()).adjusted(1, 1, -1, -1), _glyph);
}

// Works from its arguments alone. All proportions follow the width of r, so r should be square.
// The render hint and pen set here stay on the painter; a caller that draws more must save and
// restore them itself.
void MenuSeal::paint(QPainter& p, const QRectF& r, const QString& glyph) {
    p.setRenderHint(QPainter::Antialiasing);
    // A cinnabar seal: slightly uneven corners, the glyph cut out in paper.
    QPainterPath path;
    // For a rectangle 50 wide the corner radius is 6, the paper border is inset by 4 and its pen
    // is 2 thick.
    path.addRoundedRect(r, r.width() * 0.12, r.width() * 0.12);
    p.fillPath(path, Palette::CINNABAR);
    p.setPen(QPen(Palette::PAPER, std::max(1.0, r.width() * 0.04)));
    p.drawRoundedRect(
        r.adjusted(r.width() * 0.08, r.width() * 0.08, -r.width() * 0.08, -r.width() * 0.08),
        r.width() * 0.06, r.width() * 0.06);
    // The glyph takes 62 percent of the width, cut to whole pixels: 21 gives 13. The lower limit
    // of 8 applies once the seal is narrower than about 13 pixels.
    const int px = std::max(8, static_cast<int>(r.width() * 0.62));
    Fonts::draw_centered(p, Fonts::title(px), px, glyph, r.center(), Palette::PAPER);
}

}  // namespace xq::ui
