/*
 * Carries a rewarded-video request from the tap in the offer dialog through to the grant. A watch
 * request hides the dialog, binds the plugin, arms a timeout, and then either loads at once or
 * parks the kind until initialisation answers. The load answer shows the video, and the verify
 * answer grants the uses. The busy flag marks a request still waiting for an answer; the timeout,
 * the load answer or a failed initialisation clears it. The plugin's answers and the timeout each
 * open a batch, so their edits reach the screen as one model.
 */
#include "session/top_ups.h"

#include <algorithm>
#include <memory>

#include "persistence/storage.h"

namespace xq {

namespace {
const char* reward_name(const std::string& kind) {
    return kind == "undo" ? "悔棋次数" : "提示次数";
}
}  // namespace

TopUps::TopUps(ScreenPublisher& view, Scheduler& scheduler, RewardedAds* ads, Hooks hooks)
    : _view(view), _scheduler(scheduler), _ads(ads), _hooks(std::move(hooks)), _ad_dialog(view) {
    _bound_ad_plugin();
    _ad_dialog.closed = [this] {
        if (_hooks.dialog_closed) _hooks.dialog_closed();
    };
    _ad_dialog.watch_requested = [this](const std::string& kind) { _on_watch_requested(kind); };
}

// The timer callbacks capture this object and the plugin holds a pointer to it, so both ties are
// cut before the members go.
TopUps::~TopUps() {
    for (TimerId t : _ad_timers) _scheduler.cancel(t);
    if (_ad_plugin) _ad_plugin->remove_listener(this);
}

void TopUps::_status(const std::string& text) {
    if (_hooks.status) _hooks.status(text);
}

void TopUps::_log(const std::string& line) {
    if (_hooks.log) _hooks.log(line);
}

// ---- offer dialog -----------------------------------------------------------------------------

bool TopUps::_can_watch(const std::string& kind) const {
    return !_ads || _ads->can_watch_ad_today(kind);
}

// The plugin may be found only after start-up (the service keeps looking for it), so the
// screen subscribes to whichever plugin the service has bound when it needs one.
AdPlugin* TopUps::_bound_ad_plugin() {
    AdPlugin* plugin = _ads ? _ads->plugin() : nullptr;
    // With an unchanged plugin the subscription is left alone, so repeated calls do not add the
    // listener twice.
    if (plugin != _ad_plugin) {
        if (_ad_plugin) _ad_plugin->remove_listener(this);
        _ad_plugin = plugin;
        if (_ad_plugin) _ad_plugin->add_listener(this);
    }
    return _ad_plugin;
}

void TopUps::_show_offer(const std::string& kind) {
    // Without a service the kind counts as watchable, so the normal offer opens and the missing
    // plugin is reported only once the player asks to watch.
    if (_ads && !_ads->ads_possible())
        _ad_dialog.show_unavailable(kind);
    else if (_can_watch(kind))
        _ad_dialog.show_dialog(kind);
    else
        _ad_dialog.show_daily_limit(kind);
}

// ---- topping up -------------------------------------------------------------------------------

void TopUps::_on_watch_requested(const std::string& kind) {
    // The limit is asked again at the tap, and once more in on_rewarded_load_finished before the
    // video is shown.
    if (!_can_watch(kind)) {
        _ad_dialog.show_daily_limit(kind);
        return;
    }
    _ad_dialog.hide_dialog();
    AdPlugin* plugin = _bound_ad_plugin();
    if (!plugin) {
        _log("[AD] 广告插件未加载，未发放奖励");
        _status("广告服务不可用，请安装正式 Android 包后重试");
        return;
    }
    // Set before the plugin is called, because a load answer that finds the flag down is dropped.
    _ad_busy = true;
    // Each request has its own timer; an older one that ends during a later request
    // ends that one too. A timer forgets its id when it fires, so the list holds only
    // the timers still to be cancelled when the screen goes away.
    auto id = std::make_shared<TimerId>(0);
    *id = _scheduler.call_later(TIMEOUT_MS, [this, id] {
        auto batch = _view.batch();
        // The id comes through shared storage because call_later returns it only after this lambda
        // has been built.
        std::erase(_ad_timers, *id);
        if (!_ad_busy) return;
        _ad_busy = false;
        _status("广告加载超时，请稍后再试");
    });
    _ad_timers.push_back(*id);
    if (!plugin->is_initialized()) {
        _pending_watch_kind = kind;
        _status("广告准备中…");
        _log("[AD] 广告初始化中…");
        const AdSettings& ads = _ads->settings();
        plugin->init(ads.media_id, ads.media_name, ads.media_key);
        return;
    }
    _status("广告加载中…");
    _load_top_up(kind);
}

void TopUps::_load_top_up(const std::string& kind) {
    _log("[AD] 广告加载中…");
    if (!_ad_plugin || !_ads) return;
    const AdSettings& ads = _ads->settings();
    // The kind also goes out as the last argument, and the load and verify handlers expect it back
    // as `purpose`.
    const std::int64_t space = kind == "undo" ? ads.undo_ad_space_id : ads.hint_ad_space_id;
    _ad_plugin->load_rewarded_video(space, reward_name(kind), TOP_UP_AMOUNT, kind);
}

void TopUps::_grant_watch_reward(const std::string& kind) {
    if (_hooks.grant) _hooks.grant(kind);
    Storage::set_value("ads_watched", store::get_int("ads_watched", 0) + 1);
    // The 3 is written out in the text, so it has to change together with TOP_UP_AMOUNT.
    _log(std::string("[AD] 已获得 3 次") + (kind == "undo" ? "悔棋" : "提示") + "！");
}

void TopUps::on_init_finished(bool ok, const std::string& message) {
    auto batch = _view.batch();
    if (!ok) {
        _ad_busy = false;
        _log("[AD] 广告初始化失败: " + message);
        // The player hears of the failure only when a request was waiting; otherwise it goes to
        // the log alone.
        if (!_pending_watch_kind.empty()) {
            _pending_watch_kind.clear();
            _status("广告初始化失败，未发放奖励");
        }
        return;
    }
    if (!_pending_watch_kind.empty()) {
        _log("[AD] 广告SDK就绪");
        const std::string kind = _pending_watch_kind;
        _pending_watch_kind.clear();
        // The timeout may have lowered the flag while initialisation ran; without raising it again
        // the load answer would be ignored.
        _ad_busy = true;
        _load_top_up(kind);
    }
    // With nothing waiting, the start-up's splash flow handles the event.
}

void TopUps::on_rewarded_load_finished(bool ok, const std::string& message,
                                       const std::string& purpose) {
    auto batch = _view.batch();
    // Energy videos are answered through the same listener and are passed over here. An answer
    // that comes after the timeout is dropped too, so its video does not start unexpectedly.
    if (RewardedAds::is_energy_purpose(purpose) || !_ad_busy) return;
    _ad_busy = false;
    if (!ok) {
        _log("[AD] 广告加载失败: " + message);
        _status("广告加载失败：" + message);
        return;
    }
    if (!_can_watch(purpose)) {
        _ad_dialog.show_daily_limit(purpose);
    } else if (_ad_plugin && _ad_plugin->is_rewarded_ready()) {
        _log("[AD] 广告已就绪, 正在播放…");
        _ad_plugin->show_rewarded_video();
    } else {
        _status("广告未就绪，请稍后再试");
    }
}

void TopUps::on_rewarded_verify(bool verified, int reward_amount,
                                const std::string& reward_name_text, const std::string& purpose) {
    auto batch = _view.batch();
    // The busy flag cannot be tested here, since the load answer lowered it before the video
    // began.
    if (RewardedAds::is_energy_purpose(purpose)) return;
    if (!verified) {
        _log("[AD] 未完整观看, 无奖励");
        _status("未完整观看，无奖励");
        return;
    }
    _log("[AD] 恭喜获得奖励！(" + reward_name_text + " x" + std::to_string(reward_amount) + ")");
    if (purpose == "hint" || purpose == "undo") _grant_watch_reward(purpose);
}

void TopUps::on_rewarded_show() {
    auto batch = _view.batch();
    _log("[AD] 广告播放中…");
}

void TopUps::on_rewarded_show_failed() {
    auto batch = _view.batch();
    _status("广告展示失败，请稍后再试");
}

void TopUps::on_rewarded_close(const std::string&) {
    auto batch = _view.batch();
    _log("[AD] 广告已关闭");
}

}  // namespace xq
