#pragma once
// DuelPanel: the full-screen two-player pages. It draws what DuelPanelModel decides and
// reports every press and edit back to it: the local page is the LocalGamePage; the five
// network pages ("choice", "lan", "join", "create", "lobby") share one scrolling column
// at most 720 units wide inside the safe area, with the back button, the title and a
// status line of at most three lines on top. The safe area is re-checked twice a second
// while the panel is shown.
#include <QTimer>
#include <nlohmann/json.hpp>

#include "ui/kit/paper_page.h"

class QBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

namespace xq {
class DuelPanelModel;
}

namespace xq::ui {

class DuelRulesEditor;
class LocalGamePage;

class DuelPanel : public PaperPage {
    Q_OBJECT
  public:
    static constexpr double MAX_CONTENT_WIDTH = 720.0;

    explicit DuelPanel(DuelPanelModel& model, QWidget* parent = nullptr);

    // Draws the model's state; the model's `changed` hook calls this.
    void render();
    void focus_nickname();

    LocalGamePage* local_page() const { return _local; }
    QLabel* status_label() const { return _status; }
    QLabel* title_label() const { return _title; }

  protected:
    void resizeEvent(QResizeEvent* ev) override;
    void showEvent(QShowEvent* ev) override;
    void hideEvent(QHideEvent* ev) override;

  private:
    void _build_choice();
    void _build_lan();
    void _build_join();
    void _build_create();
    void _build_lobby();
    QLineEdit* _nickname_field(QWidget* parent);
    void _render_rooms();
    void _relayout();
    void _scale_text(double unit);

    DuelPanelModel& _model;
    QStackedWidget* _stack = nullptr;
    LocalGamePage* _local = nullptr;
    QWidget* _net = nullptr;
    QScrollArea* _scroll = nullptr;
    QWidget* _column = nullptr;
    QVBoxLayout* _col = nullptr;
    QPushButton* _back = nullptr;
    QLabel* _title = nullptr;
    QLabel* _status = nullptr;
    QWidget *_choice = nullptr, *_lan = nullptr, *_join = nullptr, *_create = nullptr,
            *_lobby = nullptr;
    // join
    QLineEdit* _join_name = nullptr;
    QWidget* _rooms = nullptr;
    QLabel* _rooms_empty = nullptr;
    QLineEdit* _address = nullptr;
    std::string _rooms_shown;
    // create
    QLineEdit* _create_name = nullptr;
    QLineEdit* _room_name = nullptr;
    QLabel* _create_summary = nullptr;
    QPushButton* _create_toggle = nullptr;
    DuelRulesEditor* _create_editor = nullptr;
    // lobby
    QLabel* _players = nullptr;
    QLabel* _addresses = nullptr;
    QPushButton* _copy = nullptr;
    QLabel* _tip = nullptr;
    QLabel* _lobby_summary = nullptr;
    QPushButton* _lobby_toggle = nullptr;
    DuelRulesEditor* _lobby_editor = nullptr;
    QPushButton* _save = nullptr;
    QPushButton* _ready = nullptr;
    QPushButton* _start = nullptr;
    // The lobby's save, ready and start buttons: stacked, or side by side in a landscape
    // window, where the page is short.
    QBoxLayout* _lobby_actions = nullptr;
    nlohmann::json _lobby_filled;
    int _shown_page = -1;
    double _text_unit = 0.0;
    QTimer _safe_area_timer;
};

}  // namespace xq::ui
