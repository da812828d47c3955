// The policy text: built-in copy, fallback for short or unreadable files, the online
// address and the checks of the packaged text.
#include "energy/privacy_policy.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace xq::test {
namespace {

// Tests the policy text functions: the built-in copy against the packaged file, the checks that
// report problems as a list of messages, the loader with its fallback, the trimming and counting
// helpers and the online address. Damaged texts are made by editing the good built-in copy, so
// each case differs from a passing text by a known change. The loader's rule is measured in
// characters after trimming, not in bytes, and a file that breaks it is replaced as a whole by the
// built-in text.
std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Records a failure when the phrase to be replaced is missing. Otherwise a reworded policy would
// leave a damage case testing the undamaged text.
std::string replace(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// Takes a string because one Chinese character is three bytes in UTF-8, which the fill constructor
// of std::string cannot repeat.
std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

TEST(PrivacyPolicy, BuiltInCopyIsThePackagedFileAndPassesTheChecks) {
    const std::string source = read_file(std::string(XQ_SOURCE_DIR) + "/assets/privacy_policy.txt");
    EXPECT_EQ(builtin_privacy_policy(), trim_policy_text(source));
    EXPECT_EQ(check_packaged_policy(source, builtin_privacy_policy()), std::vector<std::string>{});
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    EXPECT_EQ(builtin_privacy_policy().rfind("青岚弈苑 隐私政策\n", 0), 0u);
}

TEST(PrivacyPolicy, ChecksFindEachKindOfDamage) {
    const std::string good = builtin_privacy_policy();
    struct Case {
        const char* name;
        std::string text;
        const char* problem_part;
    };
    // Each case names a part of the message it must cause. For the order case section nine is cut
    // out and put back behind the heading of section ten, so ten now comes first and is the one
    // reported. The last case appends two bytes of a three-byte character.
    const Case cases[] = {
        {"no title", replace(good, "青岚弈苑 隐私政策", "隐私政策"), "title"},
        {"slashed date", replace(good, "更新日期：2026-12-30", "更新日期：2026/12/28"),
         "year-month-day"},
        {"impossible date", replace(good, "生效日期：2026-12-30", "生效日期：2026-02-30"),
         "year-month-day"},
        {"no update date", replace(good, "更新日期：2026-12-30", ""), "更新日期"},
        {"effective before update", replace(good, "生效日期：2026-12-30", "生效日期：2026-12-27"),
         "before the update"},
        {"missing section", replace(good, "五、信息的安全保护", "五、安全"), "五、信息的安全保护"},
        {"sections out of order",
         replace(replace(good, "九、应用分发平台", "X"), "十、联系我们",
                 "十、联系我们\n九、应用分发平台"),
         "十、联系我们"},
        {"no local-network notice", replace(good, "这些信息不会离开您的局域网", "这些信息"),
         "local-network"},
        {"broken UTF-8", good + "\xE9\x9D", "UTF-8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> problems = check_policy_text(c.text);
        // An assertion that ends the test, because front() is used below and needs at least one
        // entry.
        ASSERT_FALSE(problems.empty());
        bool found = false;
        // Looks through the whole list, since one change may cause several messages.
        for (const auto& p : problems) found = found || p.find(c.problem_part) != std::string::npos;
        EXPECT_TRUE(found) << problems.front();
    }
    // A Leap day is a real date; surrounding blank lines and CR line ends do not matter.
    std::string leap = replace(replace(good, "更新日期：2026-12-30", "更新日期：2028-02-29"),
                               "生效日期：2026-12-30", "生效日期：2028-02-29");
    EXPECT_EQ(check_policy_text(leap), std::vector<std::string>{});
    std::string crlf;
    for (char ch : good) crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    EXPECT_EQ(check_packaged_policy("\n\n" + crlf + "\n", good).size(), 1u)
        << "CR line ends pass the text checks but are not the built-in copy";
    EXPECT_EQ(check_packaged_policy("  \n" + good + "\n\n", good), std::vector<std::string>{});
    EXPECT_EQ(check_packaged_policy(good + "\n附加。", good),
              std::vector<std::string>{"the packaged policy differs from the built-in copy"});
}

class PrivacyFile : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string tmpl = (std::filesystem::temp_directory_path() / "xq-policy-XXXXXX").string();
        // mkdtemp replaces the X characters in the buffer it is given, so it needs a writable
        // string, and the real folder name is known only afterwards.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string write(const std::string& text) const {
        const std::string path = (dir / "privacy_policy.txt").string();
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before the path is returned.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    std::filesystem::path dir;
};

TEST_F(PrivacyFile, ShortMissingOrBrokenFilesFallBackToTheBuiltInText) {
    struct Case {
        const char* name;
        std::string contents;
        bool builtin;
    };
    const std::string forty = repeat("隐私政策", 10);  // 40 characters, 120 bytes
    // The limit lies between 50 and 51 characters. Fifty of these characters are 150 bytes and
    // still fall back, so a count of bytes would fail here, and padding with blanks does not help
    // because trimming comes first.
    const Case cases[] = {
        {"40 characters", forty, true},
        {"50 characters", repeat("字", 50), true},
        {"40 characters padded with blanks", "\n\n   " + forty + "  \n\n  \t", true},
        {"51 characters", repeat("字", 51), false},
        {"long ASCII", std::string(80, 'a'), false},
        {"invalid UTF-8", repeat("字", 60) + "\xFF", true},
        {"empty", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string shown = load_privacy_text(write(c.contents));
        if (c.builtin) {
            EXPECT_EQ(shown, builtin_privacy_policy());
        } else {
            EXPECT_EQ(shown, trim_policy_text(c.contents));
        }
    }
    EXPECT_EQ(load_privacy_text((dir / "missing.txt").string()), builtin_privacy_policy());
    // A path that exists but cannot be read as a file takes the same fallback.
    EXPECT_EQ(load_privacy_text(dir.string()), builtin_privacy_policy()) << "a folder";
    EXPECT_EQ(load_privacy_text(write("\n  正文" + repeat("字", 60) + "\n")),
              "正文" + repeat("字", 60));
}

TEST(PrivacyPolicy, OnlinePageAddress) {
    EXPECT_EQ(
        privacy_page_url({"policy.example.org", 8443}),
        "https://policy.example.org:8443/privacy?policy=%E9%9D%92%E5%B2%9A%E5%BC%88%E8%8B%91.html");
    // Port 0 means that no port is written into the address.
    EXPECT_EQ(privacy_page_url({"10.0.0.2", 0}),
              "https://10.0.0.2/privacy?policy=%E9%9D%92%E5%B2%9A%E5%BC%88%E8%8B%91.html");
    // An empty host, or one containing characters such as a slash, a hash or an at sign, gives an
    // empty string instead of an address.
    EXPECT_EQ(privacy_page_url({"", 80}), "");
    EXPECT_EQ(privacy_page_url({"evil.org/x#", 0}), "");
    EXPECT_EQ(privacy_page_url({"a@b", 0}), "");
    // The slash is encoded too, because the result is used as a query value; the tilde is
    // unreserved and stays.
    EXPECT_EQ(url_encode("a b&c/~"), "a%20b%26c%2F~");
}

TEST(PrivacyPolicy, TrimAndLength) {
    // Besides ASCII blanks, the byte order mark and the ideographic space U+3000 are trimmed, and
    // both are three bytes long.
    EXPECT_EQ(trim_policy_text("\xEF\xBB\xBF  \xE3\x80\x80正文\xE3\x80\x80 \n"), "正文");
    EXPECT_EQ(trim_policy_text(" \n\t "), "");
    EXPECT_EQ(utf8_length("青岚ab"), 4u);
    EXPECT_FALSE(utf8_length("\xC0\xAF").has_value());      // overlong
    EXPECT_FALSE(utf8_length("\xED\xA0\x80").has_value());  // surrogate
    EXPECT_FALSE(utf8_length("\xE9\x9D").has_value());      // cut short
}

}  // namespace
}  // namespace xq::test
