#pragma once
// EndgamePicker: the compact modal picker for built-in puzzles, drawn over its host at a
// design size of 680 x 760: a search box, every matching puzzle in a list, the selected
// puzzle's detail and a start button. It spends nothing and records nothing: the start
// button hides the panel and hands a copy of the puzzle to the host, which decides.
// What it shows is EndgamePanelModel's. Main thread only.
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "endgames/endgame_panel_model.h"
#include "ui/kit/panel_host.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace xq::ui {

class EndgamePicker : public PanelHost {
    Q_OBJECT
  public:
    using Json = nlohmann::json;
    static constexpr double DESIGN_WIDTH = 680;
    static constexpr double DESIGN_HEIGHT = 760;

    // Takes the catalogue once (EndgameData::all() in the game).
    EndgamePicker(QWidget* parent, std::vector<Json> catalogue);
    ~EndgamePicker() override;

    // Lays out and shows; selects the first puzzle when nothing is selected yet.
    void open_picker();
    // Hides, then tells the host.
    void close_picker();
    bool is_open() const { return !isHidden(); }

    void set_on_start(std::function<void(const Json&)> fn) { _on_start = std::move(fn); }
    void set_on_closed(std::function<void()> fn) { _on_closed = std::move(fn); }

    const EndgamePanelModel& model() const { return *_model; }
    QLineEdit* search_box() const { return _search; }
    QListWidget* list() const { return _list; }
    QLabel* detail_title() const { return _detail_title; }
    QLabel* detail_category() const { return _detail_category; }
    QLabel* detail_description() const { return _detail_description; }
    QPushButton* start_button() const { return _start; }
    QPushButton* close_button() const { return _close; }

  private:
    void _fill_list();
    void _show_detail();

    std::unique_ptr<EndgamePanelModel> _model;
    std::function<void(const Json&)> _on_start;
    std::function<void()> _on_closed;
    QLabel* _title = nullptr;
    QLineEdit* _search = nullptr;
    QListWidget* _list = nullptr;
    QLabel* _detail_title = nullptr;
    QLabel* _detail_category = nullptr;
    QLabel* _detail_description = nullptr;
    QPushButton* _start = nullptr;
    QPushButton* _close = nullptr;
};

}  // namespace xq::ui
