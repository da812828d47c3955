// RewardedAds: daily counters, the tracking of the loaded video, the energy flow.
//   1. construction and plugin binding
//   2. daily counters
//   3. counting shown videos
//   4. the energy request and its stages
//   5. plugin events
//   6. timeouts and endings
#include "energy/rewarded_ads.h"

#include <algorithm>
#include <cmath>

#include "persistence/json_values.h"
#include "persistence/storage.h"

namespace xq {

namespace {
const char* const PURPOSE_PREFIX = "energy:";
}

// ---- 1. construction and plugin binding ---------------------------------------------------

RewardedAds::RewardedAds(EnergySystem& energy, WallClock& clock, Scheduler& scheduler,
                         AdPluginProvider& provider, AdSettings settings)
    : _energy(energy),
      _clock(clock),
      _scheduler(scheduler),
      _provider(provider),
      _settings(std::move(settings)) {
    // Binding here, before any energy request, lets the service hear the main screen's videos and
    // count them from the start.
    _bind();
}

RewardedAds::~RewardedAds() {
    // Each timer callback captures this, so pending ones must be cancelled before the object goes
    // away.
    for (TimerId id : _timers) _scheduler.cancel(id);
    if (_plugin) _plugin->remove_listener(this);
}

AdPlugin* RewardedAds::_bind() {
    // A found plugin is kept, so the listener is added only once; while none is found, every call
    // asks the provider again.
    if (_plugin) return _plugin;
    _plugin = _provider.find(_settings.plugin_name);
    if (_plugin) _plugin->add_listener(this);
    return _plugin;
}

AdPlugin* RewardedAds::plugin() {
    return _bind();
}

void RewardedAds::set_debug_daily_limit(bool force, const std::string& scope) {
    _settings.debug_force_daily_limit = force;
    _settings.debug_daily_limit_scope = scope;
}

// ---- 2. daily counters --------------------------------------------------------------------

std::string RewardedAds::get_daily_limit_message() {
    return "今日广告次数已用完，请明日再试";
}

bool RewardedAds::is_energy_purpose(const std::string& purpose) {
    // rfind with start 0 can match only at the very beginning: "energy" and "energy:7" are energy
    // purposes, "energyx" and "my energy:7" are not.
    return purpose == ENERGY_PURPOSE || purpose.rfind(PURPOSE_PREFIX, 0) == 0;
}

std::string RewardedAds::group_of(const std::string& purpose) {
    if (is_energy_purpose(purpose)) return "energy";
    if (purpose == "undo" || purpose == "hint") return purpose;
    return "other";
}

int& RewardedAds::Counts::of(const std::string& group) {
    if (group == "undo") return undo;
    if (group == "energy") return energy;
    if (group == "hint") return hint;
    return other;
}

// The counters belong to one local date; a new day (or a damaged counter object) starts
// all four groups again at 0, in one write.
void RewardedAds::_date_check() {
    const std::string today = _clock.local_now().date_text();
    const Storage::Json date = Storage::get_value(KEY_DAILY_DATE);
    // Dates are compared for equality, not order, so a clock set back to another day also starts
    // the counters again.
    const bool same_day = date.is_string() && date.get<std::string>() == today;
    if (same_day && Storage::get_value(KEY_DAILY_COUNTS).is_object()) return;
    Storage::set_values({
        {KEY_DAILY_DATE, today},
        {KEY_DAILY_COUNT_LEGACY, 0},
        {KEY_DAILY_COUNTS, {{"undo", 0}, {"energy", 0}, {"hint", 0}, {"other", 0}}},
    });
}

// Members that are missing or not numbers read as 0; numbers are cut to 0..limit.
RewardedAds::Counts RewardedAds::_read_counts() const {
    Counts c;
    const Storage::Json obj = Storage::get_value(KEY_DAILY_COUNTS);
    if (!obj.is_object()) return c;
    auto member = [&](const char* name) {
        auto it = obj.find(name);
        if (it == obj.end()) return 0;
        const auto n = json_value::integer_clamped(*it, 0, DAILY_AD_LIMIT);
        return n ? static_cast<int>(*n) : 0;
    };
    c.undo = member("undo");
    c.energy = member("energy");
    c.hint = member("hint");
    c.other = member("other");
    return c;
}

// Overrides only what get_daily_ad_count reports; the stored counters stay untouched, so switching
// it off brings the real numbers back.
bool RewardedAds::_forced_limit(const std::string& group) const {
    if (!_settings.debug_force_daily_limit) return false;
    const std::string& scope = _settings.debug_daily_limit_scope;
    if (scope == "悔棋") return group == "undo";
    if (scope == "残局精力") return group == "energy";
    if (scope == "提示") return group == "hint";
    return true;  // "全部", and any unknown scope
}

int RewardedAds::get_daily_ad_count(const std::string& purpose) {
    _date_check();
    const std::string group = group_of(purpose);
    if (_forced_limit(group)) return DAILY_AD_LIMIT;
    return _read_counts().of(group);
}

bool RewardedAds::can_watch_ad_today(const std::string& purpose) {
    return get_daily_ad_count(purpose) < DAILY_AD_LIMIT;
}

// ---- 3. counting shown videos ---------------------------------------------------------------

// A video counts when its playback starts, rewarded or not.
void RewardedAds::_count_shown_ad() {
    // The show event carries no purpose, so it is credited to the tracked video. The counted flag
    // makes a repeated event harmless, and a video already marked closed is no longer counted.
    if (!_tracked_valid || _tracked_counted || _tracked_closed) return;
    const bool energy_ad = is_energy_purpose(_tracked);
    if (energy_ad) {
        // An energy video must also belong to the running request and be waiting to show; a start
        // reported after that request ended changes neither phase nor counter.
        if (!(_pending && _tracked == _purpose && _phase == Phase::SHOWING)) return;
        _phase = Phase::PLAYING;
        _receipts[_purpose].shown = true;
    }
    _tracked_counted = true;
    // Midnight may have passed since the limit was checked, so the day is settled again before
    // reading; the video counts on the day its playback starts.
    _date_check();
    Counts c = _read_counts();
    int& n = c.of(group_of(_tracked));
    if (n < DAILY_AD_LIMIT) ++n;
    Storage::set_value(
        KEY_DAILY_COUNTS,
        {{"undo", c.undo}, {"energy", c.energy}, {"hint", c.hint}, {"other", c.other}});
    if (energy_ad) _status("广告播放中…");
}

// ---- 4. the energy request and its stages ---------------------------------------------------

void RewardedAds::request_energy_restore() {
    // The checks run from here in order, and none of them starts a request. Full energy is
    // reported as granted straight away, without a video and without using up the daily count.
    if (_pending) {
        _status("广告正在处理，请稍候…");
        return;
    }
    if (_energy.is_full()) {
        _status("精力已经是满的");
        energy_reward_granted.fire();
        return;
    }
    if (!can_watch_ad_today(ENERGY_PURPOSE)) {
        energy_ad_failed.fire(get_daily_limit_message());
        return;
    }
    if (!store::get_bool(KEY_PRIVACY_ACCEPTED, false)) {
        energy_ad_failed.fire("请先同意隐私政策后再观看广告");
        return;
    }
    AdPlugin* p = _bind();
    if (!p) {
        energy_ad_failed.fire("当前设备暂不支持广告，请等待精力自然恢复");
        return;
    }
    // The whole request state, timer included, is set before the plugin is called, so an event
    // delivered from inside init or load already finds the right phase and purpose.
    _pending = true;
    ++_serial;
    // The serial makes each purpose unique: the first request is "energy:1", the next "energy:2".
    // Plugin events that bring a purpose back can thus be matched to their own request.
    _purpose = PURPOSE_PREFIX + std::to_string(_serial);
    _receipts[_purpose] = Receipt{};
    _phase = Phase::INITIALIZING;
    _status("广告准备中…");
    // This one timer covers initialising and loading together: if init takes 15 of the 20 seconds,
    // 5 are left for the load.
    _start_timer(Stage::LOAD, LOAD_TIMEOUT_SECONDS);
    if (p->is_initialized()) {
        _load();
    } else {
        p->init(_settings.media_id, _settings.media_name, _settings.media_key);
    }
}

void RewardedAds::_load() {
    // Reached directly or through on_init_finished; moving the phase on to LOADING means a second
    // init event cannot load twice.
    if (!_pending || _phase != Phase::INITIALIZING || !_plugin) return;
    _phase = Phase::LOADING;
    _status("广告加载中…");
    _plugin->load_rewarded_video(_settings.energy_ad_space_id, ENERGY_REWARD_NAME,
                                 _energy.max_energy(), _purpose);
}

bool RewardedAds::_is_current(const std::string& purpose) const {
    return _pending && !_purpose.empty() && purpose == _purpose;
}

// ---- 5. plugin events ---------------------------------------------------------------------

void RewardedAds::on_init_finished(bool ok, const std::string& message) {
    if (!_pending || _phase != Phase::INITIALIZING) return;
    if (!ok) {
        _end_with("广告初始化失败：" + message);
        return;
    }
    _load();
}

void RewardedAds::on_rewarded_load_finished(bool ok, const std::string& message,
                                            const std::string& purpose) {
    if (!is_energy_purpose(purpose)) {
        // The main screen's videos: only tracked, for counting.
        if (ok) {
            // A repeated load event for a video still open keeps its flags, so it cannot be
            // counted twice. Once closed, the same purpose starts afresh, which matters where a
            // purpose such as "hint" is used again.
            if (!(_tracked_valid && _tracked == purpose && !_tracked_closed)) {
                _tracked = purpose;
                _tracked_valid = true;
                _tracked_counted = false;
                _tracked_closed = false;
            }
        } else if (_tracked_valid && _tracked == purpose && !_tracked_counted) {
            _tracked_closed = true;
        }
        return;
    }
    if (!_is_current(purpose) || _phase != Phase::LOADING) return;
    if (!ok) {
        _end_with("广告加载失败：" + message);
        return;
    }
    if (!_plugin->is_rewarded_ready()) {
        _end_with("广告暂未就绪，请稍后重试");
        return;
    }
    // Asked again because the answer can change during loading, for instance when
    // set_debug_daily_limit is called meanwhile.
    if (!can_watch_ad_today(ENERGY_PURPOSE)) {
        _end_with(get_daily_limit_message());
        return;
    }
    if (!(_tracked_valid && _tracked == purpose && !_tracked_closed)) {
        _tracked = purpose;
        _tracked_valid = true;
        _tracked_counted = false;
        _tracked_closed = false;
    }
    _phase = Phase::SHOWING;
    // From here on a verdict for this purpose is accepted; on_rewarded_verify ignores receipts
    // that are not eligible.
    _receipts[_purpose].eligible = true;
    _start_timer(Stage::SHOW, SHOW_TIMEOUT_SECONDS);
    _status("广告即将播放…");
    _plugin->show_rewarded_video();
}

void RewardedAds::on_rewarded_show() {
    _count_shown_ad();
}

void RewardedAds::on_rewarded_show_failed() {
    // This event names no purpose either, so the tracked one decides whose failure it is. When the
    // main screen's video fails, it is only marked closed and the energy request goes on.
    const bool ours = _tracked_valid && _is_current(_tracked) && _phase == Phase::SHOWING;
    if (_tracked_valid && !_tracked_counted && !_tracked_closed) _tracked_closed = true;
    if (ours) _end_with("广告展示失败，请稍后重试");
}

void RewardedAds::on_rewarded_close(const std::string& purpose) {
    if (_tracked_valid && _tracked == purpose) _tracked_closed = true;
    // SHOWING is accepted as well as PLAYING, so a close still moves the request on when no show
    // event came before it.
    if (!_is_current(purpose) || (_phase != Phase::SHOWING && _phase != Phase::PLAYING)) return;
    Receipt& r = _receipts[_purpose];
    r.closed = true;
    _phase = Phase::VERIFYING;
    // The verdict may come before the close. A positive one has then already paid in
    // on_rewarded_verify, so only the request is ended here and nothing is granted twice.
    if (r.verified) {
        if (r.positive) {
            _end_success();
        } else {
            _end_with("未完整观看广告，精力没有恢复");
        }
        return;
    }
    _status("广告已关闭，正在验证奖励…");
    _start_timer(Stage::VERIFY, VERIFY_TIMEOUT_SECONDS);
}

void RewardedAds::on_rewarded_verify(bool verified, int /*reward_amount*/,
                                     const std::string& /*reward_name*/,
                                     const std::string& purpose) {
    auto it = _receipts.find(purpose);
    // One verdict per receipt: a second one finds it verified or already erased, so a video pays
    // at most once.
    if (it == _receipts.end() || !it->second.eligible || it->second.verified) return;
    Receipt& r = it->second;
    r.verified = true;
    r.positive = verified;
    const bool current = _is_current(purpose);
    if (!verified) {
        if (current && _phase == Phase::VERIFYING) {
            _end_with("未完整观看广告，精力没有恢复");
        } else if (!current) {
            _receipts.erase(it);
        }
        return;
    }
    r.rewarded = true;
    // Three cases. In VERIFYING the request ends first, so listeners of the reward find the
    // service idle. Before the close, the reward is paid now and the receipt stays for
    // on_rewarded_close to read. For an earlier request, the receipt is dropped and the running
    // request is left alone.
    if (current && _phase == Phase::VERIFYING) {
        _end_success();
    } else if (!current) {
        _receipts.erase(it);
    }
    _apply_reward();
}

void RewardedAds::_apply_reward() {
    _energy.restore_full();
    // Counts rewards, not playbacks, and _date_check never resets it, unlike the daily counters.
    Storage::set_value(KEY_ADS_WATCHED, store::get_int(KEY_ADS_WATCHED, 0) + 1);
    _status("精力已全部恢复");
    energy_reward_granted.fire();
}

// ---- 6. timeouts and endings --------------------------------------------------------------

void RewardedAds::_start_timer(Stage stage, double seconds) {
    // The serial is copied into the callback, so a timer of request 3 that fires during request 4
    // does nothing.
    const int serial = _serial;
    const auto ms = static_cast<std::int64_t>(std::llround(seconds * 1000.0));
    _timers.push_back(
        _scheduler.call_later(ms, [this, serial, stage] { _on_timeout(serial, stage); }));
}

void RewardedAds::_on_timeout(int serial, Stage stage) {
    if (!_pending || serial != _serial) return;
    switch (stage) {
        case Stage::LOAD:
            if (_phase == Phase::INITIALIZING || _phase == Phase::LOADING) {
                _end_with("广告加载超时，请稍后重试");
            }
            break;
        case Stage::SHOW:
            // The timer is not cancelled when playback starts; the phase test disarms it, so a
            // video longer than 20 seconds is not cut off.
            if (_phase == Phase::SHOWING) _end_with("广告展示超时，请稍后重试");
            break;
        case Stage::VERIFY:
            if (_phase == Phase::VERIFYING) _end_with("奖励验证尚未返回，请稍后再试");
            break;
    }
}

// Fires no event itself; the reward signal comes from _apply_reward.
void RewardedAds::_end_success() {
    auto it = _receipts.find(_purpose);
    if (it != _receipts.end() && it->second.verified) _receipts.erase(it);
    for (TimerId id : _timers) _scheduler.cancel(id);
    _timers.clear();
    _pending = false;
    _phase = Phase::IDLE;
    _purpose.clear();
}

void RewardedAds::_end_with(const std::string& message) {
    // Marking the video closed keeps a late show event from counting it after the request has
    // failed.
    if (_tracked_valid && _tracked == _purpose) _tracked_closed = true;
    auto it = _receipts.find(_purpose);
    // The receipt of a shown or closed video stays, so a late positive verdict still pays;
    // one that already has its verdict can do nothing more.
    if (it != _receipts.end() &&
        ((!it->second.shown && !it->second.closed) || it->second.verified)) {
        _receipts.erase(it);
    }
    for (TimerId id : _timers) _scheduler.cancel(id);
    _timers.clear();
    _pending = false;
    _phase = Phase::IDLE;
    _purpose.clear();
    // Fired last, with the state already idle, so a listener may call request_energy_restore again
    // from inside the callback.
    energy_ad_failed.fire(message);
}

void RewardedAds::_status(const std::string& message) {
    energy_ad_status_changed.fire(message);
}

}  // namespace xq
