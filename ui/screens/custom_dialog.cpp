/*
 * Runs a modal panel over a page. open() empties the old content, callers fill the body and add
 * actions, and close_dialog() hides the dialog and emits closed(). Each action() ends in
 * relayout(), which rescales the kit controls, measures the body and centres the panel, so body
 * content goes in before the buttons. The _inform flag, cleared by open() and set by inform(),
 * picks the height figures used there. A filter on the page repeats the layout when the page is
 * resized.
 */
#include "ui/screens/custom_dialog.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayoutItem>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "ui/kit/line_breaks.h"
#include "ui/kit/palette.h"
#include "ui/screens/custom_kit.h"

namespace xq::ui {

namespace {

// Empties a layout but keeps the layout object, so _body and _actions stay usable. Widgets are
// deleted later because open() can run from the click of a button that is being removed, and that
// button must outlive its own signal.
void clear_layout(QLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            // Out of the tree at once, so nothing finds the old content before it goes.
            w->hide();
            w->setParent(nullptr);
            w->deleteLater();
        }
        // A nested layout is its own item: its widgets go first, then the delete below frees it.
        if (QLayout* l = item->layout()) clear_layout(l);
        delete item;
    }
}

}  // namespace

// `page` must not be null: it becomes the parent and gets the event filter.
CustomEndgameDialog::CustomEndgameDialog(QWidget* page) : QWidget(page) {
    setObjectName(QStringLiteral("custom_dialog"));
    setAttribute(Qt::WA_StyledBackground, false);
    _panel = new QFrame(this);
    _panel->setObjectName(QStringLiteral("custom_dialog_panel"));
    // The selector names this one frame, because QLabel and QScrollArea are QFrames too and a bare
    // QFrame rule would give them the border.
    _panel->setStyleSheet(QStringLiteral("QFrame#custom_dialog_panel { background: %1;"
                                         " border: 2px solid %2; border-radius: 14px; }")
                              .arg(Palette::css(Palette::PAPER), Palette::css(Palette::CINNABAR)));
    auto* col = new QVBoxLayout(_panel);
    col->setContentsMargins(20, 16, 20, 16);
    col->setSpacing(10);
    _title = CustomEndgameUI::label(QString(), CustomEndgameUI::TITLE_SIZE, false, _panel);
    _title->setObjectName(QStringLiteral("dialog_title"));
    _title->setAlignment(Qt::AlignCenter);
    col->addWidget(_title);
    _feedback = CustomEndgameUI::label(QString(), CustomEndgameUI::NOTE_SIZE, true, _panel);
    _feedback->setObjectName(QStringLiteral("dialog_feedback"));
    _feedback->setAlignment(Qt::AlignCenter);
    _feedback->hide();
    col->addWidget(_feedback);
    _scroll = new QScrollArea(_panel);
    _scroll->setObjectName(QStringLiteral("dialog_scroll"));
    _scroll->setFrameShape(QFrame::NoFrame);
    _scroll->setWidgetResizable(true);
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _scroll->setStyleSheet(QStringLiteral(
        "QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    _body_widget = new QWidget;
    _body_widget->setObjectName(QStringLiteral("dialog_body"));
    _body = new QVBoxLayout(_body_widget);
    _body->setContentsMargins(0, 0, 0, 0);
    _body->setSpacing(10);
    _scroll->setWidget(_body_widget);
    col->addWidget(_scroll, 1);
    _actions = new QHBoxLayout;
    _actions->setSpacing(10);
    col->addLayout(_actions);
    page->installEventFilter(this);
    hide();
}

// On a dialog that is already open this replaces the content without emitting closed().
void CustomEndgameDialog::open(const QString& title) {
    clear_layout(_body);
    clear_layout(_actions);
    _inform = false;
    _title->setText(title);
    feedback(QString());
    show();
    raise();
    relayout();
}

QPushButton* CustomEndgameDialog::action(const QString& caption, std::function<void()> callback,
                                         bool primary) {
    QPushButton* b = CustomEndgameUI::button(caption, std::move(callback), primary,
                                             CustomEndgameUI::BUTTON_SIZE, _panel);
    b->setObjectName(QStringLiteral("dialog_action"));
    _actions->addWidget(b);
    b->show();
    relayout();
    return b;
}

void CustomEndgameDialog::feedback(const QString& message, bool success) {
    _success = success;
    _feedback->setText(keep_last_pair(message));
    _feedback->setStyleSheet(QStringLiteral("QLabel { color: %1; background: transparent; }")
                                 .arg(Palette::css(success ? Palette::INK : Palette::CINNABAR)));
    _feedback->setVisible(!message.isEmpty());
    _scroll->verticalScrollBar()->setValue(0);
    // Skipped while open() prepares a hidden dialog, which runs relayout() itself after show().
    if (is_open()) relayout();
}

void CustomEndgameDialog::inform(const QString& title, const QString& message,
                                 const QString& caption) {
    open(title);
    // Set after open(), which clears it, and before action(), whose relayout() reads it and
    // measures the message.
    _inform = true;
    QLabel* text = CustomEndgameUI::label(message, CustomEndgameUI::BODY_SIZE, true, _body_widget);
    text->setObjectName(QStringLiteral("dialog_message"));
    text->setAlignment(Qt::AlignCenter);
    _body->addWidget(text);
    action(
        caption, [this] { close_dialog(); }, true);
}

void CustomEndgameDialog::close_dialog() {
    if (QWidget* f = focusWidget()) f->clearFocus();
    // A second call stops here, so closed() goes out once per closing. It follows hide(), so a
    // slot sees is_open() as false and may open the dialog again.
    if (isHidden()) return;
    hide();
    emit closed();
}

QString CustomEndgameDialog::title() const {
    return _title->text();
}
QString CustomEndgameDialog::feedback_text() const {
    // The label holds the text as keep_last_pair() returned it, so it passes through
    // without_joiners() on the way out.
    return _feedback->isHidden() ? QString() : without_joiners(_feedback->text());
}
bool CustomEndgameDialog::feedback_shown() const {
    return !_feedback->isHidden();
}

QList<QPushButton*> CustomEndgameDialog::actions() const {
    QList<QPushButton*> out;
    for (int i = 0; i < _actions->count(); ++i) {
        if (auto* b = qobject_cast<QPushButton*>(_actions->itemAt(i)->widget())) out << b;
    }
    return out;
}

QPushButton* CustomEndgameDialog::action_button(const QString& caption) const {
    for (QPushButton* b : actions()) {
        // With duplicate captions the first button added wins.
        if (b->text() == caption) return b;
    }
    return nullptr;
}

void CustomEndgameDialog::relayout() {
    QWidget* page = parentWidget();
    if (!page) return;
    // Must come before fit(), which gets no unit here and takes it from this widget's size.
    setGeometry(page->rect());
    // Content that callers just added is shown only by a queued call; show it now so the
    // panel is measured with it.
    for (int i = 0; i < _body->count(); ++i) {
        QWidget* w = _body->itemAt(i)->widget();
        // A widget that was shown or hidden explicitly carries this attribute and keeps its state.
        if (w && !w->testAttribute(Qt::WA_WState_ExplicitShowHide)) w->show();
    }
    CustomEndgameUI::fit(this);
    const double u = CustomEndgameUI::unit(page);
    const int avail_w = std::max(1, page->width() - 2 * MARGIN);
    const int avail_h = std::max(1, page->height() - 2 * MARGIN);
    // A 360-wide page gives a 328-wide panel with 288 inside its margins of 20; a 1000-wide page
    // gives 640 and 600.
    const int w = std::min(MAX_WIDTH, avail_w);
    // The body's own height at the panel's inner width decides how tall the panel is.
    const int inner_w = std::max(1, w - 40);
    _body->activate();
    const int body_h =
        _body->hasHeightForWidth() ? _body->heightForWidth(inner_w) : _body->sizeHint().height();
    const int chrome = _title->sizeHint().height() +
                       (_feedback->isHidden() ? 0 : _feedback->heightForWidth(inner_w)) + 10;
    // The room around the body is the larger of this allowance and the measured title and feedback
    // plus 90 units. At u = 1, with a 40-high title, no feedback and a 300-high body, chrome is 50
    // and max(180, 140) = 180, so 480 is wanted. A 400-high page allows only 368, and the body
    // scrolls.
    const double extra = (_inform ? 130.0 : 180.0) * u;
    const double wanted =
        std::max(_inform ? 220.0 * u : 180.0, body_h + std::max(extra, chrome + 90.0 * u));
    const int h = static_cast<int>(std::min<double>(avail_h, std::lround(wanted)));
    _scroll->setMinimumHeight(0);
    _panel->setGeometry((width() - w) / 2, (height() - h) / 2, w, h);
}

bool CustomEndgameDialog::eventFilter(QObject* watched, QEvent* ev) {
    // The page already has its new size when this event arrives. The event is not consumed, so the
    // page still handles it.
    if (watched == parentWidget() && ev->type() == QEvent::Resize && is_open()) relayout();
    return QWidget::eventFilter(watched, ev);
}

void CustomEndgameDialog::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Alpha 0x8C is 140 of 255, about 55 %.
    p.fillRect(rect(), QColor(0x23, 0x1E, 0x1A, 0x8C));
}

void CustomEndgameDialog::mousePressEvent(QMouseEvent* ev) {
    ev->accept();  // the veil takes every press
}

}  // namespace xq::ui
