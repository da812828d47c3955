#pragma once
// CheckNotice: the small banner over the top of the board that announces a check. It
// fades in over 0.16 s while growing from 0.92 to full size over 0.2 s, stays 1.15 s,
// fades out over 0.32 s and hides; a new notice restarts it with the new text. Timings go
// through the animation scale; frames come from the Scheduler, only while it shows.
#include <QWidget>

#include "platform/scheduler.h"
#include "ui/kit/painted_text.h"

namespace xq::ui {

class CheckNotice : public QWidget, public PaintedTextSource {
    Q_OBJECT
  public:
    static constexpr double FADE_IN = 0.16;
    static constexpr double GROW = 0.2;
    static constexpr double GROW_FROM = 0.92;
    static constexpr double STAY = 1.15;
    static constexpr double FADE_OUT = 0.32;

    explicit CheckNotice(Scheduler& scheduler, QWidget* parent = nullptr);
    ~CheckNotice() override;

    void show_notice(const QString& text);
    // Hides at once, cancelling a running notice.
    void hide_notice();

    QString text() const { return _text; }
    bool is_showing() const { return _showing; }
    double opacity() const;
    double grow() const;
    double elapsed() const { return _elapsed; }

    // The notice's word at its resting size (the entrance grows it to that).
    std::vector<PaintedText> painted_texts() const override;
    double text_size() const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void _on_frame(double dt);
    double _total() const;
    Scheduler& _scheduler;
    TimerId _frame = 0;
    QString _text;
    bool _showing = false;
    double _elapsed = 0.0;
};

}  // namespace xq::ui
