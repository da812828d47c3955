#pragma once
// AdPlugin: the advertising service of phone builds (rewarded videos and the start-up
// splash). Every call returns at once; the answers come later as events, delivered on the
// main thread to every subscribed listener. The plugin holds one loaded rewarded video at
// a time, shared by all its users; the events without a purpose (`rewarded_show`,
// `rewarded_show_failed`) refer to the video loaded last, while the purpose given to
// `load_rewarded_video` comes back unchanged in the load, verify and close events, which
// is how the users tell their videos apart.
//
// Desktop builds have no plugin: AdPluginProvider::find answers nullptr there
// (platform/desktop_ad_plugin.h). Tests drive a scripted fake.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace xq {

// Receives the plugin's events. Every handler defaults to doing nothing, so a listener
// overrides only what it uses.
class AdPluginListener {
  public:
    virtual ~AdPluginListener() = default;
    virtual void on_init_finished(bool /*ok*/, const std::string& /*message*/) {}
    virtual void on_rewarded_load_finished(bool /*ok*/, const std::string& /*message*/,
                                           const std::string& /*purpose*/) {}
    virtual void on_rewarded_show() {}
    virtual void on_rewarded_show_failed() {}
    virtual void on_rewarded_verify(bool /*verified*/, int /*reward_amount*/,
                                    const std::string& /*reward_name*/,
                                    const std::string& /*purpose*/) {}
    virtual void on_rewarded_close(const std::string& /*purpose*/) {}
    virtual void on_splash_load_finished(bool /*ok*/, const std::string& /*message*/) {}
    virtual void on_splash_show() {}
    virtual void on_splash_close() {}
    virtual void on_splash_show_failed(const std::string& /*message*/) {}
};

class AdPlugin {
  public:
    virtual ~AdPlugin() = default;

    // Whether `init` has succeeded in this process.
    virtual bool is_initialized() const = 0;
    // Answers with on_init_finished.
    virtual void init(std::int64_t media_id, const std::string& media_name,
                      const std::string& media_key) = 0;
    // Answers with on_rewarded_load_finished(ok, message, purpose).
    virtual void load_rewarded_video(std::int64_t ad_space_id, const std::string& reward_name,
                                     int reward_amount, const std::string& purpose) = 0;
    // Whether the video loaded last can be shown now.
    virtual bool is_rewarded_ready() const = 0;
    // Starts the video loaded last: on_rewarded_show or on_rewarded_show_failed, later
    // on_rewarded_verify and on_rewarded_close (in either order).
    virtual void show_rewarded_video() = 0;

    // Start-up splash: answers with on_splash_load_finished, then show/close/show_failed.
    virtual void load_splash_ad(std::int64_t space_id) = 0;
    virtual void show_splash_ad() = 0;
    virtual void dispose_splash_ad() = 0;

    // The version name of the installed package ("" when unknown).
    virtual std::string get_app_version_name() const = 0;

    // Subscribing twice has no effect, so each listener hears every event once.
    void add_listener(AdPluginListener* listener) {
        if (listener &&
            std::find(_listeners.begin(), _listeners.end(), listener) == _listeners.end()) {
            _listeners.push_back(listener);
        }
    }
    void remove_listener(AdPluginListener* listener) {
        _listeners.erase(std::remove(_listeners.begin(), _listeners.end(), listener),
                         _listeners.end());
    }
    bool has_listener(const AdPluginListener* listener) const {
        return std::find(_listeners.begin(), _listeners.end(), listener) != _listeners.end();
    }

  protected:
    // Delivers one event to every listener. A listener may unsubscribe itself or others
    // while the event is delivered; those removed before their turn are skipped.
    template <class F>
    void notify(F&& deliver) {
        const std::vector<AdPluginListener*> snapshot = _listeners;
        for (AdPluginListener* l : snapshot) {
            if (has_listener(l)) deliver(*l);
        }
    }

  private:
    std::vector<AdPluginListener*> _listeners;
};

// Looks the plugin up by its registered name (a deployment setting). The provider owns
// the plugin, which lives until the provider is destroyed.
class AdPluginProvider {
  public:
    virtual ~AdPluginProvider() = default;
    // The plugin registered under `registered_name`, or nullptr: no ads on this device.
    virtual AdPlugin* find(const std::string& registered_name) = 0;
    // Whether a plugin can exist on this platform at all (it may still be found later).
    // Where it cannot, offers of a video are pointless and say so instead.
    virtual bool plugins_possible() const { return true; }
};

}  // namespace xq
