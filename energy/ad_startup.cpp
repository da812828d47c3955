// AdStartup: consent gate, one-time initialisation, splash and version label.
#include "energy/ad_startup.h"

#include <cmath>

#include "persistence/storage.h"

namespace xq {

AdStartup::AdStartup(Scheduler& scheduler, AdPluginProvider& provider, AdSettings settings,
                     Hooks hooks)
    : _scheduler(scheduler),
      _provider(provider),
      _settings(std::move(settings)),
      _hooks(std::move(hooks)) {}

AdStartup::~AdStartup() {
    _scheduler.cancel(_splash_timer);
    if (_plugin) _plugin->remove_listener(this);
}

AdPlugin* AdStartup::_bind() {
    if (_plugin) return _plugin;
    _plugin = _provider.find(_settings.plugin_name);
    if (_plugin) _plugin->add_listener(this);
    return _plugin;
}

bool AdStartup::privacy_accepted() {
    return store::get_bool(KEY_PRIVACY_ACCEPTED, false);
}

bool AdStartup::start() {
    _bind();
    if (privacy_accepted()) {
        _consent_pending = false;
        if (_settings.splash_ad_space_id > 0) _initialize_once();
        return false;
    }
    _consent_pending = true;
    return true;
}

void AdStartup::on_consent_agreed() {
    if (!privacy_accepted()) return;  // the panel stores the answer first
    _consent_pending = false;
    if (_settings.splash_ad_space_id > 0) _initialize_once();
}

void AdStartup::_initialize_once() {
    if (_ads_initialized) return;
    AdPlugin* p = _bind();
    if (!p || _settings.media_key.empty()) return;
    _ads_initialized = true;
    p->init(_settings.media_id, _settings.media_name, _settings.media_key);
}

std::string AdStartup::version_label_text() {
    AdPlugin* p = _bind();
    if (!p) return "";
    const std::string name = p->get_app_version_name();
    return name.empty() ? "" : "v" + name;
}

void AdStartup::_log(const std::string& line) const {
    if (_hooks.log) _hooks.log("[AD] " + line);
}

void AdStartup::_end_wait() {
    _splash_waiting = false;
    _scheduler.cancel(_splash_timer);
    _splash_timer = 0;
}

void AdStartup::on_init_finished(bool ok, const std::string& /*message*/) {
    if (!ok || (_hooks.top_up_waiting && _hooks.top_up_waiting())) return;
    // Only the initialisation this start-up asked for leads to the splash, and only once:
    // one started later by a rewarded video must not put a splash over the game.
    if (_settings.splash_ad_space_id <= 0 || !_ads_initialized || _splash_tried) {
        _log("广告SDK就绪");
        return;
    }
    _splash_tried = true;
    _splash_waiting = true;
    _plugin->load_splash_ad(_settings.splash_ad_space_id);
    const auto ms = static_cast<std::int64_t>(std::llround(SPLASH_TIMEOUT_SECONDS * 1000.0));
    _splash_timer = _scheduler.call_later(ms, [this] {
        _splash_timer = 0;
        if (!_splash_waiting) return;
        _splash_waiting = false;
        _log("开屏加载超时");
    });
}

void AdStartup::on_splash_load_finished(bool ok, const std::string& message) {
    if (!_splash_tried) return;
    const bool was_waiting = _splash_waiting;
    _end_wait();
    if (!ok) {
        _log("开屏加载失败: " + message);
        return;
    }
    // A splash that arrives after the wait gave up, or after the player left the menu,
    // is discarded rather than shown over whatever the player is doing now.
    const bool on_menu = !_hooks.menu_on_screen || _hooks.menu_on_screen();
    if (was_waiting && on_menu) {
        _plugin->show_splash_ad();
    } else {
        _plugin->dispose_splash_ad();
    }
}

void AdStartup::on_splash_show() {
    _log("开屏已展示");
}

void AdStartup::on_splash_close() {
    _log("开屏已关闭");
}

void AdStartup::on_splash_show_failed(const std::string& message) {
    _end_wait();
    _log("开屏展示失败: " + message);
}

}  // namespace xq
