/*
 * Builds a settings card with two sound switches, a music volume slider and six buttons, and keeps
 * it in step with a shared Sound object. Sound holds the real state: a press or a drag only asks
 * it for a change, and its listeners call the _refresh methods, which redraw the controls. The
 * copy, paste, rules and privacy buttons are passed on as signals, while the close button hides
 * the host. The listeners are taken in the constructor and given back in the destructor, so Sound
 * must outlive the panel.
 */
#include "ui/panels/settings_panel.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <cmath>

#include "ui/kit/classic_ui.h"
#include "ui/kit/fonts.h"
#include "ui/kit/ink_ui.h"
#include "ui/kit/palette.h"
#include "ui/kit/panel_frame.h"
#include "ui/kit/panel_host.h"
#include "ui/kit/text_roles.h"

namespace xq::ui {
namespace {

// Design positions inside the 600 x 680 panel; the buttons in pairs of button size.
constexpr int PAD = 48;
constexpr QRect TITLE_RECT(PAD, 28, 504, 64);
// The cinnabar stroke sits under the title's box: inside it the brush glyphs run over it.
constexpr int TITLE_STROKE_Y = TITLE_RECT.y() + TITLE_RECT.height() + 6;
constexpr int ROW_H = 76;
constexpr int SFX_Y = 116, BGM_Y = 204, VOLUME_Y = 292;
// These three have y 0 and are moved down to their row with translated(). The switch and the
// number both end at x 552 (432 + 120 and 468 + 84), which leaves the same margin of 48 on the
// right as PAD does on the left in a 600 wide panel.
constexpr QRect TOGGLE_AT(432, 0, 120, ROW_H);
constexpr QRect SLIDER_AT(200, 0, 262, ROW_H);
constexpr QRect NUMBER_AT(468, 0, 84, ROW_H);
// Two columns of 242 with 20 between them: the left one covers x 48 to 290, the right one 310 to
// 552. The rows are 88 apart, which leaves 12 between buttons 76 high.
constexpr QRect COPY_POSITION_RECT(PAD, 392, 242, 76);
constexpr QRect COPY_GAME_RECT(310, 392, 242, 76);
constexpr QRect PASTE_RECT(PAD, 480, 242, 76);
constexpr QRect RULES_RECT(310, 480, 242, 76);
constexpr QRect PRIVACY_RECT(PAD, 568, 242, 76);
constexpr QRect CLOSE_RECT(310, 568, 242, 76);

// The name serves as both the object name and the style selector, so the colour rule reaches this
// label alone. It must therefore be a valid style sheet identifier, without spaces.
QLabel* make_label(QWidget* parent, const QString& name, const QString& text, TextRole role,
                   const QColor& colour) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setFont(TextRoles::panel_font(role));
    TextRoles::tag(l, role);
    l->setStyleSheet(QStringLiteral("QLabel#%1 { color: %2; background: transparent; }")
                         .arg(name, Palette::css(colour)));
    return l;
}

// The handle is a circle: 34 plus two borders of 3 makes 40 across, and the radius is half of
// that. Its height comes from the groove, 10 plus 15 above and below through the negative margin,
// again 40. Change the groove, margin, border and radius together, or the handle loses its shape.
QString slider_sheet() {
    return QStringLiteral(
               "QSlider::groove:horizontal { height: 10px; background: %1; border-radius: 5px; }"
               "QSlider::sub-page:horizontal { background: %2; border-radius: 5px; }"
               "QSlider::add-page:horizontal { background: %1; border-radius: 5px; }"
               "QSlider::handle:horizontal { background: %3; border: 3px solid %2; width: 34px;"
               " height: 34px; margin: -15px 0; border-radius: 20px; }"
               "QSlider::handle:horizontal:hover { border-color: %4; }"
               "QSlider { background: transparent; }")
        .arg(Palette::css(Palette::PAPER_DEEP), Palette::css(Palette::CINNABAR),
             Palette::css(Palette::PAPER), Palette::css(Palette::INK));
}

}  // namespace

// Looks up a control's place by its object name, in panel design units. For "bgm_toggle" the
// switch shape at (432, 0) moves down by 204 and gives (432, 204, 120, 76). An unknown name gives
// a null rectangle, so a misspelt name would leave a button with no size rather than raise an
// error.
QRect SettingsPanel::design_rect(const QString& name) {
    if (name == QLatin1String("sfx_toggle")) return TOGGLE_AT.translated(0, SFX_Y);
    if (name == QLatin1String("bgm_toggle")) return TOGGLE_AT.translated(0, BGM_Y);
    if (name == QLatin1String("volume_slider")) return SLIDER_AT.translated(0, VOLUME_Y);
    if (name == QLatin1String("copy_position_btn")) return COPY_POSITION_RECT;
    if (name == QLatin1String("copy_game_btn")) return COPY_GAME_RECT;
    if (name == QLatin1String("paste_btn")) return PASTE_RECT;
    if (name == QLatin1String("privacy_btn")) return PRIVACY_RECT;
    if (name == QLatin1String("rules_btn")) return RULES_RECT;
    if (name == QLatin1String("close_btn")) return CLOSE_RECT;
    return {};
}

