#pragma once
// OfferDialog: the card that offers more hints or take-backs for a rewarded video, and
// its "today's limit is reached" form. The session fills it (title, description, watch
// caption and whether watching is possible) and decides what the buttons do; the card
// only reports presses. Designed at 440 x 300 units and shown through a PanelHost, above
// the game screen and its other panels.
#include <QWidget>

#include "session/game_screen_model.h"

class QLabel;
class QPushButton;

namespace xq::ui {

class OfferDialog : public QWidget {
    Q_OBJECT
  public:
    static constexpr double DESIGN_WIDTH = 640.0;
    static constexpr double DESIGN_HEIGHT = 420.0;

    explicit OfferDialog(QWidget* parent = nullptr);

    void apply(const OfferDialogView& view);

    QLabel* title_label() const { return _title; }
    QLabel* description_label() const { return _description; }
    QPushButton* watch_button() const { return _watch; }
    QPushButton* close_button() const { return _close; }
    // "知道了", shown instead of the watch button where no video can be watched.
    QPushButton* ok_button() const { return _ok; }

  signals:
    void watch_pressed();
    void close_pressed();

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QLabel* _title;
    QLabel* _description;
    QPushButton* _watch;
    QPushButton* _close;
    QPushButton* _ok;
};

}  // namespace xq::ui
