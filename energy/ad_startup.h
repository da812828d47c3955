#pragma once
// AdStartup: the advertising side of the game screen's start-up.
//
// Consent gate. Nothing starts the advertising plugin before the player has accepted the
// privacy policy ("privacy_accepted" in the store). With consent, and only when a splash
// space is configured, the plugin is initialised at start-up; otherwise the consent panel
// must be opened, and agreeing does the same. Initialisation is asked for at most once per
// run and only when the plugin is present and a media key is configured. The shipped
// settings have no splash space, so the plugin first starts when the player asks for a
// rewarded video.
//
// Splash. After a successful initialisation that this start-up asked for (and with no
// hint or take-back top-up waiting for it), the splash is loaded under a 12 s limit and
// shown only while the menu is still on screen; otherwise it is thrown away. Its events
// only write "[AD] " log lines; the menu is never blocked.
//
// Version label: "v" + the plugin's version name, or "" (hidden) without one.
#include <functional>
#include <string>

#include "energy/deployment_settings.h"
#include "platform/ad_plugin.h"
#include "platform/scheduler.h"

namespace xq {

class AdStartup : public AdPluginListener {
  public:
    static constexpr double SPLASH_TIMEOUT_SECONDS = 12.0;
    static constexpr const char* KEY_PRIVACY_ACCEPTED = "privacy_accepted";

    struct Hooks {
        // Whether the menu is on screen (a splash is shown only there). Default: true.
        std::function<bool()> menu_on_screen;
        // Whether a hint or take-back top-up waits for the initialisation. Default: false.
        std::function<bool()> top_up_waiting;
        // Diagnostic lines, already prefixed with "[AD] ". Default: discarded.
        std::function<void(const std::string&)> log;
    };

    AdStartup(Scheduler& scheduler, AdPluginProvider& provider, AdSettings settings,
              Hooks hooks = {});
    ~AdStartup() override;
    AdStartup(const AdStartup&) = delete;
    AdStartup& operator=(const AdStartup&) = delete;

    // Runs the consent gate once at start-up. True when the consent panel must be opened
    // (the policy has not been accepted); the caller opens it and reports the answer.
    bool start();
    // The player agreed (the consent panel has stored the acceptance).
    void on_consent_agreed();

    static bool privacy_accepted();
    bool consent_pending() const { return _consent_pending; }
    bool ads_initialized() const { return _ads_initialized; }
    bool splash_waiting() const { return _splash_waiting; }

    // "v1.4.2", or "" when there is no plugin or it reports no version name.
    std::string version_label_text();

    void on_init_finished(bool ok, const std::string& message) override;
    void on_splash_load_finished(bool ok, const std::string& message) override;
    void on_splash_show() override;
    void on_splash_close() override;
    void on_splash_show_failed(const std::string& message) override;

  private:
    AdPlugin* _bind();
    void _initialize_once();
    void _log(const std::string& line) const;
    void _end_wait();

    Scheduler& _scheduler;
    AdPluginProvider& _provider;
    AdSettings _settings;
    Hooks _hooks;
    AdPlugin* _plugin = nullptr;
    bool _consent_pending = false;
    bool _ads_initialized = false;
    bool _splash_tried = false;
    bool _splash_waiting = false;
    TimerId _splash_timer = 0;
};

}  // namespace xq
