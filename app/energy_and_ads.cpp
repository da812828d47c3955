/*
 * Loads the settings once, builds the energy pool, the ads and the start-up from them, and lends
 * out raw pointers to its own members.
 */
#include "app/energy_and_ads.h"

#include <utility>
#include <vector>

#include "app/app_services.h"
#include "energy/energy_services.h"
#include "energy/privacy_policy.h"

namespace xq {

namespace {

DeploymentSettings load_settings(const std::string& path, const EnergyAndAds::Log& log) {
    std::vector<std::string> problems;
    DeploymentSettings s = load_deployment_settings(path, &problems);
    // Calling an empty std::function throws, so without a log the problems are dropped.
    if (log) {
        for (const std::string& p : problems) log("[AD] " + p);
    }
    return s;
}

}  // namespace

// Members initialize in the header's declaration order: _deployment uses log before _startup moves
// it away.
EnergyAndAds::EnergyAndAds(WallClock& clock, Scheduler& scheduler, const std::string& settings_path,
                           Log log)
    : _deployment(load_settings(settings_path, log)),
      _energy(clock, scheduler, _deployment.energy),
      _ads(_energy, clock, scheduler, _plugins, _deployment.ads),
      _startup(scheduler, _plugins, _deployment.ads, {{}, {}, std::move(log)}) {
    install_energy_services(&_energy, &_ads);
    _notices.subscribe([this](AppNotice n) {
        if (n == AppNotice::Foreground) _energy.on_foreground();
    });
}

EnergyAndAds::~EnergyAndAds() {
    // The body runs before members are destroyed, so the pointers are withdrawn while both objects
    // still exist.
    install_energy_services(nullptr, nullptr);
}

// The pointers stay valid only while this object lives.
void EnergyAndAds::fill(AppServices& services) {
    services.energy = &_energy;
    services.rewarded_ads = &_ads;
    services.ad_startup = &_startup;
    services.privacy_page_url = privacy_page_url(_deployment.privacy_page);
    services.notices = &_notices;
}

}  // namespace xq
