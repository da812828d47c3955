#pragma once
// A scripted advertising plugin for tests. Every call is recorded as a short line
// ("init 7 青岚弈苑 KEY", "load 42 全部精力 10 energy:1", "show", ...); nothing answers on its
// own, so a test decides which events arrive, in which order, or not at all (a timeout).
// `auto_*` switches make the common answers arrive by themselves for tests that only
// care about the end result.
#include <string>
#include <vector>

#include "platform/ad_plugin.h"

namespace xq::test {

class FakeAdPlugin : public AdPlugin {
  public:
    bool initialized = false;
    bool ready = true;
    std::string version_name;
    std::vector<std::string> calls;
    std::string last_purpose;  // of the last load_rewarded_video

    bool is_initialized() const override { return initialized; }
    void init(std::int64_t media_id, const std::string& media_name,
              const std::string& media_key) override {
        calls.push_back("init " + std::to_string(media_id) + " " + media_name + " " + media_key);
    }
    void load_rewarded_video(std::int64_t ad_space_id, const std::string& reward_name,
                             int reward_amount, const std::string& purpose) override {
        last_purpose = purpose;
        calls.push_back("load " + std::to_string(ad_space_id) + " " + reward_name + " " +
                        std::to_string(reward_amount) + " " + purpose);
    }
    bool is_rewarded_ready() const override { return ready; }
    void show_rewarded_video() override { calls.push_back("show"); }
    void load_splash_ad(std::int64_t space_id) override {
        calls.push_back("load_splash " + std::to_string(space_id));
    }
    void show_splash_ad() override { calls.push_back("show_splash"); }
    void dispose_splash_ad() override { calls.push_back("dispose_splash"); }
    std::string get_app_version_name() const override { return version_name; }

    // ---- events, sent when the test says so ----
    void fire_init_finished(bool ok, const std::string& message = "") {
        if (ok) initialized = true;
        notify([&](AdPluginListener& l) { l.on_init_finished(ok, message); });
    }
    void fire_load_finished(bool ok, const std::string& message, const std::string& purpose) {
        notify([&](AdPluginListener& l) { l.on_rewarded_load_finished(ok, message, purpose); });
    }
    void fire_show() {
        notify([&](AdPluginListener& l) { l.on_rewarded_show(); });
    }
    void fire_show_failed() {
        notify([&](AdPluginListener& l) { l.on_rewarded_show_failed(); });
    }
    void fire_verify(bool verified, const std::string& purpose, int amount = 10,
                     const std::string& name = "全部精力") {
        notify([&](AdPluginListener& l) { l.on_rewarded_verify(verified, amount, name, purpose); });
    }
    void fire_close(const std::string& purpose) {
        notify([&](AdPluginListener& l) { l.on_rewarded_close(purpose); });
    }
    void fire_splash_load_finished(bool ok, const std::string& message = "") {
        notify([&](AdPluginListener& l) { l.on_splash_load_finished(ok, message); });
    }
    void fire_splash_show() {
        notify([&](AdPluginListener& l) { l.on_splash_show(); });
    }
    void fire_splash_close() {
        notify([&](AdPluginListener& l) { l.on_splash_close(); });
    }
    void fire_splash_show_failed(const std::string& message) {
        notify([&](AdPluginListener& l) { l.on_splash_show_failed(message); });
    }

    // Number of recorded calls that start with `prefix`.
    int count(const std::string& prefix) const {
        int n = 0;
        for (const auto& c : calls) n += c.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }
};

// Finds the fake (or nothing) and counts the look-ups.
class FakeAdPluginProvider : public AdPluginProvider {
  public:
    explicit FakeAdPluginProvider(AdPlugin* plugin = nullptr) : plugin(plugin) {}
    AdPlugin* find(const std::string& name) override {
        ++lookups;
        last_name = name;
        return plugin;
    }
    bool plugins_possible() const override { return possible; }
    AdPlugin* plugin;
    bool possible = true;  // false: a platform without any advertising plugin
    int lookups = 0;
    std::string last_name;
};

}  // namespace xq::test