QString SettingsPanel::toggle_caption(bool on) {
    return on ? QStringLiteral("开") : QStringLiteral("关");
}

// Builds the whole style anew on each call, because the on or off colour runs through the frame
// and the text of all four states. Only the pressed state differs beyond that, with a deeper
// paper. The caption is set here too, so colour and word cannot drift apart.
void SettingsPanel::_style_toggle(QPushButton* b, bool on) {
    // On: ink-dark frame and text. Off: cinnabar frame and text.
    const QColor c = on ? Palette::INK : Palette::CINNABAR;
    ControlStyle cs;
    cs.frames[style_state::NORMAL] = InkUI::box(Palette::PAPER, c);
    cs.frames[style_state::HOVER] = InkUI::box(Palette::PAPER, c);
    cs.frames[style_state::PRESSED] = InkUI::box(Palette::PAPER_DEEP, c);
    cs.frames[style_state::FOCUS] = InkUI::box(Palette::PAPER, c);
    for (const char* s :
         {style_state::NORMAL, style_state::HOVER, style_state::PRESSED, style_state::FOCUS}) {
        cs.colours[s] = c;
    }
    // The width is set in one pass over the finished map, so a frame added above gets the same
    // border.
    for (auto it = cs.frames.begin(); it != cs.frames.end(); ++it) it->border_width = 2;
    cs.font_size = TextRoles::panel_px(TextRole::BUTTON);
    ClassicUI::set_applied_style(b, cs);
    TextRoles::tag(b, TextRole::BUTTON);
    b->setText(toggle_caption(on));
}

// The order matters in places: the controls exist before the panel is handed to its host, and the
// listeners and first refreshes come last because they write to the switches, the slider and the
// number.
SettingsPanel::SettingsPanel(Sound& sound, const PanelStyleSheet& sheet, QWidget* window)
    : QObject(window), _sound(sound) {
    // Keys are plain ASCII, but the fallback captions are Chinese and must be decoded as UTF-8;
    // read as Latin-1 they would turn into garbage.
    auto t = [&](const char* key, const char* fallback) {
        return sheet.text(QLatin1String(key), QString::fromUtf8(fallback));
    };
    _panel = new PanelFrame(nullptr, TITLE_STROKE_Y);
    _panel->setObjectName(QStringLiteral("settings_panel"));
    _panel->setFont(Fonts::chinese(20));
    auto* title = make_label(_panel, QStringLiteral("title"), t("title", "设置"), TextRole::SECTION,
                             Palette::INK);
    title->setAlignment(Qt::AlignCenter);
    title->setGeometry(TITLE_RECT);

    // The label is as high as its row and centred in it, which lines it up with the control beside
    // it. It ends at x 48 + 150 = 198, just short of the slider at 200.
    auto row_label = [&](const char* name, const QString& text, int y) {
        auto* l = make_label(_panel, QLatin1String(name), text, TextRole::BODY, Palette::INK);
        l->setGeometry(PAD, y, 150, ROW_H);
        l->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    };
    row_label("sfx_label", t("sfx", "音效"), SFX_Y);
    row_label("bgm_label", t("bgm", "背景音乐"), BGM_Y);
    row_label("volume_label", t("volume", "音量"), VOLUME_Y);

    _sfx = new QPushButton(_panel);
    _sfx->setObjectName(QStringLiteral("sfx_toggle"));
    _sfx->setGeometry(TOGGLE_AT.translated(0, SFX_Y));
    _bgm = new QPushButton(_panel);
    _bgm->setObjectName(QStringLiteral("bgm_toggle"));
    _bgm->setGeometry(TOGGLE_AT.translated(0, BGM_Y));
    for (QPushButton* b : {_sfx, _bgm}) b->setCursor(Qt::PointingHandCursor);

    _slider = new QSlider(Qt::Horizontal, _panel);
    _slider->setObjectName(QStringLiteral("volume_slider"));
    _slider->setRange(0, 100);
    _slider->setSingleStep(1);
    _slider->setPageStep(10);
    _slider->setGeometry(SLIDER_AT.translated(0, VOLUME_Y));
    _slider->setStyleSheet(slider_sheet());
    _number = make_label(_panel, QStringLiteral("volume_number"), QString(), TextRole::BODY,
                         Palette::INK_SOFT);
    _number->setGeometry(NUMBER_AT.translated(0, VOLUME_Y));
    _number->setAlignment(Qt::AlignVCenter | Qt::AlignRight);

    _privacy = new QPushButton(t("privacy", "隐私政策"), _panel);
    _privacy->setObjectName(QStringLiteral("privacy_btn"));
    _rules = new QPushButton(t("rules", "玩法说明"), _panel);
    _rules->setObjectName(QStringLiteral("rules_btn"));
    _close = new QPushButton(t("close", "关闭"), _panel);
    _close->setObjectName(QStringLiteral("close_btn"));
    _copy_position = new QPushButton(t("copy_position", "复制局面"), _panel);
    _copy_position->setObjectName(QStringLiteral("copy_position_btn"));
    _copy_game = new QPushButton(t("copy_game", "复制棋谱"), _panel);
    _copy_game->setObjectName(QStringLiteral("copy_game_btn"));
    _paste = new QPushButton(t("paste", "粘贴"), _panel);
    _paste->setObjectName(QStringLiteral("paste_btn"));
    // The places are found through the object names, so each name has to be set before this loop.
    for (QPushButton* b : {_copy_position, _copy_game, _paste, _privacy, _rules, _close})
        b->setGeometry(design_rect(b->objectName()));
    const int button_px = TextRoles::panel_px(TextRole::BUTTON);
    for (QPushButton* b : {_copy_position, _copy_game, _paste, _privacy, _rules, _close}) {
        // The comparison gives the close button alone the true variant of the ink style.
        InkUI::button(b, b == _close, button_px);
        TextRoles::tag(b, TextRole::BUTTON);
    }
    ClassicUI::apply(_panel, sheet);
    _panel->setFont(Fonts::chinese(20));

    _host = new PanelHost(window, _panel, QSizeF(DESIGN_WIDTH, DESIGN_HEIGHT));
    _host->setObjectName(QStringLiteral("settings_host"));

    // The handler flips the state held by Sound and leaves the button alone. The new caption and
    // colour arrive through the listener connected below, so a change made elsewhere shows in the
    // same way.
    connect(_sfx, &QPushButton::clicked, this, [this] { _sound.set_sfx(!_sound.sfx_enabled()); });
    connect(_bgm, &QPushButton::clicked, this, [this] { _sound.set_bgm(!_sound.bgm_enabled()); });
    // Slider steps 0 to 100 become a volume from 0.0 to 1.0, so 35 is sent as 0.35. Dividing by
    // 100.0 and not 100 avoids integer division, which would give 0 for every step below 100.
    connect(_slider, &QSlider::valueChanged, this,
            [this](int v) { _sound.set_bgm_volume(v / 100.0); });
    connect(_privacy, &QPushButton::clicked, this, &SettingsPanel::privacy_requested);
    connect(_rules, &QPushButton::clicked, this, &SettingsPanel::rules_requested);
    connect(_close, &QPushButton::clicked, this, &SettingsPanel::close);
    connect(_copy_position, &QPushButton::clicked, this, &SettingsPanel::copy_position_requested);
    connect(_copy_game, &QPushButton::clicked, this, &SettingsPanel::copy_game_requested);
    connect(_paste, &QPushButton::clicked, this, &SettingsPanel::paste_requested);

    // The callbacks capture this, so the returned handles are kept for the destructor.
    _sfx_listener = _sound.connect_sfx_toggled([this](bool on) { _refresh_sfx(on); });
    _bgm_listener = _sound.connect_bgm_toggled([this](bool on) { _refresh_bgm(on); });
    _volume_listener = _sound.connect_bgm_volume_changed([this](double v) { _refresh_volume(v); });
    // The switches and the number were created without text, so these calls give them their first
    // content.
    _refresh_sfx(_sound.sfx_enabled());
    _refresh_bgm(_sound.bgm_enabled());
    _refresh_volume(_sound.bgm_volume());
}

