#pragma once
// EngineReportWindow: "Pikafish 引擎诊断", the window that shows testers everything the
// engine client knew when the engine failed to answer the computer's move, so they can
// copy it and send it on. Players never see it: the window is built at start-up and kept
// hidden, and the app shows it only with the diagnostics switch (or in a debug build).
//
// A separate, always-on-top, resizable window (680 x 620 by default, at least 280 x 320)
// whose close request only hides it: the title "引擎没有正常返回着法" in cinnabar, a tip,
// the report in a read-only wrapping text box, and "复制全部信息" / "关闭", stacked when
// the screen is narrower than 500 units. Copying puts the whole report on the clipboard
// and the button reads "已复制全部信息" for 1.5 s.
#include <QDialog>

#include "platform/scheduler.h"

class QBoxLayout;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace xq::ui {

class EngineReportWindow : public QDialog {
    Q_OBJECT
  public:
    static constexpr int COPIED_MS = 1500;
    static constexpr int STACK_BELOW_WIDTH = 500;

    // Times the copy caption through `scheduler`, which must outlive the window.
    EngineReportWindow(Scheduler& scheduler, QWidget* parent = nullptr);
    ~EngineReportWindow() override;

    // Puts `report` in the box, resets the copy caption and opens the window centred on
    // `screen` (the available area), 720 x 840 or smaller to fit.
    void show_report(const QString& report, const QRect& screen);
    void copy_report();

    QString report() const;
    QLabel* title_label() const { return _title; }
    QPushButton* copy_button() const { return _copy; }
    QPushButton* close_button() const { return _close; }
    bool buttons_stacked() const;

  private:
    void _reset_caption();

    Scheduler& _scheduler;
    TimerId _caption_timer = 0;
    QLabel* _title;
    QLabel* _tip;
    QPlainTextEdit* _text;
    QBoxLayout* _buttons;
    QPushButton* _copy;
    QPushButton* _close;
};

}  // namespace xq::ui
