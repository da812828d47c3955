#include "ui/panels/rules_dialog.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include "ui/kit/fonts.h"
#include "ui/kit/ink_ui.h"
#include "ui/kit/palette.h"
#include "ui/kit/panel_frame.h"
#include "ui/kit/panel_host.h"
#include "ui/kit/text_roles.h"

namespace xq::ui {
namespace {
// Design positions inside the 640 x 1060 panel.
constexpr int PAD = 36;
constexpr QRect TITLE_RECT(PAD, 28, 640 - 2 * PAD, 64);
// The cinnabar stroke sits under the title's box: inside it the brush glyphs run over it.
constexpr int TITLE_STROKE_Y = TITLE_RECT.y() + TITLE_RECT.height() + 6;
constexpr QRect TEXT_RECT(PAD - 6, 116, 640 - 2 * PAD + 12, 800);
constexpr QRect OK_RECT(200, 952, 240, 76);
}  // namespace

RulesDialog::RulesDialog(const PanelStyleSheet& texts, QWidget* window)
    : QObject(window), _texts(texts) {
    for (int i = 1; i <= BASE_PARAGRAPHS; ++i) {
        const QString p = texts.text(QStringLiteral("p%1").arg(i));
        if (!p.isEmpty()) _paragraphs << p;
    }
    // Keyboard play and its shortcuts, after the rules of the game.
    if (const QString keys = texts.text(QStringLiteral("keys")); !keys.isEmpty())
        _paragraphs << keys;
    auto* panel = new PanelFrame(nullptr, TITLE_STROKE_Y);
    panel->setObjectName(QStringLiteral("rules_panel"));
    auto* title = new QLabel(QStringLiteral("玩法说明"), panel);
    title->setObjectName(QStringLiteral("title"));
    title->setFont(TextRoles::panel_font(TextRole::SECTION));
    TextRoles::tag(title, TextRole::SECTION);
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(
        QStringLiteral("color: %1; background: transparent;").arg(Palette::css(Palette::INK)));
    title->setGeometry(TITLE_RECT);

    _scroll = new QScrollArea(panel);
    _scroll->setObjectName(QStringLiteral("rules_scroll"));
    _scroll->setGeometry(TEXT_RECT);
    _scroll->setFrameShape(QFrame::NoFrame);
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _scroll->setWidgetResizable(true);
    // The scroll area's inner widget is not themed by default: give it its own rules.
    _scroll->setStyleSheet(
        QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"
                       "QScrollBar:vertical { background: transparent; width: 10px; margin: 0; }"
                       "QScrollBar::handle:vertical { background: %1; border-radius: 3px;"
                       " min-height: 24px; }"
                       "QScrollBar::add-line, QScrollBar::sub-line { height: 0; }"
                       "QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }")
            .arg(Palette::css(Palette::LINE)));
    _text = new QLabel();
    _text->setObjectName(QStringLiteral("rules_text"));
    _text->setWordWrap(true);
    _text->setTextFormat(Qt::PlainText);
    _text->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    _text->setFont(Fonts::body(TextRoles::panel_px(TextRole::BODY)));
    TextRoles::tag(_text, TextRole::BODY);
    _text->setContentsMargins(6, 0, 14, 0);
    _text->setStyleSheet(
        QStringLiteral("color: %1; background: transparent;").arg(Palette::css(Palette::INK)));
    _scroll->setWidget(_text);

    _ok = new QPushButton(QStringLiteral("知道了"), panel);
    _ok->setObjectName(QStringLiteral("ok_btn"));
    _ok->setGeometry(OK_RECT);
    InkUI::button(_ok, true, TextRoles::panel_px(TextRole::BUTTON));
    TextRoles::tag(_ok, TextRole::BUTTON);
    connect(_ok, &QPushButton::clicked, this, &RulesDialog::close);

    _host = new PanelHost(window, panel, QSizeF(DESIGN_WIDTH, DESIGN_HEIGHT));
    _host->setObjectName(QStringLiteral("rules_host"));
    _refresh_text();
}

void RulesDialog::append_duel_paragraph() {
    if (_duel) return;
    const QString p = _texts.text(QStringLiteral("duel"));
    if (p.isEmpty()) return;
    _duel = true;
    _paragraphs << p;
    _refresh_text();
}

void RulesDialog::_refresh_text() {
    // Plain text; an empty line between paragraphs reads better than indentation here.
    QString text = _paragraphs.join(QStringLiteral("\n\n"));
    // Qt breaks no line next to a curly quote, so a quoted word ("走“日”字，") moved to
    // the next line whole and left a short ragged line; a zero-width space before each
    // opening and after each closing quote lets the line break there as Chinese text does.
    const QChar zwsp(0x200B);
    text.replace(QChar(0x201C), QString(zwsp) + QChar(0x201C));
    text.replace(QChar(0x201D), QString(QChar(0x201D)) + zwsp);
    _text->setText(text);
}

void RulesDialog::open() {
    _scroll->verticalScrollBar()->setValue(0);
    _host->open();
}

void RulesDialog::close() {
    _host->hide();
}

bool RulesDialog::is_open() const {
    return _host->isVisible();
}

}  // namespace xq::ui
