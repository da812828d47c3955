#pragma once
// Deployment values: the advertising identifiers and key, the online privacy page and the
// energy tunables. They come from a settings file shipped with each build
// (assets/deployment_settings.json); the defaults here are empty, so a build without a
// filled-in file simply has no advertising and no online policy page.
//
// The file is untrusted input: every member is type-checked and bounded, and a member
// that fails keeps its default (the reason is added to `problems`).
#include <cstdint>
#include <string>
#include <vector>

#include "energy/energy_system.h"

namespace xq {

struct AdSettings {
    std::string plugin_name;              // the plugin's registered name
    std::int64_t media_id = 0;            // numeric; 0 = not configured
    std::string media_name = "青岚弈苑";  // the application name
    std::string media_key;                // 64 letters and digits, or empty
    std::int64_t energy_ad_space_id = 0;
    std::int64_t hint_ad_space_id = 0;
    std::int64_t undo_ad_space_id = 0;
    std::int64_t splash_ad_space_id = 0;  // 0 = no splash advertisement
    // Developer switches: report the daily limit as reached for one group or all.
    bool debug_force_daily_limit = false;
    std::string debug_daily_limit_scope = "全部";  // "全部" "悔棋" "残局精力" "提示"
};

// The online copy of the policy: https://host[:port]/privacy?policy=<name>.html
struct PrivacyPageSettings {
    std::string host;  // empty = no online page
    int port = 0;      // 0 = the scheme's default
};

struct DeploymentSettings {
    EnergySettings energy;
    AdSettings ads;
    PrivacyPageSettings privacy_page;
};

DeploymentSettings parse_deployment_settings(const std::string& json_text,
                                             std::vector<std::string>* problems = nullptr);
// A missing or unreadable file gives the defaults.
DeploymentSettings load_deployment_settings(const std::string& path,
                                            std::vector<std::string>* problems = nullptr);

// Whether `key` has the form of a media key: exactly 64 ASCII letters and digits.
bool is_valid_media_key(const std::string& key);
// Whether `host` is a plain host name or IPv4 address (letters, digits, '-', '.').
bool is_valid_host_name(const std::string& host);

}  // namespace xq
