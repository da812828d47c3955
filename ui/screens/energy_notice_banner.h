#pragma once
// EnergyNoticeBanner: "残局入场  精力 -1" over the top of the board. It plays the
// session's EnergyNoticeView from the moment the notice appears: fades in while growing
// and rising from below its place to above it, holds, fades out. The session takes the
// notice away when its run is over; a new notice restarts the run.
#include <QString>
#include <QWidget>

#include "platform/scheduler.h"
#include "ui/kit/painted_text.h"

namespace xq::ui {

class EnergyNoticeBanner : public QWidget, public PaintedTextSource {
    Q_OBJECT
  public:
    explicit EnergyNoticeBanner(Scheduler& scheduler, QWidget* parent = nullptr);
    ~EnergyNoticeBanner() override;

    // Starts the run with `text`; `unit` is the design unit of the vertical travel.
    void play(const QString& text, double unit);
    void stop();

    QString text() const { return _text; }
    bool is_showing() const { return _showing; }
    double opacity() const;
    double grow() const;
    double rise() const;  // design units below its place (negative: above)
    double elapsed() const { return _elapsed; }

    // The notice's text at its resting size (the entrance grows it to that), while it
    // shows.
    std::vector<PaintedText> painted_texts() const override;
    double text_size() const;
    // The slip at rest, in the banner's coordinates, and the radius of its corners.
    QRectF slip() const { return _box(); }
    static constexpr double CORNER = 12.0;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void _on_frame(double dt);
    // The slip at rest, before the entrance's growth and rise.
    QRectF _box() const;
    Scheduler& _scheduler;
    TimerId _frame = 0;
    QString _text;
    bool _showing = false;
    double _elapsed = 0.0;
    double _unit = 1.0;
};

}  // namespace xq::ui
