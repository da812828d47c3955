#pragma once
// TopUps: more hints or take-backs for a rewarded video. It offers them (the offer
// dialog: watch, today's limit reached, or no video in this version), takes the
// advertising plugin through its initialisation, loading and showing with a timeout per
// request, and grants TOP_UP_AMOUNT uses once the plugin confirms a full viewing. The
// counts themselves are the session's: it is told through `Hooks::grant`.
#include <functional>
#include <string>
#include <vector>

#include "energy/rewarded_ads.h"
#include "platform/ad_plugin.h"
#include "platform/scheduler.h"
#include "session/ad_dialog.h"
#include "session/screen_publisher.h"

namespace xq {

class TopUps : public AdPluginListener {
  public:
    static constexpr int TIMEOUT_MS = 15000;
    static constexpr int TOP_UP_AMOUNT = 3;

    struct Hooks {
        std::function<void(const std::string& kind)> grant;  // TOP_UP_AMOUNT more of `kind`
        std::function<void(const std::string&)> status;      // the status line
        std::function<void(const std::string&)> log;         // diagnostic lines
        std::function<void()> dialog_closed;
    };

    // `ads` may be null (benchmarks): no limit known and no plugin.
    TopUps(ScreenPublisher& view, Scheduler& scheduler, RewardedAds* ads, Hooks hooks);
    ~TopUps() override;
    TopUps(const TopUps&) = delete;
    TopUps& operator=(const TopUps&) = delete;

    AdDialog& dialog() { return _ad_dialog; }
    const AdDialog& dialog() const { return _ad_dialog; }
    // Opens the offer for "hint" or "undo" as a player who has none left sees it.
    void offer(const std::string& kind) { _show_offer(kind); }
    void close_offer() { _ad_dialog.close(); }
    // A request waits for the plugin's initialisation / for its video.
    bool waiting() const { return !_pending_watch_kind.empty(); }
    bool loading() const { return _ad_busy; }

  private:
    void _show_offer(const std::string& kind);
    void _on_watch_requested(const std::string& kind);
    void _load_top_up(const std::string& kind);
    void _grant_watch_reward(const std::string& kind);
    bool _can_watch(const std::string& kind) const;
    AdPlugin* _bound_ad_plugin();
    void _status(const std::string& text);
    void _log(const std::string& line);

    void on_init_finished(bool ok, const std::string& message) override;
    void on_rewarded_load_finished(bool ok, const std::string& message,
                                   const std::string& purpose) override;
    void on_rewarded_verify(bool verified, int reward_amount, const std::string& reward_name,
                            const std::string& purpose) override;
    void on_rewarded_show() override;
    void on_rewarded_show_failed() override;
    void on_rewarded_close(const std::string& purpose) override;

    ScreenPublisher& _view;
    Scheduler& _scheduler;
    RewardedAds* _ads;
    Hooks _hooks;
    AdDialog _ad_dialog;
    bool _ad_busy = false;
    std::string _pending_watch_kind;
    std::vector<TimerId> _ad_timers;
    AdPlugin* _ad_plugin = nullptr;  // the plugin listened to
};

}  // namespace xq
