#pragma once
// The privacy policy: the text shown to the player, the online copy's address, and the
// checks the packaged text must pass (run by tools/privacy_check at build time).
//
// The packaged file assets/privacy_policy.txt is the source: the build compiles the same
// text into the program (builtin_privacy_policy), which is shown when the file is missing,
// unreadable or too short to be the real policy.
#include <optional>
#include <string>
#include <vector>

#include "energy/deployment_settings.h"

namespace xq {

// A packaged text of this many characters or fewer is not taken for the policy.
inline constexpr std::size_t MIN_POLICY_CHARACTERS = 50;
// Files larger than this are not read (the policy is a few kilobytes).
inline constexpr std::size_t MAX_POLICY_BYTES = 1024 * 1024;

inline constexpr const char* POLICY_TITLE = "青岚弈苑 隐私政策";
inline constexpr const char* POLICY_UPDATE_LABEL = "更新日期：";
inline constexpr const char* POLICY_EFFECTIVE_LABEL = "生效日期：";
// What the local-network game exchanges, stated in the policy in exactly these words.
inline constexpr const char* LOCAL_NETWORK_NOTICE =
    "局域网对战时，本游戏仅与同一局域网内的对方设备交换双方昵称、房间名称和棋步，"
    "这些信息不会离开您的局域网。";

// The ten section headings, in order.
const std::vector<std::string>& policy_section_headings();

// The policy compiled into the program.
const std::string& builtin_privacy_policy();

// Surrounding white space removed (ASCII white space, the ideographic space and a byte
// order mark).
std::string trim_policy_text(const std::string& text);
// Number of UTF-8 characters; nothing when `text` is not valid UTF-8.
std::optional<std::size_t> utf8_length(const std::string& text);

// What the privacy panel shows for a packaged file with `contents` (nothing: the file
// could not be read): the trimmed contents when they are valid UTF-8 and longer than
// MIN_POLICY_CHARACTERS, otherwise the built-in copy.
std::string choose_privacy_text(const std::optional<std::string>& contents);
// The same for the file at `path`.
std::string load_privacy_text(const std::string& path);

// https://host[:port]/privacy?policy=<application name, URL-encoded>.html, or "" when no
// host is configured.
std::string privacy_page_url(const PrivacyPageSettings& page,
                             const std::string& app_name = "青岚弈苑");
// Percent-encoding of every byte outside the unreserved URL characters.
std::string url_encode(const std::string& text);

// Problems of a policy text on its own: title, both dates in year-month-day form with the
// effective date not before the update date, every section heading in order, the
// local-network notice. Empty when all is well.
std::vector<std::string> check_policy_text(const std::string& text);
// check_policy_text of the packaged text, plus whether it equals `builtin` after trimming.
std::vector<std::string> check_packaged_policy(const std::string& packaged,
                                               const std::string& builtin);

}  // namespace xq
