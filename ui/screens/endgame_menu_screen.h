#pragma once
// EndgameMenuScreen: the full screen on which the player picks a built-in puzzle. It
// draws what EndgameMenuModel decides (the category picker it opens on, the list of one
// category with its search, status filter, marks and batches of rows) and forwards every
// tap, text change and back action to it. The energy display stays at the top; the
// energy prompt opens over the screen when an entry cannot be paid for.
//
// Both views scroll by dragging with momentum. A drag begins after DRAG_THRESHOLD pixels;
// while it runs and for the rest of that input frame taps are void, so the finger that
// lifts at the end of a drag does not also start a puzzle.
//
// Where the screen leads is the window's decision: it calls the hooks below. Main thread
// only; time comes from the Scheduler.
#include <QPointer>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "endgames/endgame_menu_model.h"
#include "platform/scheduler.h"
#include "ui/kit/ink_ui.h"
#include "ui/kit/paper_page.h"
#include "ui/kit/text_roles.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace xq {
class EnergySystem;
class RewardedAds;
}  // namespace xq

namespace xq::ui {

class DragScroll;
class EnergyDisplay;
class EnergyPrompt;

class EndgameMenuScreen : public PaperPage {
    Q_OBJECT
  public:
    using Json = nlohmann::json;
    using CatalogueFn = std::function<std::vector<Json>()>;

    static constexpr int DRAG_THRESHOLD = 8;
    static constexpr const char* ENERGY_CAPTION = "残局精力";
    static constexpr const char* EMPTY_NOTICE = "没有符合条件的残局";
    static constexpr const char* SEARCH_PLACEHOLDER = "搜索序号、名称或描述";
    static constexpr const char* CUSTOM_CAPTION = "自定义残局";

    // `catalogue` is read on every opening (EndgameData::all by default); the energy
    // prompt takes its style sheet from `assets_dir` (its built-in copy without one).
    EndgameMenuScreen(EnergySystem& energy, RewardedAds& ads, Scheduler& scheduler,
                      CatalogueFn catalogue = {}, QWidget* parent = nullptr,
                      const QString& assets_dir = QString());
    ~EndgameMenuScreen() override;

    // Entering the screen: the catalogue read afresh, the picker shown.
    void open();
    // The back button (`from_key` false) or Escape / the system back (true).
    void handle_back(bool from_key);

    // A puzzle was handed over in EndgameSession (energy spent): show the game screen.
    void set_on_start(std::function<void()> fn) { _on_start = std::move(fn); }
    // Back to the main menu, nothing handed over.
    void set_on_leave(std::function<void()> fn) { _on_leave = std::move(fn); }
    // The custom library; without a hook the "自定义残局" button is greyed out.
    void set_on_custom_library(std::function<void()> fn);
    // A short line under the energy card for NOTE_MS (a key the page cannot act on says
    // why); a new note replaces the shown one.
    static constexpr int NOTE_MS = 2500;
    void show_note(const QString& text);

    // ---- what tests and drivers read ----
    EndgameMenuModel* model() const { return _model.get(); }
    QLabel* title_label() const { return _title; }
    QPushButton* back_button() const { return _back; }
    QPushButton* custom_button() const { return _custom; }
    QLineEdit* search_box() const { return _search; }
    QPushButton* filter_button(int filter) const;
    QLabel* count_label() const { return _count; }
    QLabel* note_label() const { return _note; }
    QLabel* empty_label() const { return _empty; }
    EnergyDisplay* energy_display() const { return _energy_display; }
    EnergyPrompt* energy_prompt() const { return _prompt; }
    QScrollArea* picker_scroll() const { return _picker_scroll; }
    QScrollArea* list_scroll() const { return _list_scroll; }
    // The category buttons in category order.
    const std::vector<QPushButton*>& category_buttons() const { return _category_buttons; }
    // The visible rows, top to bottom: the main button and the favourite button.
    int visible_rows() const;
    QPushButton* row_button(int i) const;
    QPushButton* favorite_button(int i) const;
    // The two text lines of a visible row's main button.
    QString row_title(int i) const;
    QString row_status(int i) const;

  protected:
    void resizeEvent(QResizeEvent* ev) override;
    void showEvent(QShowEvent* ev) override;
    void hideEvent(QHideEvent* ev) override;
    void keyPressEvent(QKeyEvent* ev) override;

  private:
    struct RowWidgets {
        QWidget* box = nullptr;
        QPushButton* main = nullptr;
        QLabel* title = nullptr;
        QLabel* status = nullptr;
        QPushButton* favorite = nullptr;
        std::size_t index = 0;
    };

    void _build(const QString& assets_dir);
    void _build_categories();
    RowWidgets& _row(std::size_t slot);
    void _fill_row(RowWidgets& row, const EndgameMenuModel::Row& data);
    // The favourite button as wide as its longer caption needs, whichever it shows.
    void _size_favorite(QPushButton* favorite);
    void _render();
    void _render_rows();
    void _load_more_if_needed();
    void _sync_prompt();
    void _on_row(std::size_t slot);
    void _on_favorite(std::size_t slot);
    void _on_custom();
    void _relayout();
    void _apply_sizes();
    void _center_title();
    void _style_filters();
    void _tick();
    int _px(double units) const;
    int _font(TextRole role) const;

    EnergySystem& _energy;
    RewardedAds& _ads;
    Scheduler& _scheduler;
    CatalogueFn _catalogue;
    std::unique_ptr<EndgameMenuModel> _model;
    std::function<void()> _on_start, _on_leave, _on_custom_library;

    double _scale = 1.0;
    Insets _insets;
    TimerId _ticker = 0;
    TimerId _note_timer = 0;
    bool _rendering = false;
    std::size_t _generation = 0;  // the model's rebuild last drawn

    QWidget* _column = nullptr;
    QPushButton* _back = nullptr;
    QLabel* _title = nullptr;
    QWidget* _energy_card = nullptr;
    QLabel* _energy_caption = nullptr;
    EnergyDisplay* _energy_display = nullptr;
    QWidget* _list_head = nullptr;
    QLineEdit* _search = nullptr;
    std::vector<QPushButton*> _filters;
    QLabel* _count = nullptr;
    QLabel* _note = nullptr;
    QScrollArea* _picker_scroll = nullptr;
    QVBoxLayout* _picker_layout = nullptr;
    QPushButton* _custom = nullptr;
    std::vector<QPushButton*> _category_buttons;
    std::vector<QWidget*> _category_tiles;
    QScrollArea* _list_scroll = nullptr;
    QVBoxLayout* _list_layout = nullptr;
    QLabel* _empty = nullptr;
    std::vector<RowWidgets> _rows;
    DragScroll* _picker_drag = nullptr;
    DragScroll* _list_drag = nullptr;
    EnergyPrompt* _prompt = nullptr;
};

}  // namespace xq::ui
