/*
 * Shows one text report in a modal window and puts the whole of it on the clipboard on request.
 * show_report() fills the box, resets the copy button, then sizes and places the window for the
 * given screen. The text box is the only store of the report, so copying reads it back through
 * report(). The changed copy caption is undone by a scheduler timer, whose id is shared by
 * copying, resetting and the destructor.
 */
#include "ui/panels/engine_report_window.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <algorithm>

#include "platform/qt/desktop_services.h"
#include "ui/kit/fonts.h"
#include "ui/kit/ink_ui.h"
#include "ui/kit/palette.h"

namespace xq::ui {

namespace {
const char* COPY_CAPTION = "复制全部信息";
const char* COPIED_CAPTION = "已复制全部信息";
}  // namespace

EngineReportWindow::EngineReportWindow(Scheduler& scheduler, QWidget* parent)
    : QDialog(parent), _scheduler(scheduler) {
    setObjectName(QStringLiteral("engine_report_window"));
    setWindowTitle(QStringLiteral("Pikafish 引擎诊断"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    // Opened with show(), so the caller is not held up, while modality still blocks input to the
    // application's other windows.
    setModal(true);
    resize(680, 620);
    setMinimumSize(280, 320);
    setStyleSheet(QStringLiteral("QDialog#engine_report_window { background: %1; }")
                      .arg(Palette::css(Palette::PAPER)));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(18, 18, 18, 18);
    column->setSpacing(12);
    _title = new QLabel(QStringLiteral("引擎没有正常返回着法"), this);
    _title->setObjectName(QStringLiteral("engine_report_title"));
    _title->setFont(Fonts::title(28));
    _title->setStyleSheet(QStringLiteral("color: %1;").arg(Palette::css(Palette::CINNABAR)));
    _tip = new QLabel(QStringLiteral("请点击“复制全部信息”，把内容发给开发者。"), this);
    _tip->setWordWrap(true);
    _tip->setFont(Fonts::chinese(18));
    _tip->setStyleSheet(QStringLiteral("color: %1;").arg(Palette::css(Palette::INK_SOFT)));
    _text = new QPlainTextEdit(this);
    _text->setObjectName(QStringLiteral("engine_report_text"));
    _text->setReadOnly(true);
    _text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    _text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    _text->setFont(Fonts::body(16));
    _copy = new QPushButton(QString::fromUtf8(COPY_CAPTION), this);
    _copy->setObjectName(QStringLiteral("engine_report_copy"));
    InkUI::button(_copy, true, 20);
    _close = new QPushButton(QStringLiteral("关闭"), this);
    _close->setObjectName(QStringLiteral("engine_report_close"));
    InkUI::button(_close, false, 20);
    for (QPushButton* b : {_copy, _close}) b->setMinimumHeight(48);
    column->addWidget(_title);
    column->addWidget(_tip);
    column->addWidget(_text, 1);
    // A plain QBoxLayout, because show_report() switches its direction on each opening.
    _buttons = new QBoxLayout(QBoxLayout::LeftToRight);
    _buttons->setSpacing(12);
    _buttons->addWidget(_copy);
    _buttons->addWidget(_close);
    column->addLayout(_buttons);

    connect(_copy, &QPushButton::clicked, this, &EngineReportWindow::copy_report);
    connect(_close, &QPushButton::clicked, this, &QDialog::hide);
}

// The pending callback captures `this`, so it must not outlive the window.
EngineReportWindow::~EngineReportWindow() {
    _scheduler.cancel(_caption_timer);
}

void EngineReportWindow::show_report(const QString& report, const QRect& screen) {
    _text->setPlainText(report);
    _reset_caption();
    _buttons->setDirection(screen.width() < STACK_BELOW_WIDTH ? QBoxLayout::TopToBottom
                                                              : QBoxLayout::LeftToRight);
    // On a 400 x 800 screen this gives 364 x 736, with the buttons stacked. The outer max wins on
    // tiny screens: 300 wide would leave 264, so the minimum of 280 is used.
    const QSize size(std::max(minimumWidth(), std::min(720, screen.width() - 36)),
                     std::max(minimumHeight(), std::min(840, screen.height() - 64)));
    resize(size);
    move(screen.center() - QPoint(size.width() / 2, size.height() / 2));
    show();
    raise();
}

void EngineReportWindow::copy_report() {
    set_clipboard_text(report().toStdString());
    _copy->setText(QString::fromUtf8(COPIED_CAPTION));
    // A second press within the delay restarts it; otherwise the first timer would restore the
    // caption too early.
    _scheduler.cancel(_caption_timer);
    _caption_timer = _scheduler.call_later(COPIED_MS, [this] {
        // The timer has fired, so its id is dropped before a later cancel can use it.
        _caption_timer = 0;
        _copy->setText(QString::fromUtf8(COPY_CAPTION));
    });
}

void EngineReportWindow::_reset_caption() {
    // Without the cancel, a timer from the previous report could still run against the newly
    // opened one.
    _scheduler.cancel(_caption_timer);
    _caption_timer = 0;
    _copy->setText(QString::fromUtf8(COPY_CAPTION));
}

QString EngineReportWindow::report() const {
    return _text->toPlainText();
}

bool EngineReportWindow::buttons_stacked() const {
    return _buttons->direction() == QBoxLayout::TopToBottom;
}

}  // namespace xq::ui
