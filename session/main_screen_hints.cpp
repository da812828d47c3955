// Hints and take-back allowances against the computer: spending and refunding hints,
// their three sources (the endgame's stored solution, the engine, the built-in search on
// its own thread), the offer dialog, and topping up through a rewarded video.
#include <algorithm>
#include <memory>
#include <vector>

#include "energy/rewarded_ads.h"
#include "persistence/storage.h"
#include "session/main_screen.h"

namespace xq {

namespace {
const char* reward_name(const std::string& kind) {
    return kind == "undo" ? "悔棋次数" : "提示次数";
}
}  // namespace

// ---- hints ------------------------------------------------------------------------------------

void MainScreen::_on_hint_pressed() {
    if (game_over || _animating || _hint_requested || !_has_active_game) return;
    if (ai_thinking) {
        _set_status("");
        return;
    }
    if (mode != MODE_AI) {
        _set_status("提示仅在人机对战可用");
        return;
    }
    if (_turn() != _human_side_for_game()) {
        _set_status("");
        return;
    }
    if (_hint_uses <= 0) {
        _show_offer("hint");
        return;
    }

    --_hint_uses;
    ++_hints_used_this_game;
    _update_use_badges();
    Storage::set_value("hints_used", store::get_int("hints_used", 0) + 1);
    _hint_requested = true;
    _clear_selection();
    _view.clear_hint();
    _set_status("AI思考中…");

    const Move solution = _endgame_solution_hint();
    if (!solution.is_none())
        _show_hint_move(solution);
    else if (_use_engine())
        _request_engine("hint", HINT_ENGINE_MS, 2, 1);
    else
        _start_hint_fallback();
    _save_current_game();
}

Move MainScreen::_endgame_solution_hint() {
    if (!_in_endgame()) return NO_MOVE;
    return _endgame_play.solution_hint(_current_endgame, _game);
}

void MainScreen::_start_hint_fallback() {
    if (_hint_thread.exists()) {  // a cancelled search, about to end: this one follows it
        _hint_queued = true;
        _poll_while_searching();
        return;
    }
    _hint_job = BuiltinJob{_game_generation, _current_fen()};
    BuiltinSearchRequest req;
    req.position = _game.board();
    req.side = _turn();
    req.depth = 6;
    req.time = 3000;
    req.history = _game.codes();
    req.endgame = !_endgame_title.empty();
    BuiltinSearchFn search = _s.hint_search ? _s.hint_search : _s.builtin_search;
    _hint_thread.start([search, req = std::move(req)](std::stop_token stop) {
        return search ? search(req, stop) : NO_MOVE;
    });
    _poll_while_searching();
}

void MainScreen::_refund_hint() {
    ++_hint_uses;
    _hints_used_this_game = std::max(0, _hints_used_this_game - 1);
    _update_use_badges();
}

void MainScreen::_show_hint_move(const Move& move) {
    _hint_requested = false;
    if (game_over || _turn() != _human_side_for_game() || move.is_none() || !_legal(move)) {
        _refund_hint();
        _set_status("暂时无法给出提示，次数已退回");
    } else {
        _view.set_hint(move.from(), move.to());
        _set_status("建议：" + _move_chinese(move));
    }
    _save_current_game();
}

// ---- offer dialog -----------------------------------------------------------------------------

bool MainScreen::_can_watch(const std::string& kind) const {
    return !_s.rewarded_ads || _s.rewarded_ads->can_watch_ad_today(kind);
}

// The plugin may be found only after start-up (the service keeps looking for it), so the
// screen subscribes to whichever plugin the service has bound when it needs one.
AdPlugin* MainScreen::_bound_ad_plugin() {
    AdPlugin* plugin = _s.rewarded_ads ? _s.rewarded_ads->plugin() : nullptr;
    if (plugin != _ad_plugin) {
        if (_ad_plugin) _ad_plugin->remove_listener(this);
        _ad_plugin = plugin;
        if (_ad_plugin) _ad_plugin->add_listener(this);
    }
    return _ad_plugin;
}

void MainScreen::_show_offer(const std::string& kind) {
    if (_s.rewarded_ads && !_s.rewarded_ads->ads_possible())
        _ad_dialog.show_unavailable(kind);
    else if (_can_watch(kind))
        _ad_dialog.show_dialog(kind);
    else
        _ad_dialog.show_daily_limit(kind);
}

void MainScreen::_close_offer_dialog() {
    _ad_dialog.close();
}

// ---- topping up -------------------------------------------------------------------------------

void MainScreen::_on_watch_requested(const std::string& kind) {
    if (!_can_watch(kind)) {
        _ad_dialog.show_daily_limit(kind);
        return;
    }
    _ad_dialog.hide_dialog();
    AdPlugin* plugin = _bound_ad_plugin();
    if (!plugin) {
        _log("[AD] 广告插件未加载，未发放奖励");
        _set_status("广告服务不可用，请安装正式 Android 包后重试");
        return;
    }
    _ad_busy = true;
    // Each request has its own timer; an older one that ends during a later request
    // ends that one too. A timer forgets its id when it fires, so the list holds only
    // the timers still to be cancelled when the screen goes away.
    auto id = std::make_shared<TimerId>(0);
    *id = _scheduler.call_later(TOP_UP_TIMEOUT_MS, [this, id] {
        auto batch = _view.batch();
        std::erase(_ad_timers, *id);
        if (!_ad_busy) return;
        _ad_busy = false;
        _set_status("广告加载超时，请稍后再试");
    });
    _ad_timers.push_back(*id);
    if (!plugin->is_initialized()) {
        _pending_watch_kind = kind;
        _set_status("广告准备中…");
        _log("[AD] 广告初始化中…");
        const AdSettings& ads = _s.rewarded_ads->settings();
        plugin->init(ads.media_id, ads.media_name, ads.media_key);
        return;
    }
    _set_status("广告加载中…");
    _load_top_up(kind);
}

void MainScreen::_load_top_up(const std::string& kind) {
    _log("[AD] 广告加载中…");
    if (!_ad_plugin || !_s.rewarded_ads) return;
    const AdSettings& ads = _s.rewarded_ads->settings();
    const std::int64_t space = kind == "undo" ? ads.undo_ad_space_id : ads.hint_ad_space_id;
    _ad_plugin->load_rewarded_video(space, reward_name(kind), TOP_UP_AMOUNT, kind);
}

void MainScreen::_grant_watch_reward(const std::string& kind) {
    if (kind == "undo") _undo_uses += TOP_UP_AMOUNT;
    if (kind == "hint") _hint_uses += TOP_UP_AMOUNT;
    Storage::set_value("ads_watched", store::get_int("ads_watched", 0) + 1);
    _update_use_badges();
    _log(std::string("[AD] 已获得 3 次") + (kind == "undo" ? "悔棋" : "提示") + "！");
}

void MainScreen::on_init_finished(bool ok, const std::string& message) {
    auto batch = _view.batch();
    if (!ok) {
        _ad_busy = false;
        _log("[AD] 广告初始化失败: " + message);
        if (!_pending_watch_kind.empty()) {
            _pending_watch_kind.clear();
            _set_status("广告初始化失败，未发放奖励");
        }
        return;
    }
    if (!_pending_watch_kind.empty()) {
        _log("[AD] 广告SDK就绪");
        const std::string kind = _pending_watch_kind;
        _pending_watch_kind.clear();
        _ad_busy = true;
        _load_top_up(kind);
    }
    // With nothing waiting, the start-up's splash flow handles the event.
}

void MainScreen::on_rewarded_load_finished(bool ok, const std::string& message,
                                           const std::string& purpose) {
    auto batch = _view.batch();
    if (RewardedAds::is_energy_purpose(purpose) || !_ad_busy) return;
    _ad_busy = false;
    if (!ok) {
        _log("[AD] 广告加载失败: " + message);
        _set_status("广告加载失败：" + message);
        return;
    }
    if (!_can_watch(purpose)) {
        _ad_dialog.show_daily_limit(purpose);
    } else if (_ad_plugin && _ad_plugin->is_rewarded_ready()) {
        _log("[AD] 广告已就绪, 正在播放…");
        _ad_plugin->show_rewarded_video();
    } else {
        _set_status("广告未就绪，请稍后再试");
    }
}

void MainScreen::on_rewarded_verify(bool verified, int reward_amount,
                                    const std::string& reward_name_text,
                                    const std::string& purpose) {
    auto batch = _view.batch();
    if (RewardedAds::is_energy_purpose(purpose)) return;
    if (!verified) {
        _log("[AD] 未完整观看, 无奖励");
        _set_status("未完整观看，无奖励");
        return;
    }
    _log("[AD] 恭喜获得奖励！(" + reward_name_text + " x" + std::to_string(reward_amount) + ")");
    if (purpose == "hint" || purpose == "undo") _grant_watch_reward(purpose);
}

void MainScreen::on_rewarded_show() {
    auto batch = _view.batch();
    _log("[AD] 广告播放中…");
}

void MainScreen::on_rewarded_show_failed() {
    auto batch = _view.batch();
    _set_status("广告展示失败，请稍后再试");
}

void MainScreen::on_rewarded_close(const std::string&) {
    auto batch = _view.batch();
    _log("[AD] 广告已关闭");
}

}  // namespace xq
