/*
 * Each show method fills the one stored view state, marks the dialog visible and passes the state
 * to the screen. Button presses then act on that state, so the kind stored last is what a watch
 * request reports.
 */
#include "session/ad_dialog.h"

namespace xq {

// Starting from a fresh view brings back defaults changed by show_unavailable. Any kind other than
// "undo" gets the hint wording.
void AdDialog::show_dialog(const std::string& kind) {
    _state = OfferDialogView{};
    _state.kind = kind;
    if (kind == "undo") {
        _state.title = "悔棋次数已用完";
        _state.description = "观看广告可获得 3 次悔棋";
        _state.watch_caption = "观看广告 +3 次悔棋";
    } else {
        _state.title = "提示次数已用完";
        _state.description = "观看广告可获得 3 次提示";
        _state.watch_caption = "观看广告 +3 次提示";
    }
    _state.watch_enabled = true;
    _visible = true;
    _view.show_offer_dialog(_state);
}

void AdDialog::show_daily_limit(const std::string& kind) {
    const std::string what = kind == "undo" ? "悔棋" : (kind == "hint" ? "提示" : "");
    // An empty kind keeps the one from the earlier offer, while the title simply leaves the word
    // out.
    if (!kind.empty()) _state.kind = kind;
    _state.title = "今日" + what + "广告次数已用完";
    _state.description = "每天最多观看 10 次，请明日再试";
    _state.watch_caption = "今日不可观看";
    _state.watch_enabled = false;
    _visible = true;
    _view.show_offer_dialog(_state);
}

void AdDialog::show_unavailable(const std::string& kind) {
    _state = OfferDialogView{};
    _state.kind = kind;
    const std::string what = kind == "undo" ? "悔棋" : "提示";
    _state.title = what + "次数已用完";
    _state.description = "本版本不提供观看广告补充" + what + "次数";
    _state.watch_enabled = false;
    _state.watch_visible = false;
    _visible = true;
    _view.show_offer_dialog(_state);
}

void AdDialog::hide_dialog() {
    _visible = false;
    _state.watch_enabled = true;
    _view.hide_offer_dialog();
}

// The handler runs first, while visible() is still true.
void AdDialog::close() {
    if (closed) closed();
    hide_dialog();
}

void AdDialog::press_watch() {
    if (!_visible || !_state.watch_enabled) return;
    if (watch_requested) watch_requested(_state.kind);
}

}  // namespace xq
