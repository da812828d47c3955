#pragma once
// The run's two energy services. app/ creates them at start-up, before any screen, and
// installs them here; screens that are not handed them directly reach them through these.
// Both answer nullptr before installation (and in tests that do not install them).
namespace xq {

class EnergySystem;
class RewardedAds;

EnergySystem* Energy();
RewardedAds* Ads();
void install_energy_services(EnergySystem* energy, RewardedAds* ads);

}  // namespace xq
