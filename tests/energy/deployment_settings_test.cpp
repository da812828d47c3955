// The deployment settings file: the shipped file has empty advertising values, and every
// damaged member keeps its default.
#include "energy/deployment_settings.h"

#include <gtest/gtest.h>

namespace xq::test {
namespace {

// Runs the deployment settings reader on a file from the source tree, on JSON text and on a path
// that does not exist, and compares the resulting struct member by member. Each call returns a
// complete struct, and what was wrong arrives in the optional list of problems, so a test checks
// both the values and the number of complaints. A member of the wrong kind falls back to its
// default, while an energy number outside its range is moved to the nearest limit.
TEST(DeploymentSettings, ShippedFileHasEmptyDeploymentValues) {
    std::vector<std::string> problems;
    DeploymentSettings s = load_deployment_settings(
        std::string(XQ_SOURCE_DIR) + "/assets/deployment_settings.json", &problems);
    // The streamed message is evaluated only when the expectation fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(problems.empty()) << problems.front();
    EXPECT_EQ(s.ads.media_id, 0);
    EXPECT_EQ(s.ads.media_key, "");
    EXPECT_EQ(s.ads.energy_ad_space_id, 0);
    EXPECT_EQ(s.ads.splash_ad_space_id, 0);
    EXPECT_EQ(s.ads.media_name, "青岚弈苑");
    EXPECT_FALSE(s.ads.debug_force_daily_limit);
    EXPECT_EQ(s.privacy_page.host, "");
    EXPECT_EQ(s.energy.max_energy, 10);
    EXPECT_EQ(s.energy.initial_energy, 10);
    EXPECT_DOUBLE_EQ(s.energy.recovery_hours, 12.0);
}

TEST(DeploymentSettings, FilledInValuesAreRead) {
    // The length matters: 64 characters are accepted here, while "short" in the damaged cases
    // below counts as a problem.
    const std::string key(64, 'A');
    DeploymentSettings s = parse_deployment_settings(R"({
      "advertising": {"plugin_name": "Ads", "media_id": 123, "media_key": ")" +
                                                     key + R"(",
                      "energy_ad_space_id": 9876543210, "splash_ad_space_id": 5,
                      "debug_force_daily_limit": true, "debug_daily_limit_scope": "提示"},
      "privacy_page": {"host": "policy.example.org", "port": 8443},
      "energy": {"max_energy": 5, "initial_energy": 2, "recovery_hours": 1.5}})");
    EXPECT_EQ(s.ads.plugin_name, "Ads");
    EXPECT_EQ(s.ads.media_id, 123);
    EXPECT_EQ(s.ads.media_key, key);
    // This value is above 4294967295, so an identifier squeezed into 32 bits would come back
    // changed.
    EXPECT_EQ(s.ads.energy_ad_space_id, 9876543210LL);
    EXPECT_EQ(s.ads.splash_ad_space_id, 5);
    EXPECT_TRUE(s.ads.debug_force_daily_limit);
    EXPECT_EQ(s.ads.debug_daily_limit_scope, "提示");
    EXPECT_EQ(s.privacy_page.host, "policy.example.org");
    EXPECT_EQ(s.privacy_page.port, 8443);
    EXPECT_EQ(s.energy.max_energy, 5);
    EXPECT_EQ(s.energy.initial_energy, 2);
    EXPECT_DOUBLE_EQ(s.energy.recovery_hours, 1.5);
}

TEST(DeploymentSettings, DamagedMembersKeepTheirDefaults) {
    struct Case {
        const char* text;
        // Counts damaged members rather than damaged files. The fourth case has six bad members
        // and expects 6, so one bad member must not stop the others from being examined.
        std::size_t problems;
    };
    const Case cases[] = {
        {"", 1},
        {"[1,2]", 1},
        {"{\"advertising\": 5}", 1},
        {R"({"advertising": {"media_id": "abc", "media_key": "short", "splash_ad_space_id": -3,
              "energy_ad_space_id": 1.5, "debug_force_daily_limit": "yes",
              "plugin_name": [1]}})",
         6},
        {R"({"privacy_page": {"host": "evil.org/x?y=", "port": "80"}})", 2},
        {R"({"privacy_page": {"host": "a b"}})", 1},
        {R"({"energy": {"max_energy": "ten", "recovery_hours": null}})", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<std::string> problems;
        DeploymentSettings s = parse_deployment_settings(c.text, &problems);
        EXPECT_EQ(problems.size(), c.problems);
        // These defaults hold for every case, because no case supplies a valid value for a member
        // checked here.
        EXPECT_EQ(s.ads.media_id, 0);
        EXPECT_EQ(s.ads.media_key, "");
        EXPECT_EQ(s.ads.splash_ad_space_id, 0);
        EXPECT_EQ(s.ads.energy_ad_space_id, 0);
        EXPECT_FALSE(s.ads.debug_force_daily_limit);
        EXPECT_EQ(s.ads.plugin_name, "");
        EXPECT_EQ(s.privacy_page.host, "");
        EXPECT_EQ(s.privacy_page.port, 0);
        EXPECT_EQ(s.energy.max_energy, 10);
        EXPECT_DOUBLE_EQ(s.energy.recovery_hours, 12.0);
    }
    // Out-of-range energy values are brought into range rather than refused.
    DeploymentSettings s = parse_deployment_settings(
        R"({"energy": {"max_energy": 1e12, "initial_energy": -5, "recovery_hours": 1000}})");
    // 1e12 does not fit a 32-bit int, so the limit of 100 has to be applied before the number is
    // narrowed.
    EXPECT_EQ(s.energy.max_energy, 100);
    EXPECT_EQ(s.energy.initial_energy, 0);
    EXPECT_DOUBLE_EQ(s.energy.recovery_hours, 168.0);
}

TEST(DeploymentSettings, MissingFileGivesDefaults) {
    std::vector<std::string> problems;
    DeploymentSettings s = load_deployment_settings("/nonexistent/settings.json", &problems);
    // A file that cannot be opened is reported as one problem and does not throw.
    EXPECT_EQ(problems.size(), 1u);
    EXPECT_EQ(s.ads.media_key, "");
    EXPECT_EQ(s.energy.max_energy, 10);
}

}  // namespace
}  // namespace xq::test
