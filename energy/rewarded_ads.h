#pragma once
// RewardedAds: the daily limits of rewarded videos and the flow that restores the energy
// allowance with one.
//
// Daily limits. Every rewarded video that starts playing is counted in its purpose's
// group ("energy", "undo", "hint", "other"), at most DAILY_AD_LIMIT a day per group. The
// main screen's hint and take-back videos run their own flow on the same plugin; they ask
// `can_watch_ad_today` first and are counted here, because this service listens to every
// plugin event.
//
// Energy flow. `request_energy_restore` initialises the plugin when needed, loads, shows,
// waits for the close and for the reward verdict, each stage under its own timeout, and
// reports progress through `energy_ad_status_changed`; every ending without reward is
// reported once through `energy_ad_failed`. A serial number per request and a receipt per
// energy purpose keep late events of an earlier request from acting on the current one,
// while a positive verdict that arrives after its request timed out (once the video had
// been shown or closed) still restores the energy.
//
// One instance lives for the whole run (see energy_services.h). Main thread only.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "energy/callback_list.h"
#include "energy/deployment_settings.h"
#include "energy/energy_system.h"
#include "platform/ad_plugin.h"
#include "platform/scheduler.h"
#include "platform/wall_clock.h"

namespace xq {

class RewardedAds : public AdPluginListener {
  public:
    static constexpr int DAILY_AD_LIMIT = 10;
    static constexpr const char* ENERGY_PURPOSE = "energy";
    static constexpr double LOAD_TIMEOUT_SECONDS = 20.0;
    static constexpr double SHOW_TIMEOUT_SECONDS = 20.0;
    static constexpr double VERIFY_TIMEOUT_SECONDS = 10.0;
    static constexpr const char* ENERGY_REWARD_NAME = "全部精力";

    static constexpr const char* KEY_DAILY_DATE = "ads_daily_date";
    static constexpr const char* KEY_DAILY_COUNT_LEGACY = "ads_daily_count";
    static constexpr const char* KEY_DAILY_COUNTS = "ads_daily_counts_v2";
    static constexpr const char* KEY_ADS_WATCHED = "ads_watched";
    static constexpr const char* KEY_PRIVACY_ACCEPTED = "privacy_accepted";

    enum class Phase { IDLE, INITIALIZING, LOADING, SHOWING, PLAYING, VERIFYING };

    // Binds the plugin at once when the provider has one. `energy`, `clock`, `scheduler`
    // and `provider` must outlive the service.
    RewardedAds(EnergySystem& energy, WallClock& clock, Scheduler& scheduler,
                AdPluginProvider& provider, AdSettings settings);
    ~RewardedAds() override;
    RewardedAds(const RewardedAds&) = delete;
    RewardedAds& operator=(const RewardedAds&) = delete;

    // ---- daily limits (usable by every advertising flow) ----
    // Today's count of the purpose's group, 0..DAILY_AD_LIMIT (the limit itself while the
    // developer switch covers the group).
    int get_daily_ad_count(const std::string& purpose = ENERGY_PURPOSE);
    bool can_watch_ad_today(const std::string& purpose = ENERGY_PURPOSE);
    // False where this platform can have no advertising plugin (the desktop build).
    bool ads_possible() const { return _provider.plugins_possible(); }
    static std::string get_daily_limit_message();
    static bool is_energy_purpose(const std::string& purpose);
    // "energy", "undo", "hint" or "other".
    static std::string group_of(const std::string& purpose);

    // ---- the energy flow ----
    void request_energy_restore();

    CallbackList<const std::string&> energy_ad_status_changed;
    CallbackList<const std::string&> energy_ad_failed;
    CallbackList<> energy_reward_granted;

    // ---- plugin access ----
    // The bound plugin, or nullptr; binding is tried again while none has been found.
    AdPlugin* plugin();
    const AdSettings& settings() const { return _settings; }
    void set_debug_daily_limit(bool force, const std::string& scope);

    // ---- state, for displays and tests ----
    bool is_pending() const { return _pending; }
    Phase phase() const { return _phase; }
    const std::string& current_purpose() const { return _purpose; }
    int serial() const { return _serial; }
    std::size_t receipt_count() const { return _receipts.size(); }

    // ---- plugin events ----
    void on_init_finished(bool ok, const std::string& message) override;
    void on_rewarded_load_finished(bool ok, const std::string& message,
                                   const std::string& purpose) override;
    void on_rewarded_show() override;
    void on_rewarded_show_failed() override;
    void on_rewarded_verify(bool verified, int reward_amount, const std::string& reward_name,
                            const std::string& purpose) override;
    void on_rewarded_close(const std::string& purpose) override;

  private:
    struct Receipt {
        bool eligible = false, shown = false, closed = false;
        bool verified = false, rewarded = false, positive = false;
    };
    struct Counts {
        int undo = 0, energy = 0, hint = 0, other = 0;
        int& of(const std::string& group);
    };
    enum class Stage { LOAD, SHOW, VERIFY };

    AdPlugin* _bind();
    void _date_check();
    Counts _read_counts() const;
    bool _forced_limit(const std::string& group) const;
    void _count_shown_ad();
    void _load();
    void _start_timer(Stage stage, double seconds);
    void _on_timeout(int serial, Stage stage);
    bool _is_current(const std::string& purpose) const;
    void _end_success();
    void _end_with(const std::string& message);
    void _apply_reward();
    void _status(const std::string& message);

    EnergySystem& _energy;
    WallClock& _clock;
    Scheduler& _scheduler;
    AdPluginProvider& _provider;
    AdSettings _settings;
    AdPlugin* _plugin = nullptr;

    bool _pending = false;
    int _serial = 0;
    std::string _purpose;
    Phase _phase = Phase::IDLE;
    std::map<std::string, Receipt> _receipts;
    std::vector<TimerId> _timers;

    // The rewarded video loaded last, whoever loaded it.
    std::string _tracked;
    bool _tracked_valid = false, _tracked_counted = false, _tracked_closed = false;
};

}  // namespace xq
