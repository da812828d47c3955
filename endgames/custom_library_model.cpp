// CustomLibraryModel: the list (refresh, filters, batches, selection) and the actions.
#include "endgames/custom_library_model.h"

#include <algorithm>

#include "endgames/custom_endgames.h"
#include "endgames/endgame_data.h"
#include "endgames/endgame_progress.h"
#include "endgames/endgame_session.h"
#include "endgames/utf8_names.h"

namespace xq {

namespace {

// An informational outcome: only the text and its title are set, so the screen stays where it is.
CustomLibraryModel::Outcome message(std::string text, std::string title = "操作提示") {
    CustomLibraryModel::Outcome out;
    out.message = std::move(text);
    out.message_title = std::move(title);
    return out;
}

CustomLibraryModel::Outcome ignored() {
    CustomLibraryModel::Outcome out;
    out.ignored = true;
    return out;
}

}  // namespace

// Fills the list at once. The `changed` callback cannot be assigned yet at this point, so this
// first refresh is silent and the screen has to read the state itself.
CustomLibraryModel::CustomLibraryModel(Scheduler& scheduler) : _scheduler(scheduler) {
    refresh();
}

// The pending search callback captures `this`, so it must not outlive the model.
CustomLibraryModel::~CustomLibraryModel() {
    _cancel_search();
}

// A timer id of 0 means that no search is waiting, which makes repeated calls harmless.
void CustomLibraryModel::_cancel_search() {
    if (_search_timer) _scheduler.cancel(_search_timer);
    _search_timer = 0;
}

// Rebuilds records, completion marks, filter result and batches together, because `_filtered` and
// `_completed` work by index into `_records` and would point at wrong records if one were renewed
// alone. The selection holds ids instead, so it survives, including ids that the filters now hide.
void CustomLibraryModel::refresh() {
    _records = CustomEndgames::all();
    std::reverse(_records.begin(), _records.end());
    const EndgameProgress::Snapshot progress;
    _completed.assign(_records.size(), 0);
    const std::string query = endgame_text::lower(endgame_text::trim(_query_text));
    _filtered.clear();
    for (std::size_t i = 0; i < _records.size(); ++i) {
        const Json& r = _records[i];
        // Set before the filters can skip the record, so `_completed` has a valid entry for every
        // index of `_records`.
        _completed[i] =
            progress.completed(EndgameProgress::puzzle_key(CustomEndgames::as_puzzle(r)));
        // Both sides are lower-cased, so case does not matter. A query of only white space is
        // trimmed to nothing and lets every title through.
        if (!query.empty() &&
            endgame_text::lower(r["title"].get<std::string>()).find(query) == std::string::npos) {
            continue;
        }
        if (_filter == NOT_COMPLETED && _completed[i]) continue;
        if (_filter == COMPLETED && !_completed[i]) continue;
        _filtered.push_back(i);
    }
    // The batches start again for the new length, and the generation rises before `changed` runs,
    // so a listener already sees that it must rebuild its cards.
    _batches.reset(_filtered.size());
    ++_generation;
    if (changed) changed();
}

// Each keystroke replaces the waiting timer, so the list is rebuilt once, 180 ms after the last
// one. The text itself is stored immediately, and a refresh for another reason in the meantime
// already uses it.
void CustomLibraryModel::set_search_text(const std::string& text) {
    _query_text = text;
    _cancel_search();
    _search_timer = _scheduler.call_later(SEARCH_DELAY_MS, [this] {
        // The timer has fired, so its id is forgotten first; a later cancel would otherwise use a
        // spent id.
        _search_timer = 0;
        refresh();
    });
}

void CustomLibraryModel::confirm_search() {
    _cancel_search();
    refresh();
}

// Values outside the enum are pulled to its nearest end: -1 becomes ALL and 7 becomes COMPLETED.
void CustomLibraryModel::set_status_filter(int filter) {
    _filter = std::clamp(filter, static_cast<int>(ALL), static_cast<int>(COMPLETED));
    refresh();
}

std::vector<CustomLibraryModel::Card> CustomLibraryModel::cards() const {
    std::vector<Card> out;
    out.reserve(_batches.shown());
    for (std::size_t n = 0; n < _batches.shown(); ++n) {
        // `n` is the place in the filtered list and gives the printed number, while `i` finds the
        // record. The same record can therefore carry another number under another filter.
        const std::size_t i = _filtered[n];
        Card card;
        card.id = _records[i]["id"];
        card.number = n + 1;
        card.title_line =
            endgame_text::two_digit(n + 1) + "  " + _records[i]["title"].get<std::string>();
        card.completed = _completed[i];
        card.status_line = std::string("红方先行 · ") + (card.completed ? "已通关" : "未通关");
        card.selected = _selection.count(card.id) > 0;
        out.push_back(std::move(card));
    }
    return out;
}

std::string CustomLibraryModel::count_line() const {
    return "已保存 " + std::to_string(_records.size()) + " 局 · 当前 " +
           std::to_string(_filtered.size()) + " 局";
}

std::string CustomLibraryModel::empty_notice() const {
    if (!_filtered.empty()) return "";
    if (_records.empty()) return "尚未保存残局\n点“新建残局”摆一盘，或导入棋友的分享码。";
    return "没有匹配的残局";
}

// Announces the longer list without raising the generation, which tells the screen to append cards
// and keep the ones it has.
bool CustomLibraryModel::load_more() {
    if (!_batches.grow()) return false;
    if (changed) changed();
    return true;
}

bool CustomLibraryModel::needs_more(int scroll_position, int visible_height,
                                    int content_height) const {
    return _batches.near_end(scroll_position, visible_height, content_height);
}

// The selection is cleared both on entering and on leaving, so ticks from an earlier session never
// reach a delete or share.
void CustomLibraryModel::toggle_management() {
    if (blocked()) return;
    _management = !_management;
    _selection.clear();
    refresh();
}

void CustomLibraryModel::set_selected(const std::string& id, bool selected) {
    if (selected) {
        _selection.insert(id);
    } else {
        _selection.erase(id);
    }
    if (changed) changed();
}

// Takes every record that passes the filters, also those in batches not shown yet, and drops
// earlier ticks outside the filter.
void CustomLibraryModel::select_all() {
    _selection.clear();
    for (const std::size_t i : _filtered) _selection.insert(_records[i]["id"].get<std::string>());
    refresh();
}

// The pointer leads into `_records` and is valid only until the next refresh; callers finish with
// it before that.
const nlohmann::json* CustomLibraryModel::_record(const std::string& id) const {
    for (const Json& r : _records) {
        if (r["id"] == id) return &r;
    }
    return nullptr;
}

// Once `_transitioning` is set nothing in this class clears it, so all later actions that test
// `blocked()` are ignored while the screen switches.
CustomLibraryModel::Outcome CustomLibraryModel::edit(const std::string& id) {
    if (blocked()) return ignored();
    _transitioning = true;
    _cancel_search();
    EndgameSession::custom_edit_id = id;
    Outcome out;
    out.leave = true;
    return out;
}

CustomLibraryModel::Outcome CustomLibraryModel::challenge(const std::string& id,
                                                          const std::function<bool()>& try_spend) {
    if (blocked()) return ignored();
    const Json* record = _record(id);
    if (!record) return ignored();
    // Loading checks only that the texts exist and are not too long, so the position is tested
    // here, before any energy is spent on it.
    const std::string invalid = CustomEndgames::validate_fen(record->value("fen", ""));
    if (!invalid.empty()) return message(invalid, "无法开始挑战");
    if (!try_spend()) {
        Outcome out;
        out.need_energy = true;
        return out;
    }
    _transitioning = true;
    _cancel_search();
    EndgameSession::hand_over(CustomEndgames::as_puzzle(*record));
    Outcome out;
    out.leave = true;
    return out;
}

// Codes come out in list order, newest first, whatever the order of `ids`. Repeated ids count once
// and unknown ones drop out.
CustomLibraryModel::Outcome CustomLibraryModel::share(const std::vector<std::string>& ids) {
    if (blocked()) return ignored();
    const std::set<std::string> wanted(ids.begin(), ids.end());
    std::vector<const Json*> chosen;
    for (const Json& r : _records) {
        if (wanted.count(r["id"].get<std::string>())) chosen.push_back(&r);
    }
    if (chosen.empty() || chosen.size() > CustomEndgames::MAX_BATCH) {
        return message("请选中 1～" + std::to_string(CustomEndgames::MAX_BATCH) + " 局进行分享。");
    }
    Outcome out;
    for (const Json* r : chosen) {
        const std::string code = CustomEndgames::encode(*r);
        // One invalid position refuses the whole share; the codes gathered so far are discarded
        // with `out`.
        if (code.empty()) return message("存在无效局面，请先编辑修复再分享。");
        if (!out.codes.empty()) out.codes += '\n';
        out.codes += code;
    }
    return out;
}

CustomLibraryModel::Outcome CustomLibraryModel::share_selected() {
    return share(std::vector<std::string>(_selection.begin(), _selection.end()));
}

CustomLibraryModel::Outcome CustomLibraryModel::copy(const std::string& id) {
    if (blocked()) return ignored();
    const Json* record = _record(id);
    if (!record) return ignored();
    // 36 characters plus the three of the suffix make 39, under the limit of 40, so normalising
    // the name cannot cut the suffix off.
    const std::string title =
        utf8_names::prefix(record->value("title", ""), COPY_TITLE_CHARS) + "·副本";
    const Json saved = CustomEndgames::save_position(title, record->value("fen", ""));
    if (saved.contains("error")) return message(saved["error"]);
    refresh();
    return message("已复制，可点击“编辑”继续摆另一局。");
}

CustomLibraryModel::Outcome CustomLibraryModel::ask_delete(const std::vector<std::string>& ids) {
    if (blocked()) return ignored();
    if (ids.empty()) return message("请先勾选要删除的残局。");
    return message("确定删除选中的 " + std::to_string(ids.size()) + " 局？建议先复制分享码留存。",
                   "删除残局");
}

// Does not test `blocked()`, since the open confirmation dialog itself makes that true. On failure
// the selection stays, so the user can try again.
CustomLibraryModel::Outcome CustomLibraryModel::confirm_delete(
    const std::vector<std::string>& ids) {
    Outcome out;
    if (!CustomEndgames::remove_many(ids)) {
        out.feedback = "删除保存失败，请重试。";
        return out;
    }
    _selection.clear();
    refresh();
    return out;
}

CustomLibraryModel::Outcome CustomLibraryModel::import(const std::string& text) {
    const Json result = CustomEndgames::import_codes(text);
    Outcome out;
    if (result.contains("error")) {
        out.feedback = result["error"];
        return out;
    }
    refresh();
    return message("已导入 " + std::to_string(result["imported"].get<int>()) + " 局，跳过重复 " +
                       std::to_string(result["skipped"].get<int>()) + " 局。",
                   "导入完成");
}

// Closes one layer per call, from the innermost outwards: dialog, prompt, management mode, and
// only then the screen.
CustomLibraryModel::BackResult CustomLibraryModel::back() {
    if (_dialog_open) {
        _dialog_open = false;
        return BackResult::ClosedDialog;
    }
    if (_prompt_open) {
        _prompt_open = false;
        return BackResult::ClosedPrompt;
    }
    if (_management) {
        _management = false;
        _selection.clear();
        refresh();
        return BackResult::LeftManagement;
    }
    if (_transitioning) return BackResult::Ignored;
    _transitioning = true;
    _cancel_search();
    return BackResult::ToMenu;
}

}  // namespace xq
