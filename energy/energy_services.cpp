/*
 * Keeps two non-owning pointers in file-local globals; the accessors return whichever pair
 * install_energy_services stored last.
 */
#include "energy/energy_services.h"

namespace xq {

namespace {
EnergySystem* g_energy = nullptr;
RewardedAds* g_ads = nullptr;
}  // namespace

EnergySystem* Energy() {
    return g_energy;
}
RewardedAds* Ads() {
    return g_ads;
}

void install_energy_services(EnergySystem* energy, RewardedAds* ads) {
    g_energy = energy;
    g_ads = ads;
}

}  // namespace xq
