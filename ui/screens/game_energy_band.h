#pragma once
// GameEnergyBand: the header's energy display while an endgame is played, drawn from the
// session's EnergyDisplayView: the caption, a bar filled to the current energy, the count
// and the time until the refill, in one row.
#include <QWidget>

#include "session/game_screen_model.h"
#include "ui/kit/painted_text.h"

namespace xq::ui {

class GameEnergyBand : public QWidget, public PaintedTextSource {
    Q_OBJECT
  public:
    explicit GameEnergyBand(QWidget* parent = nullptr);

    void set_view(const EnergyDisplayView& view);
    const EnergyDisplayView& view() const { return _view; }
    // current / maximum, 0 with no maximum.
    double fill_ratio() const;

  public:
    // The caption, count and countdown, one line of notes.
    std::vector<PaintedText> painted_texts() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    EnergyDisplayView _view;
};

}  // namespace xq::ui
