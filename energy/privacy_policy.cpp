// The privacy policy: choosing the text to show, the online address, and the checks.
//   1. headings and text helpers
//   2. choosing the text
//   3. the online address
//   4. checks
#include "energy/privacy_policy.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace xq {

// Defined in the file the build generates from assets/privacy_policy.txt.
extern const char* const XQ_BUILTIN_PRIVACY_POLICY;

// ---- 1. headings and text helpers ----------------------------------------------------------

const std::vector<std::string>& policy_section_headings() {
    // check_policy_text compares these with whole trimmed lines, in this order, so a change of
    // wording or punctuation here needs the same change in the policy text.
    static const std::vector<std::string> headings = {
        "一、我们收集的信息（仅保存在您的设备上）",
        "二、信息的使用方式",
        "三、广告SDK及其可能收集的信息",
        "四、信息的共享与披露",
        "五、信息的安全保护",
        "六、您的权利",
        "七、未成年人保护",
        "八、本政策的更新",
        "九、应用分发平台",
        "十、联系我们",
    };
    return headings;
}

const std::string& builtin_privacy_policy() {
    // Trimmed once, on the first call; later calls return a reference to the same string, which
    // stays valid for the rest of the run.
    static const std::string text = trim_policy_text(XQ_BUILTIN_PRIVACY_POLICY);
    return text;
}

// Moves `b` forward and `e` back over white space, then cuts once. An ideographic space followed
// by "A\r\n" is six bytes: b stops at 3 and e at 4, leaving "A". Text that is all white space
// gives an empty string.
std::string trim_policy_text(const std::string& text) {
    static const std::string BOM = "\xEF\xBB\xBF";
    static const std::string IDEOGRAPHIC_SPACE = "\xE3\x80\x80";
    std::size_t b = 0, e = text.size();
    for (;;) {
        if (b < e && std::string(" \t\r\n\v\f").find(text[b]) != std::string::npos) {
            // `b` moves by three only after a full three-byte match, so it cannot pass the end,
            // where compare() would throw.
            ++b;
        } else if (text.compare(b, 3, BOM) == 0 || text.compare(b, 3, IDEOGRAPHIC_SPACE) == 0) {
            b += 3;
        } else {
            break;
        }
    }
    for (;;) {
        if (e > b && std::string(" \t\r\n\v\f").find(text[e - 1]) != std::string::npos) {
            // Requiring three bytes after `b` keeps this scan from running back over what the
            // first loop removed.
            --e;
        } else if (e >= b + 3 && text.compare(e - 3, 3, IDEOGRAPHIC_SPACE) == 0) {
            e -= 3;
        } else {
            break;
        }
    }
    return text.substr(b, e - b);
}

// Decodes each character fully instead of counting lead bytes, so malformed input is detected. E4
// B8 80 starts with 4, becomes 0x138 and then 0x4E00, and counts as one character.
std::optional<std::size_t> utf8_length(const std::string& text) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::size_t len;
        std::uint32_t cp;
        if (c < 0x80) {
            len = 1, cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            len = 2, cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3, cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4, cp = c & 0x07;
        } else {
            // A continuation byte without a lead, or a byte from F8 up, cannot start a character.
            return std::nullopt;
        }
        // A sequence cut off by the end of the text is rejected before its missing bytes would be
        // read.
        if (i + len > text.size()) return std::nullopt;
        for (std::size_t k = 1; k < len; ++k) {
            const auto cc = static_cast<unsigned char>(text[i + k]);
            if ((cc & 0xC0) != 0x80) return std::nullopt;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms, surrogates and values beyond Unicode are not text.
        static const std::uint32_t MIN_OF_LEN[5] = {0, 0, 0x80, 0x800, 0x10000};
        // The table is indexed by sequence length. C0 AF decodes to 0x2F, below the two-byte
        // minimum 0x80, and is refused as overlong.
        if (cp < MIN_OF_LEN[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            return std::nullopt;
        }
        i += len;
        ++n;
    }
    return n;
}

// ---- 2. choosing the text ------------------------------------------------------------------

std::string choose_privacy_text(const std::optional<std::string>& contents) {
    if (!contents) return builtin_privacy_policy();
    std::string trimmed = trim_policy_text(*contents);
    const auto length = utf8_length(trimmed);
    // The length is in characters after trimming, so padding does not help a short file. Exactly
    // 50 characters still selects the built-in copy; 51 are needed.
    if (!length || *length <= MIN_POLICY_CHARACTERS) return builtin_privacy_policy();
    return trimmed;
}

std::string load_privacy_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return choose_privacy_text(std::nullopt);
    std::string text;
    char buf[4096];
    while (in.read(buf, sizeof buf) || in.gcount() > 0) {
        text.append(buf, static_cast<std::size_t>(in.gcount()));
        // An oversized file is replaced as a whole by the built-in copy, so a policy cut off in
        // the middle is not shown.
        if (text.size() > MAX_POLICY_BYTES) return choose_privacy_text(std::nullopt);
    }
    // Reaching the end sets only the eof and fail bits; bad() means a read error, after which the
    // text may be incomplete.
    if (in.bad()) return choose_privacy_text(std::nullopt);
    return choose_privacy_text(text);
}

