#pragma once
// GameReviewPanel: the controls of a finished game's replay, in place of the bottom bar:
// the progress text "复盘  i / n 手", "退出复盘", a slider over every position, and the
// steps "开局", "上步", "下步", "终局". It only reports what the player asks for
// (`seek_requested`, `exit_requested`); the session decides what is shown and then calls
// show_position (or apply) with the index and total it settled on.
#include <QWidget>

#include "session/game_screen_model.h"

class QLabel;
class QPushButton;
class QSlider;

namespace xq::ui {

class GameReviewPanel : public QWidget {
    Q_OBJECT
  public:
    // From this height (in units) the panel takes its roomy three-row form; below it the
    // compact two-row form the stacked layouts give it.
    static constexpr double ROOMY_HEIGHT = 120.0;

    explicit GameReviewPanel(QWidget* parent = nullptr);

    // Stores both, sets the text, the slider's range (0..max(total, 1)) and position
    // without raising seek_requested, and the buttons' enabled states.
    void show_position(int index, int total);
    // The same from the session's record (its texts and states win).
    void apply(const ReviewPanelView& view);
    // Lays the controls out for `unit` (the page's scale); no text below `note_px`.
    void relayout(double unit, int note_px = 0);

    int index() const { return _index; }
    int total() const { return _total; }
    QLabel* progress_label() const { return _progress; }
    QPushButton* exit_button() const { return _exit; }
    QSlider* slider() const { return _slider; }
    QPushButton* first_button() const { return _first; }
    QPushButton* prev_button() const { return _prev; }
    QPushButton* next_button() const { return _next; }
    QPushButton* last_button() const { return _last; }

  signals:
    void seek_requested(int index);
    void exit_requested();

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    int _index = 0;
    int _total = 0;
    double _unit = 1.0;
    bool _updating = false;
    QLabel* _progress;
    QPushButton* _exit;
    QSlider* _slider;
    QPushButton* _first;
    QPushButton* _prev;
    QPushButton* _next;
    QPushButton* _last;
};

}  // namespace xq::ui
