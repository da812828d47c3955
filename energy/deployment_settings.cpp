// Reading the deployment settings file: every member checked for type and range.
#include "energy/deployment_settings.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "persistence/json_values.h"

namespace xq {

namespace {

using Json = nlohmann::json;
constexpr std::size_t MAX_SETTINGS_BYTES = 64 * 1024;
constexpr std::size_t MAX_TEXT_SETTING = 256;

// Each typed reader writes through `out` only after its check passes, so an absent or rejected
// member leaves the default already in the target. `obj` is a reference, so the parsed document
// must outlive the Reader.
struct Reader {
    const Json& obj;
    std::string section;
    std::vector<std::string>* problems;

    // Produces entries such as "energy.recovery_hours: not a number"; a null `problems` drops them
    // silently.
    void problem(const std::string& name, const std::string& why) const {
        if (problems) problems->push_back(section + "." + name + ": " + why);
    }
    // An absent member gives nullptr and is not a problem to the callers. A member holding JSON
    // null is present, so it goes on to the type check.
    const Json* find(const char* name) const {
        auto it = obj.find(name);
        return it == obj.end() ? nullptr : &*it;
    }
    // A negative identifier is reported and dropped here, not moved to the nearest allowed value,
    // because a changed id would name something else.
    void id(const char* name, std::int64_t* out) const {
        const Json* v = find(name);
        if (!v) return;
        const auto n = json_value::integer(*v);
        if (!n || *n < 0) {
            problem(name, "not a whole number of 0 or more");
            return;
        }
        *out = *n;
    }
    void integer(const char* name, int lo, int hi, int* out) const {
        const Json* v = find(name);
        if (!v) return;
        const auto n = json_value::integer_clamped(*v, lo, hi);
        if (!n) {
            problem(name, "not a whole number");
            return;
        }
        *out = static_cast<int>(*n);
    }
    void real(const char* name, double* out) const {
        const Json* v = find(name);
        if (!v) return;
        const auto d = json_value::real(*v);
        if (!d) {
            problem(name, "not a number");
            return;
        }
        *out = *d;
    }
    void text(const char* name, std::string* out) const {
        const Json* v = find(name);
        if (!v) return;
        // The type test has to come first, since get<std::string>() throws on any other JSON type.
        // The limit counts bytes: at three bytes each, 85 Chinese characters (255 bytes) fit and
        // 86 do not.
        if (!v->is_string() || v->get<std::string>().size() > MAX_TEXT_SETTING) {
            problem(name, "not a short text");
            return;
        }
        *out = v->get<std::string>();
    }
    void flag(const char* name, bool* out) const {
        const Json* v = find(name);
        if (!v) return;
        const auto b = json_value::boolean(*v);
        if (!b) {
            problem(name, "not true or false");
            return;
        }
        *out = *b;
    }
};

}  // namespace

bool is_valid_media_key(const std::string& key) {
    if (key.size() != 64) return false;
    // Explicit ASCII ranges keep the result independent of the locale, which isalnum would not.
    for (unsigned char c : key) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) {
            return false;
        }
    }
    return true;
}

bool is_valid_host_name(const std::string& host) {
    // The empty test precedes front(), which needs at least one character. 253 is the longest
    // textual DNS name.
    if (host.empty() || host.size() > 253 || host.front() == '.' || host.front() == '-') {
        return false;
    }
    // Neither ':' nor '/' passes, so a port has to come from its own setting and a host cannot
    // carry a path into the address built from it.
    for (unsigned char c : host) {
        const bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') ||
                        (c >= 'A' && c <= 'Z') || c == '-' || c == '.';
        if (!ok) return false;
    }
    return true;
}

DeploymentSettings parse_deployment_settings(const std::string& json_text,
                                             std::vector<std::string>* problems) {
    DeploymentSettings s;
    if (json_text.size() > MAX_SETTINGS_BYTES) {
        if (problems) problems->push_back("settings file too large");
        return s;
    }
    // With exceptions off, a syntax error yields a discarded value. That is not an object either,
    // so broken JSON and a top-level array end in the same message below.
    Json root = Json::parse(json_text, nullptr, /*allow_exceptions=*/false);
    if (!root.is_object()) {
        if (problems) problems->push_back("settings file is not a JSON object");
        return s;
    }
    static const Json EMPTY = Json::object();
    // An absent section and one of the wrong type both become the empty object, so the reads that
    // follow find nothing and the defaults stay. Only the wrong type is reported.
    auto section = [&](const char* name) -> const Json& {
        auto it = root.find(name);
        if (it == root.end()) return EMPTY;
        if (!it->is_object()) {
            if (problems) problems->push_back(std::string(name) + ": not an object");
            return EMPTY;
        }
        return *it;
    };

    const Reader ads{section("advertising"), "advertising", problems};
    ads.text("plugin_name", &s.ads.plugin_name);
    ads.id("media_id", &s.ads.media_id);
    ads.text("media_name", &s.ads.media_name);
    ads.text("media_key", &s.ads.media_key);
    // text() checks only type and length, so the form is tested here. An empty key means not
    // configured and passes; a malformed one is cleared so that callers see either a well-formed
    // key or none.
    if (!s.ads.media_key.empty() && !is_valid_media_key(s.ads.media_key)) {
        ads.problem("media_key", "not 64 letters and digits");
        s.ads.media_key.clear();
    }
    ads.id("energy_ad_space_id", &s.ads.energy_ad_space_id);
    ads.id("hint_ad_space_id", &s.ads.hint_ad_space_id);
    ads.id("undo_ad_space_id", &s.ads.undo_ad_space_id);
    ads.id("splash_ad_space_id", &s.ads.splash_ad_space_id);
    ads.flag("debug_force_daily_limit", &s.ads.debug_force_daily_limit);
    ads.text("debug_daily_limit_scope", &s.ads.debug_daily_limit_scope);

    const Reader page{section("privacy_page"), "privacy_page", problems};
    page.text("host", &s.privacy_page.host);
    if (!s.privacy_page.host.empty() && !is_valid_host_name(s.privacy_page.host)) {
        page.problem("host", "not a host name");
        s.privacy_page.host.clear();
    }
    page.integer("port", 0, 65535, &s.privacy_page.port);

    const Reader energy{section("energy"), "energy", problems};
    energy.integer("max_energy", -1000, 1000, &s.energy.max_energy);
    energy.integer("initial_energy", -1000, 1000, &s.energy.initial_energy);
    energy.real("recovery_hours", &s.energy.recovery_hours);
    // Must follow all three reads, because the initial energy is capped by the final maximum: 20
    // and 50 become 20 and 20. Hours are rounded to halves, so 7.3 gives round(14.6) / 2 = 7.5.
    s.energy = s.energy.limited();
    return s;
}

DeploymentSettings load_deployment_settings(const std::string& path,
                                            std::vector<std::string>* problems) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (problems) problems->push_back("settings file not readable: " + path);
        return DeploymentSettings{};
    }
    std::string text;
    char buf[4096];
    // The last, shorter read sets the fail state but still delivers bytes, hence the gcount test.
    // A 5000-byte file arrives as 4096, then 904, then 0, which ends the loop.
    while (in.read(buf, sizeof buf) || in.gcount() > 0) {
        text.append(buf, static_cast<std::size_t>(in.gcount()));
        // Stopping one chunk past the limit is enough: the parser sees the excess size and reports
        // it, and a huge file is never held in full.
        if (text.size() > MAX_SETTINGS_BYTES) break;
    }
    return parse_deployment_settings(text, problems);
}

}  // namespace xq
