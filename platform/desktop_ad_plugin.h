#pragma once
// The desktop build has no advertising service: every look-up finds nothing, so the game
// shows its "no ads on this device" texts and never waits for an advertising event.
#include "platform/ad_plugin.h"

namespace xq {

class DesktopAdPluginProvider final : public AdPluginProvider {
  public:
    AdPlugin* find(const std::string& /*registered_name*/) override { return nullptr; }
    bool plugins_possible() const override { return false; }
};

}  // namespace xq
