#pragma once
// CustomLibraryModel: what the custom endgame library screen shows and does, without
// drawing. It re-reads the store on every refresh (newest first), filters by title and
// completion, hands out cards in batches, keeps the management selection across
// refreshes, and turns the screen's actions (challenge, share, copy, delete, import, new,
// edit, back) into store calls, hand-overs and the texts to show.
//
// Main thread only. The search delay runs on the injected Scheduler.
#include <cstddef>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "endgames/list_batches.h"
#include "platform/scheduler.h"

namespace xq {

class CustomLibraryModel {
  public:
    using Json = nlohmann::json;

    static constexpr std::int64_t SEARCH_DELAY_MS = 180;
    static constexpr std::size_t COPY_TITLE_CHARS = 36;

    enum StatusFilter { ALL = 0, NOT_COMPLETED = 1, COMPLETED = 2 };
    enum class BackResult { Ignored, ClosedDialog, ClosedPrompt, LeftManagement, ToMenu };

    struct Card {
        std::string id;
        std::size_t number = 0;   // from 1 in list order
        std::string title_line;   // "%02d  <title>"
        std::string status_line;  // "红方先行 · 已通关" or "红方先行 · 未通关"
        bool completed = false;
        bool selected = false;
    };
    // The outcome of an action: what to show (a message with its title, a dialog's
    // feedback line, a share dialog's codes) and whether the screen leaves.
    struct Outcome {
        bool ignored = false;
        std::string message;        // shown with the dialog's inform; "" for none
        std::string message_title;  // "操作提示" unless stated otherwise
        std::string feedback;       // for the open dialog's feedback line
        std::string codes;          // share codes, one per line
        bool need_energy = false;   // open the energy prompt
        bool leave = false;         // the screen switches (editor or main screen)
    };

    explicit CustomLibraryModel(Scheduler& scheduler);
    ~CustomLibraryModel();
    CustomLibraryModel(const CustomLibraryModel&) = delete;
    CustomLibraryModel& operator=(const CustomLibraryModel&) = delete;

    std::function<void()> changed;

    // Screen state that blocks actions.
    void set_click_suppressed(bool on) { _click_suppressed = on; }
    void set_dialog_open(bool open) { _dialog_open = open; }
    void set_prompt_open(bool open) { _prompt_open = open; }
    bool blocked() const {
        return _transitioning || _click_suppressed || _dialog_open || _prompt_open;
    }
    bool transitioning() const { return _transitioning; }

    void refresh();
    // Counts refreshes: a screen that sees it change rebuilds its cards from the top
    // instead of appending a batch or re-ticking boxes.
    std::size_t generation() const { return _generation; }
    void set_search_text(const std::string& text);
    void confirm_search();
    void set_status_filter(int filter);
    const std::string& search_text() const { return _query_text; }
    int status_filter() const { return _filter; }

    const std::vector<Json>& records() const { return _records; }  // newest first
    const std::vector<std::size_t>& filtered() const { return _filtered; }
    std::size_t shown_count() const { return _batches.shown(); }
    std::vector<Card> cards() const;
    // "已保存 %d 局 · 当前 %d 局"
    std::string count_line() const;
    // The centred notice of an empty list, "" when the list has cards.
    std::string empty_notice() const;
    bool load_more();
    bool needs_more(int scroll_position, int visible_height, int content_height) const;

    bool management() const { return _management; }
    // "管理" or, in management mode, "完成".
    std::string management_caption() const { return _management ? "完成" : "管理"; }
    void toggle_management();
    void set_selected(const std::string& id, bool selected);
    void select_all();
    const std::set<std::string>& selection() const { return _selection; }

    // "新建残局" (empty id) and "编辑": the editor opens with EndgameSession::custom_edit_id.
    Outcome edit(const std::string& id);
    Outcome challenge(const std::string& id, const std::function<bool()>& try_spend);
    Outcome share(const std::vector<std::string>& ids);
    Outcome share_selected();
    Outcome copy(const std::string& id);
    // Step one of deleting: the confirmation text, or a message when nothing is chosen.
    Outcome ask_delete(const std::vector<std::string>& ids);
    // "删除" in the confirmation: feedback on failure (the dialog stays open).
    Outcome confirm_delete(const std::vector<std::string>& ids);
    // "导入" in the import dialog: feedback on failure, the counts message on success.
    Outcome import(const std::string& text);
    BackResult back();

  private:
    void _cancel_search();
    const Json* _record(const std::string& id) const;

    Scheduler& _scheduler;
    std::vector<Json> _records;
    std::vector<char> _completed;
    std::vector<std::size_t> _filtered;
    ListBatches _batches;
    std::string _query_text;
    int _filter = ALL;
    bool _management = false;
    std::set<std::string> _selection;
    TimerId _search_timer = 0;
    std::size_t _generation = 0;
    bool _transitioning = false;
    bool _click_suppressed = false;
    bool _dialog_open = false;
    bool _prompt_open = false;
};

}  // namespace xq
