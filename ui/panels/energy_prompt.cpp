// EnergyPrompt and EnergyDisplay.
//   1. building the prompt
//   2. showing and the countdown
//   3. the watch button and the advertising events
//   4. the display
#include "ui/panels/energy_prompt.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/kit/classic_ui.h"
#include "ui/kit/fonts.h"
#include "ui/kit/ink_ui.h"
#include "ui/kit/palette.h"
#include "ui/kit/panel_frame.h"
#include "ui/kit/panel_style_sheet.h"
#include "ui/kit/text_roles.h"

namespace xq::ui {

namespace {

// These texts are swapped as the prompt's state changes, unlike the close caption, which is looked
// up once in the style sheet.
const char* const TEXT_FULL_TITLE = "精力已满";
const char* const TEXT_EMPTY_TITLE = "精力已用完";
const char* const TEXT_NO_WAIT = "无需等待恢复";
const char* const TEXT_FULL_DETAIL = "精力已全部恢复，可继续挑战残局。";
const char* const TEXT_WATCH_DETAIL = "观看完整激励视频可恢复全部精力。";
const char* const TEXT_WATCH = "观看广告恢复精力";
const char* const TEXT_WATCH_FULL = "精力已满";
const char* const TEXT_WATCH_LIMIT = "今日不可观看";
const char* const TEXT_PREPARING = "广告准备中…";

// The style rule selects by object name, so the colour stays on this label; the name must
// therefore be one that is valid in a style-sheet selector.
QLabel* line(QWidget* parent, const char* name, const QFont& font, const QColor& colour) {
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setFont(font);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    l->setStyleSheet(QStringLiteral("QLabel#%1 { color: %2; background: transparent; }")
                         .arg(QString::fromLatin1(name), Palette::css(colour)));
    return l;
}

}  // namespace

// ---- 1. building the prompt ----------------------------------------------------------------

EnergyPrompt::EnergyPrompt(QWidget* parent, EnergySystem& energy, RewardedAds& ads,
                           Scheduler& scheduler, const QString& assets_dir)
    : PanelHost(parent, new PanelFrame, QSizeF(DESIGN_WIDTH, DESIGN_HEIGHT)),
      _energy(energy),
      _ads(ads),
      _scheduler(scheduler) {
    QWidget* root = panel();
    root->setObjectName(QStringLiteral("energy_prompt"));
    // The paper card paints itself, rounded corners and all: a styled plain widget would
    // fill its whole square behind the rounded border.
    const PanelStyleSheet sheet =
        PanelStyleSheet::load(assets_dir, QStringLiteral("energy_prompt"));

    _title = line(root, "title", TextRoles::panel_font(TextRole::SECTION), Palette::INK);
    _countdown = line(root, "countdown", TextRoles::panel_font(TextRole::BODY), Palette::CINNABAR);
    _detail =
        line(root, "detail", Fonts::body(TextRoles::panel_px(TextRole::BODY)), Palette::INK_SOFT);
    TextRoles::tag(_title, TextRole::SECTION);
    TextRoles::tag(_countdown, TextRole::BODY);
    TextRoles::tag(_detail, TextRole::BODY);
    _watch = new QPushButton(QString::fromUtf8(TEXT_WATCH), root);
    _watch->setObjectName(QStringLiteral("btn_watch"));
    _close = new QPushButton(sheet.text("close", "稍后再说"), root);
    _close->setObjectName(QStringLiteral("btn_close"));
    ClassicUI::apply(root, sheet);
    InkUI::button(_watch, true, TextRoles::panel_px(TextRole::BUTTON));
    InkUI::button(_close, false, TextRoles::panel_px(TextRole::BUTTON));
    for (QPushButton* b : {_watch, _close}) {
        TextRoles::tag(b, TextRole::BUTTON);
        b->setMinimumHeight(76);
        b->setCursor(Qt::PointingHandCursor);
    }

    auto* v = new QVBoxLayout(root);
    v->setContentsMargins(24, 28, 24, 28);
    v->setSpacing(14);
    v->addWidget(_title);
    v->addWidget(_countdown);
    // The detail text takes all the spare height, so messages of different lengths do not move the
    // buttons while they fit.
    v->addWidget(_detail, 1);
    auto* row = new QHBoxLayout;
    row->setSpacing(14);
    row->addWidget(_close, 2);
    row->addWidget(_watch, 3);
    v->addLayout(row);

    connect(_watch, &QPushButton::clicked, this, [this] { _on_watch(); });
    connect(_close, &QPushButton::clicked, this, [this] { hide_prompt(); });
    // The panel already sits in the host's scene, so children added since do not
    // show by themselves.
    for (QWidget* w : root->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) w->show();
    root->layout()->activate();

    // These are not Qt connections, so Qt does not drop them when the prompt is deleted. Each
    // handler captures this, and the stored connections are what the destructor needs to undo
    // them.
    _energy_conn =
        _energy.energy_changed.connect([this](int c, int m) { _on_energy_changed(c, m); });
    // Messages that arrive while the prompt is closed are dropped; show_prompt writes a fresh
    // detail text anyway.
    _status_conn = _ads.energy_ad_status_changed.connect([this](const std::string& m) {
        if (is_open()) _detail->setText(QString::fromStdString(m));
    });
    _failed_conn = _ads.energy_ad_failed.connect([this](const std::string& m) {
        if (is_open()) _on_failed(QString::fromStdString(m));
    });
    // The button is enabled even when the prompt is already closed, which undoes the disabling in
    // _on_watch. The next show_prompt decides its state again from the energy and the daily limit.
    _granted_conn = _ads.energy_reward_granted.connect([this] {
        _watch->setEnabled(true);
        if (is_open()) hide_prompt();
    });
}

// The tick and the four handlers all capture this, so they are removed before the object goes. The
// energy system and the ads object are used here and must outlive the prompt.
EnergyPrompt::~EnergyPrompt() {
    _stop_ticks();
    _energy.energy_changed.disconnect(_energy_conn);
    _ads.energy_ad_status_changed.disconnect(_status_conn);
    _ads.energy_ad_failed.disconnect(_failed_conn);
    _ads.energy_reward_granted.disconnect(_granted_conn);
}

// ---- 2. showing and the countdown -------------------------------------------------------

void EnergyPrompt::refresh_countdown() {
    // Only the title and countdown are touched. This runs on every tick, and rewriting the detail
    // line here would wipe out an advertising message within a second.
    const bool full = _energy.is_full();
    _title->setText(QString::fromUtf8(full ? TEXT_FULL_TITLE : TEXT_EMPTY_TITLE));
    _countdown->setText(full ? QString::fromUtf8(TEXT_NO_WAIT)
                             : QString::fromStdString(_energy.get_countdown_text()));
}

// Shared by show_prompt and _on_energy_changed, so the prompt looks the same whether energy was
// full on opening or filled up while it was open.
void EnergyPrompt::_set_full() {
    _detail->setText(QString::fromUtf8(TEXT_FULL_DETAIL));
    _watch->setText(QString::fromUtf8(TEXT_WATCH_FULL));
    _watch->setEnabled(false);
}

// Picks one of three states: full, advert available, or daily limit reached. Full is tested first,
// so a player who needs nothing is not told about the limit. Every branch sets the detail, the
// caption and the enabled flag, because an earlier showing may have left any of them changed.
void EnergyPrompt::show_prompt() {
    refresh_countdown();
    if (_energy.is_full()) {
        _set_full();
    } else if (_ads.can_watch_ad_today(RewardedAds::ENERGY_PURPOSE)) {
        _detail->setText(QString::fromUtf8(TEXT_WATCH_DETAIL));
        _watch->setText(QString::fromUtf8(TEXT_WATCH));
        _watch->setEnabled(true);
    } else {
        _detail->setText(QString::fromStdString(RewardedAds::get_daily_limit_message()));
        _watch->setText(QString::fromUtf8(TEXT_WATCH_LIMIT));
        _watch->setEnabled(false);
    }
    open();
    _start_ticks();
}

// The close button, the back key and a granted reward all close the prompt through here, so the
// timer does not run on behind a hidden panel.
void EnergyPrompt::hide_prompt() {
    _stop_ticks();
    hide();
}

// Returns true when the key was used to close the prompt and false when there was nothing to
// close.
bool EnergyPrompt::handle_back() {
    if (!is_open()) return false;
    hide_prompt();
    return true;
}

// Once a second while visible, like the energy system's own refresh.
void EnergyPrompt::_start_ticks() {
    // _tick is 0 when no timer runs. Without this test, showing the prompt twice would start a
    // second timer and lose the handle needed to cancel the first.
    if (_tick) return;
    _tick = _scheduler.call_every(EnergySystem::REFRESH_PERIOD_MS, [this] {
        if (is_open()) refresh_countdown();
    });
}

void EnergyPrompt::_stop_ticks() {
    if (_tick) _scheduler.cancel(_tick);
    // Clearing the handle makes a repeated stop harmless, as when the prompt is hidden and then
    // destroyed, and lets the next _start_ticks run.
    _tick = 0;
}

QString EnergyPrompt::title_text() const {
    return _title->text();
}
QString EnergyPrompt::countdown_text() const {
    return _countdown->text();
}
QString EnergyPrompt::detail_text() const {
    return _detail->text();
}

// ---- 3. the watch button and the advertising events -------------------------------------

void EnergyPrompt::_on_watch() {
    emit watch_ad_requested();
    // The button and text change before the request goes out. Should the request report a failure
    // before returning, _on_failed has the last word; in the reverse order its message would be
    // overwritten and the button left disabled. Disabling also stops a second click from sending
    // another request.
    _watch->setEnabled(false);
    _detail->setText(QString::fromUtf8(TEXT_PREPARING));
    _ads.request_energy_restore();
}

void EnergyPrompt::_on_energy_changed(int current, int maximum) {
    if (!is_open()) return;
    refresh_countdown();
    // Below the maximum, the detail and button stay as they are, so a gain from 2 to 3 of 5 does
    // not disturb an advert being prepared.
    if (current >= maximum) _set_full();
}

void EnergyPrompt::_on_failed(const QString& message) {
    _detail->setText(message);
    // The signal carries only text, so the daily limit is recognised by comparing it with the
    // exact message. Any other failure gives the button back for another try.
    if (message == QString::fromStdString(RewardedAds::get_daily_limit_message())) {
        _watch->setText(QString::fromUtf8(TEXT_WATCH_LIMIT));
        _watch->setEnabled(false);
    } else {
        _watch->setText(QString::fromUtf8(TEXT_WATCH));
        _watch->setEnabled(true);
    }
}

// ---- 4. the display ---------------------------------------------------------------------

EnergyDisplay::EnergyDisplay(EnergySystem& energy, QWidget* parent)
    : QWidget(parent), _energy(energy) {
    setObjectName(QStringLiteral("energy_display"));
    _count = line(this, "energy_count", Fonts::chinese(20), Palette::INK);
    // Replaces the centring set by line(): the count sits at the right edge and the countdown at
    // the left.
    _count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    _countdown = line(this, "energy_countdown", Fonts::chinese(16), Palette::INK_SOFT);
    _countdown->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 14, 0, 0);  // the bar is drawn in the top margin
    v->setSpacing(2);
    auto* row = new QHBoxLayout;
    row->addWidget(_countdown, 1);
    row->addWidget(_count);
    v->addLayout(row);
    // The signal's values are ignored because refresh reads the energy system itself. The direct
    // call below fills the labels before the first signal comes.
    _conn = _energy.energy_changed.connect([this](int, int) { refresh(); });
    refresh();
}

