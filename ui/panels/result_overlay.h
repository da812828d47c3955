#pragma once
// ResultOverlay: the card shown when a game ends: the result as a title ("红方获胜",
// "黑方获胜", "和棋") in its colour, the reason below it, and five controls — "复盘本局",
// the take-back ("悔棋继续", or "申请悔棋" in a network game), "再来一局", "返回菜单" and
// the close button "×". It only reports presses; the session fills it and decides which
// controls are enabled. Designed at 440 x 360 units (taller by ANALYSIS_HEIGHT when a
// review's analysis of the moves is shown under the buttons); GameScreen shows it through
// a PanelHost so it scales down on small windows.
#include <QWidget>

#include "session/game_screen_model.h"

class QLabel;
class QPushButton;

namespace xq::ui {

class ResultOverlay : public QWidget {
    Q_OBJECT
  public:
    static constexpr double DESIGN_WIDTH = 600.0;
    static constexpr double DESIGN_HEIGHT = 520.0;
    static constexpr double ANALYSIS_HEIGHT = 80.0;

    explicit ResultOverlay(QWidget* parent = nullptr);

    void set_result(const ResultOverlayView& view);
    void set_history(const HistoryButtonsView& buttons);

    QLabel* title_label() const { return _title; }
    QLabel* subtitle_label() const { return _subtitle; }
    QLabel* analysis_label() const { return _analysis; }
    QPushButton* review_button() const { return _review; }
    QPushButton* undo_button() const { return _undo; }
    QPushButton* again_button() const { return _again; }
    QPushButton* menu_button() const { return _menu; }
    QPushButton* close_button() const { return _close; }

  signals:
    void review_requested();
    void undo_requested();
    void again_requested();
    void menu_requested();
    void close_requested();

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QLabel* _title;
    QLabel* _subtitle;
    QLabel* _analysis;
    QPushButton* _review;
    QPushButton* _undo;
    QPushButton* _again;
    QPushButton* _menu;
    QPushButton* _close;
};

// The colour of a text role of the session.
QColor ink_colour(TextInk ink);

}  // namespace xq::ui
