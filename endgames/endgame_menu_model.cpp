// EndgameMenuModel: opening, the list's filters and batches, and the actions.
#include "endgames/endgame_menu_model.h"

#include <algorithm>
#include <map>

#include "endgames/endgame_data.h"
#include "endgames/endgame_progress.h"
#include "endgames/endgame_session.h"

namespace xq {

namespace {

std::string title_or_default(const nlohmann::json& puzzle) {
    const std::string title = endgame_text::text_member(puzzle, "title");
    return title.empty() ? "残局" : title;
}

}  // namespace

EndgameMenuModel::EndgameMenuModel(std::vector<Json> catalogue, Scheduler& scheduler)
    : _catalogue(std::move(catalogue)), _scheduler(scheduler) {
    // The vectors filled below run parallel to the catalogue: slot i of each describes puzzle i,
    // so the catalogue must not be reordered or resized afterwards.
    const std::size_t n = _catalogue.size();
    _search_texts.reserve(n);
    _category_of.reserve(n);
    _number_in_category.reserve(n);
    _keys.reserve(n);
    std::map<std::string, std::size_t> seen;
    const EndgameProgress::Snapshot progress;
    for (std::size_t i = 0; i < n; ++i) {
        const Json& puzzle = _catalogue[i];
        _search_texts.push_back(EndgameData::search_text(puzzle, i));
        _category_of.push_back(EndgameData::category_of(puzzle));
        // Numbers follow catalogue order within a category: categories A, B, A give 1, 1, 2.
        // Filters and searches leave them alone, so a row keeps its number in a narrowed list.
        _number_in_category.push_back(++seen[_category_of.back()]);
        _keys.push_back(EndgameProgress::puzzle_key(puzzle));
        _completed.push_back(progress.completed(_keys.back()));
        _favorite.push_back(progress.favorite(_keys.back()));
    }
    _categories = EndgameData::categories(_catalogue);
    // `changed` is still empty here, so this first build notifies nobody.
    rebuild();
}

// Both timer callbacks capture `this`, so a pending one must not outlive the model.
EndgameMenuModel::~EndgameMenuModel() {
    _cancel_search();
    if (_favorite_rebuild) _scheduler.cancel(_favorite_rebuild);
}

std::vector<EndgameMenuModel::CategoryButton> EndgameMenuModel::category_buttons() const {
    std::map<std::string, std::size_t> counts;
    for (const std::string& c : _category_of) ++counts[c];
    std::vector<CategoryButton> out;
    for (const std::string& name : _categories) {
        const std::size_t count = counts[name];
        out.push_back({name, count, name + "    ·    " + std::to_string(count) + " 局"});
    }
    return out;
}

std::string EndgameMenuModel::title() const {
    return _view == View::Picker ? "残局分类" : _category;
}

std::string EndgameMenuModel::back_caption() const {
    return _view == View::Picker ? "‹ 返回" : "‹ 分类";
}

std::string EndgameMenuModel::count_line() const {
    // The second number is the whole catalogue, not the chosen category, and the first counts
    // matches beyond the batches shown so far.
    return std::to_string(_matches.size()) + " / " + std::to_string(_catalogue.size()) + " 局";
}

// Takes a catalogue index, not a position in the list, and does no range check; `rows` translates
// through `_matches`.
EndgameMenuModel::Row EndgameMenuModel::row_for(std::size_t index) const {
    const Json& puzzle = _catalogue[index];
    Row row;
    row.index = index;
    row.display_number = _number_in_category[index];
    row.completed = _completed[index];
    row.favorite = _favorite[index];
    const std::string title = title_or_default(puzzle);
    const std::string& category = _category_of[index];
    row.title_line = endgame_text::two_digit(row.display_number) + "  " + title;
    row.status_line = std::string(row.completed ? "已通关" : "未通关") + " · " + category;
    row.tooltip = title + "\n" + category + "\n" + endgame_text::text_member(puzzle, "description");
    row.favorite_caption = row.favorite ? FAVORITE_MARKED : FAVORITE_UNMARKED;
    row.favorite_tooltip = row.favorite ? "取消收藏" : "收藏此残局";
    return row;
}

std::vector<EndgameMenuModel::Row> EndgameMenuModel::rows() const {
    std::vector<Row> out;
    out.reserve(_batches.shown());
    for (std::size_t i = 0; i < _batches.shown(); ++i) out.push_back(row_for(_matches[i]));
    return out;
}

void EndgameMenuModel::_cancel_search() {
    if (_search_timer) _scheduler.cancel(_search_timer);
    // Zero stands for "no timer pending", which makes a repeated cancel harmless.
    _search_timer = 0;
}

void EndgameMenuModel::choose_category(const std::string& name) {
    if (_taps_void()) return;
    _category = name;
    _filter = ALL;
    // A search still waiting from the previous list would otherwise rebuild this one a second
    // time.
    _cancel_search();
    _query_text.clear();
    // Set before the rebuild, because `changed` fires inside it and the screen then reads the
    // view.
    _view = View::List;
    rebuild();
}

void EndgameMenuModel::set_search_text(const std::string& text) {
    _query_text = text;
    // Each change restarts the delay, so a run of quick keystrokes leads to one rebuild after the
    // last of them.
    _cancel_search();
    _search_timer = _scheduler.call_later(SEARCH_DELAY_MS, [this] {
        // The timer has fired, so its id is dropped before anything could try to cancel it.
        _search_timer = 0;
        rebuild();
    });
}

void EndgameMenuModel::confirm_search() {
    _cancel_search();
    rebuild();
}

void EndgameMenuModel::set_status_filter(int filter) {
    // Out-of-range values go to the nearest filter: -1 becomes ALL, 7 becomes FAVORITES.
    _filter = std::clamp(filter, static_cast<int>(ALL), static_cast<int>(FAVORITES));
    rebuild();
}

void EndgameMenuModel::rebuild() {
    // The search texts were lower-cased at opening, so the query must be too. `_query_text` itself
    // stays as typed, and a query of nothing but white space filters nothing out.
    const std::string query = endgame_text::lower(endgame_text::trim(_query_text));
    _matches.clear();
    for (std::size_t i = 0; i < _catalogue.size(); ++i) {
        // Cheap tests run in sequence and a puzzle must pass them all; since the loop walks the
        // catalogue upwards, `_matches` stays in catalogue order.
        if (_category_of[i] != _category) continue;
        if (!query.empty() && _search_texts[i].find(query) == std::string::npos) continue;
        if (_filter == NOT_COMPLETED && _completed[i]) continue;
        if (_filter == COMPLETED && !_completed[i]) continue;
        if (_filter == FAVORITES && !_favorite[i]) continue;
        _matches.push_back(i);
    }
    _batches.reset(_matches.size());
    // Raised before the notification, so the screen already sees the new value when it decides
    // about scrolling.
    ++_generation;
    if (changed) changed();
}

bool EndgameMenuModel::load_more() {
    // The view is tested first, so in the picker the batches do not grow.
    if (_view != View::List || !_batches.grow()) return false;
    if (changed) changed();
    return true;
}

bool EndgameMenuModel::needs_more(int scroll_position, int visible_height,
                                  int content_height) const {
    return _view == View::List &&
           _batches.near_end(scroll_position, visible_height, content_height);
}

EndgameMenuModel::StartResult EndgameMenuModel::start(std::size_t index,
                                                      const std::function<bool()>& try_spend) {
    if (_taps_void() || index >= _catalogue.size()) return StartResult::Ignored;
    // Asked only once the tap is known to count, so an ignored tap spends nothing. A refusal
    // returns before any state changes, and the same row can be tried again.
    if (!try_spend()) return StartResult::NeedEnergy;
    _transitioning = true;
    _cancel_search();
    // The session receives the puzzle before the caller learns that it may switch screens.
    EndgameSession::hand_over(_catalogue[index]);
    return StartResult::Started;
}

bool EndgameMenuModel::toggle_favorite(std::size_t index) {
    // A void tap reports the mark as it stands, or false for an index outside the catalogue.
    if (_taps_void() || index >= _catalogue.size())
        return index < _favorite.size() && _favorite[index];
    // The stored progress decides the new mark; `_favorite` is this model's copy of it, which the
    // rows and the filter read.
    _favorite[index] = EndgameProgress::toggle_favorite(_catalogue[index]);
    if (_filter == FAVORITES) {
        // After the tap has been handled, so the row does not vanish under the press.
        if (_favorite_rebuild) _scheduler.cancel(_favorite_rebuild);
        _favorite_rebuild = _scheduler.call_later(0, [this] {
            _favorite_rebuild = 0;
            rebuild();
        });
    } else if (changed) {
        // Under the other filters a mark cannot change which rows match, so a redraw is enough and
        // the scroll position survives.
        changed();
    }
    return _favorite[index];
}

bool EndgameMenuModel::open_custom_library() {
    if (_taps_void()) return false;
    _transitioning = true;
    _cancel_search();
    return true;
}

EndgameMenuModel::BackResult EndgameMenuModel::back(bool from_key) {
    // Tested before the transition flag, so a key press closes an open prompt first and leaves the
    // view as it is.
    if (from_key && _prompt_open) {
        _prompt_open = false;
        return BackResult::ClosedPrompt;
    }
    if (_transitioning) return BackResult::Ignored;
    if (_view == View::List) {
        _cancel_search();
        // Category, filter and matches stay as they were; `choose_category` resets them on the
        // next entry.
        _view = View::Picker;
        if (changed) changed();
        return BackResult::ToPicker;
    }
    _transitioning = true;
    _prompt_open = false;
    // Leaving for the main menu hands over no puzzle, the opposite of `start`.
    EndgameSession::clear_puzzle();
    return BackResult::ToMainMenu;
}

}  // namespace xq
