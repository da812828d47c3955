/*
 * Shows a long read-only text in a scrollable area, with one button that opens the online page and
 * one that closes the panel. The constructor does nearly all the work: it picks the text source,
 * styles the widgets, lays them out in a column and wires the buttons. After that the panel is
 * only shown and hidden, so the text and the scroll area live as long as the panel. The close
 * button, the back key and Escape all end in close_panel().
 */
#include "ui/panels/privacy_panel.h"

#include <QDir>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScroller>
#include <QVBoxLayout>

#include "energy/privacy_policy.h"
#include "platform/qt/desktop_services.h"
#include "ui/kit/classic_ui.h"
#include "ui/kit/fonts.h"
#include "ui/kit/ink_ui.h"
#include "ui/kit/palette.h"
#include "ui/kit/panel_frame.h"
#include "ui/kit/panel_style_sheet.h"
#include "ui/kit/text_roles.h"

namespace xq::ui {

// An empty open_url is replaced by open_web_page, so _open_url always holds something to call;
// calling an empty std::function would throw.
PrivacyPanel::PrivacyPanel(QWidget* parent, const QString& assets_dir, std::string policy_url,
                           UrlOpener open_url)
    : PanelHost(parent, new PanelFrame, QSizeF(DESIGN_WIDTH, DESIGN_HEIGHT)),
      _policy_url(std::move(policy_url)),
      _open_url(open_url ? std::move(open_url) : UrlOpener(open_web_page)) {
    QWidget* root = panel();
    root->setObjectName(QStringLiteral("privacy_panel"));
    // The paper card paints itself, rounded corners and all: a styled plain widget would
    // fill its whole square behind the rounded border.
    const PanelStyleSheet sheet =
        PanelStyleSheet::load(assets_dir, QStringLiteral("privacy_panel"));

    auto* title = new QLabel(sheet.text("title", "隐私政策"), root);
    title->setObjectName(QStringLiteral("title"));
    title->setFont(TextRoles::panel_font(TextRole::SECTION));
    TextRoles::tag(title, TextRole::SECTION);
    title->setAlignment(Qt::AlignHCenter);
    title->setStyleSheet(QStringLiteral("QLabel#title { color: %1; background: transparent; }")
                             .arg(Palette::css(Palette::INK)));

    // An empty assets_dir must not reach QDir, which would take it as the working directory and
    // look for the policy file there. The empty path selects the built-in text instead.
    const std::string path =
        assets_dir.isEmpty()
            ? std::string()
            : QDir(assets_dir).filePath(QStringLiteral("privacy_policy.txt")).toStdString();
    const std::string text = path.empty() ? builtin_privacy_policy() : load_privacy_text(path);
    _text = new QPlainTextEdit(root);
    _text->setObjectName(QStringLiteral("policy_text"));
    _text->setReadOnly(true);
    _text->setFont(Fonts::body(TextRoles::panel_px(TextRole::BODY)));
    TextRoles::tag(_text, TextRole::BODY);
    _text->setPlainText(QString::fromStdString(text));
    // The three values go in through one arg() call, which fills all places in a single pass, so a
    // percent sign inside a value is not taken for another place.
    _text->setStyleSheet(
        QStringLiteral(
            "QPlainTextEdit#policy_text { %1 color: %2; }"
            "QScrollBar:vertical { width: 12px; background: transparent; margin: 8px 2px; }"
            "QScrollBar::handle:vertical { background: %3; border-radius: 3px; "
            "min-height: 40px; }"
            "QScrollBar::add-line, QScrollBar::sub-line { height: 0; width: 0; }"
            "QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }")
            .arg(InkUI::box(Palette::PAPER_DEEP, Palette::LINE, 12).declarations(),
                 Palette::css(Palette::INK), Palette::css(Palette::LINE)));
    // This must follow setReadOnly(), which sets the interaction flags itself. The text can be
    // selected with the mouse but not edited.
    _text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QScroller::grabGesture(_text->viewport(), QScroller::LeftMouseButtonGesture);

    _web = new QPushButton(sheet.text("web", "查看网页版"), root);
    _web->setObjectName(QStringLiteral("btn_web"));
    _close = new QPushButton(sheet.text("close", "关闭"), root);
    _close->setObjectName(QStringLiteral("btn_close"));
    ClassicUI::apply(root, sheet);
    InkUI::button(_web, false, TextRoles::panel_px(TextRole::BUTTON));
    InkUI::button(_close, true, TextRoles::panel_px(TextRole::BUTTON));
    for (QPushButton* b : {_web, _close}) {
        TextRoles::tag(b, TextRole::BUTTON);
        b->setMinimumHeight(76);
        b->setCursor(Qt::PointingHandCursor);
    }

    auto* v = new QVBoxLayout(root);
    v->setContentsMargins(32, 28, 32, 28);
    v->setSpacing(16);
    v->addWidget(title);
    // The stretch of 1 gives the text all the height that the title and the button row leave over.
    v->addWidget(_text, 1);
    auto* row = new QHBoxLayout;
    row->setSpacing(16);
    row->addWidget(_web, 1);
    row->addWidget(_close, 1);
    v->addLayout(row);

    // The opener's result is dropped, so a page that fails to open changes nothing in the panel.
    connect(_web, &QPushButton::clicked, this, [this] {
        if (!_policy_url.empty()) _open_url(_policy_url);
    });
    connect(_close, &QPushButton::clicked, this, [this] { close_panel(); });
    // The panel already sits in the host's scene, so children added since do not
    // show by themselves.
    for (QWidget* w : root->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) w->show();
    // Without an online page the web button could only do nothing; the close button then
    // takes the whole row.
    _web->setVisible(!_policy_url.empty());
    // The web button's visibility has to be set after the loop above, which would otherwise show
    // it again. Activating the layout now places the widgets at once, with a hidden web button
    // taking no room.
    root->layout()->activate();
}

QString PrivacyPanel::policy_text() const {
    return _text->toPlainText();
}

// Without the PanelHost qualifier this would call itself without end.
void PrivacyPanel::open() {
    PanelHost::open();  // shows and raises above every sibling panel
}

// Returns true only when this call closed the panel, so a caller can pass the key on to something
// else when it gets false.
bool PrivacyPanel::handle_back() {
    if (!is_open()) return false;
    close_panel();
    return true;
}

// Escape and the back key are accepted even if the panel was already closed, so they do not travel
// on to the parent widget. Other keys take the host's usual path.
void PrivacyPanel::keyPressEvent(QKeyEvent* ev) {
    if (ev->key() == Qt::Key_Escape || ev->key() == Qt::Key_Back) {
        handle_back();
        ev->accept();
        return;
    }
    PanelHost::keyPressEvent(ev);
}

}  // namespace xq::ui