// The handler captures this, so it must be gone before the display is; the energy system has to
// outlive the display.
EnergyDisplay::~EnergyDisplay() {
    _energy.energy_changed.disconnect(_conn);
}

void EnergyDisplay::refresh() {
    _count->setText(count_text());
    _countdown->setText(countdown_text());
    // The labels repaint themselves on a new text, but the bar is drawn in paintEvent and needs
    // its own request.
    update();
}

void EnergyDisplay::set_text_sizes(int count_px, int countdown_px) {
    _count->setFont(Fonts::chinese(count_px));
    _countdown->setFont(Fonts::chinese(countdown_px));
}

QString EnergyDisplay::count_text() const {
    return QStringLiteral("%1 / %2").arg(_energy.get_current()).arg(_energy.max_energy());
}

QString EnergyDisplay::countdown_text() const {
    return QString::fromStdString(_energy.get_countdown_text());
}

// The cast comes before the division, since 3 / 5 in integers would give 0 rather than 0.6. A
// maximum of zero gives an empty bar instead of a division by zero.
double EnergyDisplay::fill_ratio() const {
    return _energy.max_energy() > 0
               ? static_cast<double>(_energy.get_current()) / _energy.max_energy()
               : 0.0;
}

void EnergyDisplay::paintEvent(QPaintEvent* ev) {
    QWidget::paintEvent(ev);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Spans y 2 to 10, inside the 14-pixel top margin and clear of the labels. The pixel left free
    // at each side holds the outline. At a width of 202 the bar is 200 wide, and a ratio of 0.6
    // fills 120 of it.
    const QRectF bar(1, 2, width() - 2, 8);
    QPainterPath track;
    track.addRoundedRect(bar, 4, 4);
    p.fillPath(track, Palette::PAPER_DEEP);
    p.setPen(QPen(Palette::LINE, 1));
    p.drawPath(track);
    const double r = fill_ratio();
    if (r > 0) {
        QPainterPath fill;
        fill.addRoundedRect(QRectF(bar.left(), bar.top(), bar.width() * r, bar.height()), 4, 4);
        // The colour changes only at a full bar; anything less stays cinnabar.
        p.fillPath(fill, r >= 1.0 ? Palette::HINT : Palette::CINNABAR);
    }
}

}  // namespace xq::ui
