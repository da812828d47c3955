#pragma once
// EndgameMenuModel: what the endgame menu screen shows and does, without drawing. The
// screen renders the category buttons, the rows and the count line from it and forwards
// taps, text changes and back actions; the model keeps the catalogue read once at
// opening, the search with its delay, the status filter, the batches of rows and the
// transition that hands a puzzle to the main screen.
//
// Main thread only. The search delay runs on the injected Scheduler.
#include <cstddef>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "endgames/list_batches.h"
#include "platform/scheduler.h"

namespace xq {

class EndgameMenuModel {
  public:
    using Json = nlohmann::json;

    static constexpr std::int64_t SEARCH_DELAY_MS = 180;
    static constexpr int MAX_CONTENT_WIDTH = 1120;
    // The favourite button's captions.
    static constexpr const char* FAVORITE_MARKED = "已收藏";
    static constexpr const char* FAVORITE_UNMARKED = "收藏";

    enum class View { Picker, List };
    enum StatusFilter { ALL = 0, NOT_COMPLETED = 1, COMPLETED = 2, FAVORITES = 3 };
    enum class StartResult { Ignored, NeedEnergy, Started };
    enum class BackResult { Ignored, ClosedPrompt, ToPicker, ToMainMenu };

    struct CategoryButton {
        std::string name;
        std::size_t count = 0;
        std::string caption;  // "<name>    ·    <count> 局"
    };
    struct Row {
        std::size_t index = 0;           // catalogue index
        std::size_t display_number = 0;  // position within its category, from 1
        std::string title_line;          // "%02d  <title>"
        std::string status_line;         // "已通关 · <category>" or "未通关 · <category>"
        std::string tooltip;             // title, category, description on three lines
        bool completed = false;
        bool favorite = false;
        std::string favorite_caption;  // "已收藏" or "收藏"
        std::string favorite_tooltip;  // "取消收藏" or "收藏此残局"
    };

    // Opening: takes the catalogue (EndgameData::all()), computes the search texts, the
    // categories and the progress marks, and shows the picker.
    EndgameMenuModel(std::vector<Json> catalogue, Scheduler& scheduler);
    ~EndgameMenuModel();
    EndgameMenuModel(const EndgameMenuModel&) = delete;
    EndgameMenuModel& operator=(const EndgameMenuModel&) = delete;

    // Called after every change the screen must show (rebuilt list, grown batch, marks).
    std::function<void()> changed;

    View view() const { return _view; }
    const std::vector<Json>& catalogue() const { return _catalogue; }
    const std::vector<std::string>& categories() const { return _categories; }
    std::vector<CategoryButton> category_buttons() const;
    const std::string& selected_category() const { return _category; }
    // "残局分类" in the picker, the category's name in a list.
    std::string title() const;
    // "‹ 返回" in the picker, "‹ 分类" in a list.
    std::string back_caption() const;
    int status_filter() const { return _filter; }
    const std::string& search_text() const { return _query_text; }
    // "<matches> / <catalogue size> 局"
    std::string count_line() const;
    const std::vector<std::size_t>& matches() const { return _matches; }
    std::size_t shown_count() const { return _batches.shown(); }
    // Grows with every rebuild of the list (not with a batch or a mark), so the screen
    // knows when to stop scrolling and return to the top.
    std::size_t generation() const { return _generation; }
    std::vector<Row> rows() const;  // the shown ones
    Row row_for(std::size_t index) const;

    // Screen state that makes taps void: a drag that scrolls, the energy prompt.
    void set_tap_suppressed(bool on) { _tap_suppressed = on; }
    void set_prompt_open(bool open) { _prompt_open = open; }
    bool transitioning() const { return _transitioning; }

    void choose_category(const std::string& name);
    // A change of the search box: the list follows after the delay.
    void set_search_text(const std::string& text);
    // Enter in the search box: at once.
    void confirm_search();
    void set_status_filter(int filter);
    void rebuild();
    // The next batch when matches remain; whether rows were added.
    bool load_more();
    // Whether the list needs its next batch at this scroll position.
    bool needs_more(int scroll_position, int visible_height, int content_height) const;

    // A row's main button. `try_spend` asks the energy allowance for one point.
    StartResult start(std::size_t index, const std::function<bool()>& try_spend);
    // A row's favourite button: the new mark.
    bool toggle_favorite(std::size_t index);
    // The "自定义残局" button: whether to switch to the custom library.
    bool open_custom_library();
    // The back button (`from_key` false) or Escape / the system back (true).
    BackResult back(bool from_key);

  private:
    void _cancel_search();
    // Once the screen has begun to leave, every further action is void too.
    bool _taps_void() const { return _transitioning || _tap_suppressed || _prompt_open; }

    std::vector<Json> _catalogue;
    Scheduler& _scheduler;
    std::vector<std::string> _search_texts;
    std::vector<std::string> _category_of;
    std::vector<std::size_t> _number_in_category;
    std::vector<std::string> _keys;
    std::vector<char> _completed;
    std::vector<char> _favorite;
    std::vector<std::string> _categories;

    View _view = View::Picker;
    std::string _category;
    int _filter = ALL;
    std::string _query_text;
    std::vector<std::size_t> _matches;
    ListBatches _batches;
    std::size_t _generation = 0;
    TimerId _search_timer = 0;
    TimerId _favorite_rebuild = 0;
    bool _transitioning = false;
    bool _tap_suppressed = false;
    bool _prompt_open = false;
};

}  // namespace xq