// Without these calls Sound would keep callbacks that point to a destroyed panel and run them at
// the next change.
SettingsPanel::~SettingsPanel() {
    _sound.disconnect(_sfx_listener);
    _sound.disconnect(_bgm_listener);
    _sound.disconnect(_volume_listener);
}

// Reads all three values again before showing, so the card opens with the state Sound has at that
// moment.
void SettingsPanel::open() {
    _refresh_sfx(_sound.sfx_enabled());
    _refresh_bgm(_sound.bgm_enabled());
    _refresh_volume(_sound.bgm_volume());
    _host->open();
}

void SettingsPanel::close() {
    _host->hide();
}

// isVisible() also depends on the parents, so this is false while the window itself is hidden,
// even if the panel was opened.
bool SettingsPanel::is_open() const {
    return _host->isVisible();
}

void SettingsPanel::_refresh_sfx(bool on) {
    _style_toggle(_sfx, on);
}

void SettingsPanel::_refresh_bgm(bool on) {
    _style_toggle(_bgm, on);
}

// Runs during a drag as well, since the slider's own change comes back through the volume
// listener. The blocked signal stops that circle: a stored 0.504 puts the slider on 50, and
// without the block this would be sent back and overwrite the volume with 0.50. The slider still
// repaints, because only its signals are held back.
void SettingsPanel::_refresh_volume(double v) {
    // The small addition makes up for binary fractions: 0.29 * 100.0 comes out just under 29, and
    // rounding down alone would show 28.
    const int percent = static_cast<int>(std::floor(v * 100.0 + 1e-9));
    {
        // Showing the stored value is not a new change.
        const QSignalBlocker block(_slider);
        _slider->setValue(static_cast<int>(std::lround(v * 100.0)));
    }
    _number->setText(QString::number(percent));
}

}  // namespace xq::ui
