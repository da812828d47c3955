#pragma once
// EnergyAndAds: the energy pool, rewarded advertising and the advertising start-up with its
// consent gate. They exist for the whole run and are built before any screen, after the
// data folder is known (the pool reads its state from the store). Building them installs
// the two process-wide energy services; destroying them removes the installation.
//
// The deployment values (advertising ids and key, the online policy page, the energy
// tunables) come from the packaged assets/deployment_settings.json; a missing or damaged
// file gives the defaults, with one log line per rejected value. The desktop build has no
// advertising plugin.
#include <functional>
#include <string>

#include "energy/ad_startup.h"
#include "energy/deployment_settings.h"
#include "energy/energy_system.h"
#include "energy/rewarded_ads.h"
#include "platform/desktop_ad_plugin.h"
#include "platform/qt/app_notices.h"

namespace xq {

struct AppServices;
class Scheduler;
class WallClock;

class EnergyAndAds {
  public:
    using Log = std::function<void(const std::string&)>;

    // `clock` and `scheduler` must outlive this object.
    EnergyAndAds(WallClock& clock, Scheduler& scheduler, const std::string& settings_path, Log log);
    ~EnergyAndAds();
    EnergyAndAds(const EnergyAndAds&) = delete;
    EnergyAndAds& operator=(const EnergyAndAds&) = delete;

    // Hands the services to the screens.
    void fill(AppServices& services);

    EnergySystem& energy() { return _energy; }
    AdStartup& ad_startup() { return _startup; }
    // The application-state notices; a return to the foreground refreshes the pool.
    AppNotices& notices() { return _notices; }

  private:
    DeploymentSettings _deployment;
    DesktopAdPluginProvider _plugins;
    EnergySystem _energy;
    RewardedAds _ads;
    AdStartup _startup;
    AppNotices _notices;
};

}  // namespace xq