// ---- 3. the online address -----------------------------------------------------------------

std::string url_encode(const std::string& text) {
    std::string out;
    // The unsigned type matters for bytes from 0x80 up: a negative char would be widened and print
    // as FFFFFF.. instead of two digits. 青 (E9 9D 92) becomes %E9%9D%92.
    for (unsigned char c : text) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                                (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' ||
                                c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        }
    }
    return out;
}

std::string privacy_page_url(const PrivacyPageSettings& page, const std::string& app_name) {
    // An empty host fails this test as well, so no separate check for an unconfigured page is
    // needed.
    if (!is_valid_host_name(page.host)) return "";
    std::string url = "https://" + page.host;
    // Port 0 adds nothing and leaves the https default; 8443 adds ":8443".
    if (page.port > 0 && page.port <= 65535) url += ":" + std::to_string(page.port);
    return url + "/privacy?policy=" + url_encode(app_name) + ".html";
}

// ---- 4. checks -----------------------------------------------------------------------------

namespace {

struct Date {
    int y = 0, m = 0, d = 0;
    bool operator<(const Date& o) const {
        return y != o.y ? y < o.y : (m != o.m ? m < o.m : d < o.d);
    }
};

// "YYYY-MM-DD" of a real calendar day, at the start of `s`; the rest of `s` must be blank.
std::optional<Date> parse_date(const std::string& s) {
    const std::string t = trim_policy_text(s);
    if (t.size() != 10 || t[4] != '-' || t[7] != '-') return std::nullopt;
    // With all eight positions known to be digits, std::stoi below can neither throw nor accept a
    // sign.
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9}) {
        if (t[i] < '0' || t[i] > '9') return std::nullopt;
    }
    Date d{std::stoi(t.substr(0, 4)), std::stoi(t.substr(5, 2)), std::stoi(t.substr(8, 2))};
    // February is listed with 29 days and the leap-year test below takes the 29th back: 2000 keeps
    // it, 1900 does not. The month is tested first, so the index stays within the table.
    static const int DAYS[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (d.m < 1 || d.m > 12 || d.d < 1 || d.d > DAYS[d.m - 1]) return std::nullopt;
    const bool leap = (d.y % 4 == 0 && d.y % 100 != 0) || d.y % 400 == 0;
    if (d.m == 2 && d.d == 29 && !leap) return std::nullopt;
    return d;
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(trim_policy_text(line));
    }
    return lines;
}

}  // namespace

std::vector<std::string> check_policy_text(const std::string& text) {
    std::vector<std::string> problems;
    // Nothing further is checked in undecodable text, so this is then the only problem reported.
    if (!utf8_length(text)) {
        problems.push_back("the text is not valid UTF-8");
        return problems;
    }
    const std::vector<std::string> lines = lines_of(trim_policy_text(text));
    if (lines.empty() || lines.front() != POLICY_TITLE) {
        problems.push_back(std::string("the first line is not the title \"") + POLICY_TITLE + "\"");
    }

    // The first line starting with the label decides, even if its date is bad; later ones are not
    // consulted. rfind with position 0 matches only at the start of the line.
    auto find_date = [&](const char* label) -> std::optional<Date> {
        const std::string prefix = label;
        for (const std::string& line : lines) {
            if (line.rfind(prefix, 0) != 0) continue;
            auto d = parse_date(line.substr(prefix.size()));
            if (!d) problems.push_back("\"" + line + "\" is not a year-month-day date");
            return d;
        }
        problems.push_back("no line starting with \"" + prefix + "\"");
        return std::nullopt;
    };
    const auto updated = find_date(POLICY_UPDATE_LABEL);
    const auto effective = find_date(POLICY_EFFECTIVE_LABEL);
    // Compared only when both dates were read, as a failed one has already been reported. Equal
    // dates pass.
    if (updated && effective && *effective < *updated) {
        problems.push_back("the effective date is before the update date");
    }

    // `at` is the line after the last heading found. A missing heading leaves it in place, so the
    // following ones are still found. With headings in the order 1, 3, 2, 4, the search finds 1
    // and 2, reports 3, and finds 4.
    std::size_t at = 0;
    for (const std::string& heading : policy_section_headings()) {
        std::size_t found = at;
        while (found < lines.size() && lines[found] != heading) ++found;
        if (found == lines.size()) {
            problems.push_back("section heading \"" + heading + "\" missing or out of order");
        } else {
            at = found + 1;
        }
    }
    // Searched in the whole text, so the notice may stand inside a longer paragraph, but a line
    // break within it makes the search fail.
    if (text.find(LOCAL_NETWORK_NOTICE) == std::string::npos) {
        problems.push_back("the local-network notice is missing");
    }
    return problems;
}

std::vector<std::string> check_packaged_policy(const std::string& packaged,
                                               const std::string& builtin) {
    std::vector<std::string> problems = check_policy_text(packaged);
    // Trimming both sides ignores differences at the ends only; line endings inside the text still
    // count, so CRLF against LF is a difference.
    if (trim_policy_text(packaged) != trim_policy_text(builtin)) {
        problems.push_back("the packaged policy differs from the built-in copy");
    }
    return problems;
}

}  // namespace xq
