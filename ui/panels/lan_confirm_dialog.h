#pragma once
// LanConfirmDialog: the confirmation dialog of a network game (a request of the opponent,
// leaving the room, resigning) on a paper card: title, text and two buttons, the left one
// the action. It shows what the board controller's LanDialogView says.
#include <QWidget>

#include "session/lan_board_controller.h"

class QLabel;
class QPushButton;

namespace xq::ui {

class LanConfirmDialog : public QWidget {
    Q_OBJECT
  public:
    static constexpr double DESIGN_WIDTH = 640.0;
    static constexpr double DESIGN_HEIGHT = 400.0;

    explicit LanConfirmDialog(QWidget* parent = nullptr);
    void apply(const LanDialogView& view);
    QPushButton* accept_button() const { return _accept; }
    QPushButton* reject_button() const { return _reject; }

  signals:
    void answered(bool accept);

  protected:
    void paintEvent(QPaintEvent* ev) override;

  private:
    QLabel* _title;
    QLabel* _text;
    QPushButton* _accept;
    QPushButton* _reject;
};

}  // namespace xq::ui
