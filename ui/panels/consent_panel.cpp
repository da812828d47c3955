#include "ui/panels/consent_panel.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScroller>
#include <QVBoxLayout>

#include "persistence/storage.h"
#include "platform/qt/desktop_services.h"
#include "ui/kit/classic_ui.h"
#include "ui/kit/fonts.h"
#include "ui/kit/ink_ui.h"
#include "ui/kit/line_breaks.h"
#include "ui/kit/palette.h"
#include "ui/kit/panel_frame.h"
#include "ui/kit/panel_style_sheet.h"
#include "ui/kit/text_roles.h"

namespace xq::ui {

namespace {

QLabel* text_label(QWidget* parent, const QString& name, const QString& text, const QFont& font,
                   const QColor& colour) {
    auto* l = new QLabel(keep_last_pair(text), parent);
    l->setObjectName(name);
    l->setWordWrap(true);
    l->setFont(font);
    l->setStyleSheet(QStringLiteral("QLabel#%1 { color: %2; background: transparent; }")
                         .arg(name, Palette::css(colour)));
    return l;
}

}  // namespace

ConsentPanel::ConsentPanel(QWidget* parent, const QString& assets_dir, std::string policy_url,
                           UrlOpener open_url)
    : PanelHost(parent, new PanelFrame, QSizeF(DESIGN_WIDTH, DESIGN_HEIGHT)),
      _policy_url(std::move(policy_url)),
      _open_url(open_url ? std::move(open_url) : UrlOpener(open_web_page)) {
    QWidget* root = panel();
    root->setObjectName(QStringLiteral("consent_panel"));
    // The paper card paints itself, rounded corners and all: a styled plain widget would
    // fill its whole square behind the rounded border.
    const PanelStyleSheet sheet =
        PanelStyleSheet::load(assets_dir, QStringLiteral("consent_panel"));

    auto* title = text_label(root, QStringLiteral("title"), sheet.text("title", "隐私政策提示"),
                             TextRoles::panel_font(TextRole::SECTION), Palette::INK);
    TextRoles::tag(title, TextRole::SECTION);
    title->setAlignment(Qt::AlignHCenter);
    auto* body = text_label(root, QStringLiteral("body"),
                            sheet.text("body", "请阅读并同意《青岚弈苑 隐私政策》后开始游戏。"),
                            Fonts::body(TextRoles::panel_px(TextRole::BODY)), Palette::INK_SOFT);
    TextRoles::tag(body, TextRole::BODY);
    body->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    body->setContentsMargins(0, 0, 12, 0);
    // At body size the notice is taller than a short window leaves the panel: it scrolls
    // rather than shrinking to fit.
    auto* body_scroll = new QScrollArea(root);
    body_scroll->setObjectName(QStringLiteral("body_scroll"));
    body_scroll->setFrameShape(QFrame::NoFrame);
    body_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    body_scroll->setWidgetResizable(true);
    body_scroll->setStyleSheet(
        QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"
                       "QScrollBar:vertical { background: transparent; width: 10px; margin: 0; }"
                       "QScrollBar::handle:vertical { background: %1; border-radius: 5px;"
                       " min-height: 40px; }"
                       "QScrollBar::add-line, QScrollBar::sub-line { height: 0; }"
                       "QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }")
            .arg(Palette::css(Palette::LINE)));
    body_scroll->setWidget(body);
    QScroller::grabGesture(body_scroll->viewport(), QScroller::LeftMouseButtonGesture);
    _hint = text_label(root, QStringLiteral("decline_hint"),
                       sheet.text("decline_hint", "需要同意隐私政策后才能开始游戏。"),
                       Fonts::body(TextRoles::panel_px(TextRole::NOTE)), Palette::CINNABAR);
    _hint->setAlignment(Qt::AlignHCenter);

    _view = new QPushButton(sheet.text("view", "查看完整隐私政策"), root);
    _view->setObjectName(QStringLiteral("btn_view"));
    _decline = new QPushButton(sheet.text("decline", "不同意"), root);
    _decline->setObjectName(QStringLiteral("btn_decline"));
    _agree = new QPushButton(sheet.text("agree", "同意并继续"), root);
    _agree->setObjectName(QStringLiteral("btn_agree"));
    ClassicUI::apply(root, sheet);
    const int button_px = TextRoles::panel_px(TextRole::BUTTON);
    InkUI::button(_view, false, button_px);
    InkUI::button(_decline, false, button_px);
    InkUI::button(_agree, true, button_px);
    for (QPushButton* b : {_view, _decline, _agree}) {
        TextRoles::tag(b, TextRole::BUTTON);
        b->setMinimumHeight(76);
        b->setCursor(Qt::PointingHandCursor);
    }

    auto* v = new QVBoxLayout(root);
    v->setContentsMargins(36, 32, 36, 32);
    v->setSpacing(18);
    v->addWidget(title);
    v->addWidget(body_scroll, 1);
    v->addWidget(_view);
    v->addWidget(_hint);
    auto* row = new QHBoxLayout;
    row->setSpacing(18);
    row->addWidget(_decline, 1);
    row->addWidget(_agree, 1);
    v->addLayout(row);

    connect(_agree, &QPushButton::clicked, this, [this] { _on_agree(); });
    connect(_decline, &QPushButton::clicked, this, [this] { _hint->show(); });
    connect(_view, &QPushButton::clicked, this, [this] {
        // With no online page configured (the shipped default) the packaged text is the
        // whole policy: the window shows it above this panel.
        if (_policy_url.empty()) {
            emit policy_requested();
        } else {
            _open_url(_policy_url);
        }
    });
    // The panel already sits in the host's scene, so children added since do not
    // show by themselves.
    for (QWidget* w : root->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) w->show();
    root->layout()->activate();
    _hint->hide();
}

void ConsentPanel::open() {
    _hint->hide();
    PanelHost::open();
}

void ConsentPanel::_on_agree() {
    Storage::set_value("privacy_accepted", true);
    emit agreed();
    hide();
}

void ConsentPanel::showEvent(QShowEvent* ev) {
    PanelHost::showEvent(ev);
    // The panel opens at start-up, before its window is on screen, so the focus that
    // open() gave it was lost and Tab walked the menu hidden behind it; once the window
    // shows, the keys belong to the panel, which covers everything until it is answered.
    setFocus(Qt::OtherFocusReason);
}

bool ConsentPanel::focusNextPrevChild(bool next) {
    // Past its last control Tab went on to the page hidden behind the shade; it goes round
    // the panel's own controls instead, as the panel covers everything until answered.
    if (PanelHost::focusNextPrevChild(next) && hasFocus()) return true;
    setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void ConsentPanel::keyPressEvent(QKeyEvent* ev) {
    // Escape and the system back key never dismiss the panel.
    if (ev->key() == Qt::Key_Escape || ev->key() == Qt::Key_Back) {
        ev->accept();
        return;
    }
    PanelHost::keyPressEvent(ev);
}

}  // namespace xq::ui
