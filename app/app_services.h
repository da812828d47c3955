#pragma once
// AppServices: the process-wide services main() builds before the first window, handed
// to the window by reference. They live for the whole run.
#include <QString>
#include <string>

namespace xq {

class AdStartup;
class AppNotices;
class EnergySystem;
class QtScheduler;
class RewardedAds;
class Sound;

struct AppServices {
    QtScheduler* scheduler = nullptr;
    Sound* sound = nullptr;
    QString assets_dir;  // empty when none was found
    std::string data_dir;
    // The engine report window after an engine failure (--pikafish-diagnostics, and
    // always in a debug build: main decides, the window only follows this).
    bool engine_diagnostics = false;
    // The player's own engine (--engine); "builtin" plays the built-in opponent only,
    // even when an engine is installed.
    std::string engine_path;
    // Energy, rewarded advertising and the consent gate before any advertising.
    EnergySystem* energy = nullptr;
    RewardedAds* rewarded_ads = nullptr;
    AdStartup* ad_startup = nullptr;
    std::string privacy_page_url;  // "" when no online policy page is configured
    // Focus, background and foreground of the application (saving on going away...).
    AppNotices* notices = nullptr;
};

}  // namespace xq
