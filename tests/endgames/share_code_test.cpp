// Share codes: the exact code of a known record, and every way a paste can be wrong,
// each ending in its own message.
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <cctype>
#include <string>

#include "endgames/custom_endgames.h"
#include "endgames/digest.h"

namespace xq {
namespace {

using Json = nlohmann::json;

// Three parts joined by dots: the prefix, the payload in URL-safe Base64 without padding, and 16
// hex digits of checksum.
const std::string EXAMPLE =
    "QLYY1.eyJmZW4iOiI0azQvOS85LzkvOS85LzRQNC85LzkvNEs0IHcgLSAtIDAgMSIsIm5hbWUiOiJhYmMiLCJ2Ijox"
    "fQ.b4586e7a53c17ffd";

// A code around any payload bytes, built with OpenSSL's own Base64 so the fixture does not
// share the decoder's code.
std::string code_for_bytes(const std::string& bytes) {
    // Base64 turns each started group of 3 bytes into 4 characters, and EVP_EncodeBlock adds a
    // closing NUL. Four bytes therefore need 8 + 1 = 9 places.
    std::string b64(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(b64.data()),
                                  reinterpret_cast<const unsigned char*>(bytes.data()),
                                  static_cast<int>(bytes.size()));
    // The returned length leaves out the NUL, so this cuts it off; otherwise the padding loop
    // would stop at once.
    b64.resize(static_cast<std::size_t>(n));
    while (!b64.empty() && b64.back() == '=') b64.pop_back();
    // Changes the standard alphabet to the URL-safe one, the form the codes use.
    for (char& c : b64) c = c == '+' ? '-' : (c == '/' ? '_' : c);
    return "QLYY1." + b64;
}
// Appends the first 16 hex digits of the SHA-256 over prefix and payload together. It seals any
// text, even an invalid payload, which lets a test get past the checksum and reach the later
// checks.
std::string sealed(const std::string& head) {
    return head + "." + endgame_digest::sha256_hex(head).substr(0, 16);
}
// dump() writes object keys in sorted order, so the text does not depend on the order in which a
// test lists them and can be compared with encode() byte for byte.
std::string code_for(const Json& share) {
    return sealed(code_for_bytes(share.dump()));
}

TEST(ShareCode, EncodesTheKnownRecordExactlyAndReadsItBack) {
    const Json record = {{"title", "abc"}, {"fen", CustomEndgames::DEFAULT_FEN}, {"id", "x"}};
    EXPECT_EQ(CustomEndgames::encode(record), EXAMPLE);
    // The id is not part of a share code, so it is missing after the round trip.
    const Json expected = {{"title", "abc"}, {"fen", CustomEndgames::DEFAULT_FEN}};
    EXPECT_EQ(CustomEndgames::decode(EXAMPLE), expected);
    EXPECT_EQ(CustomEndgames::decode("  \n" + EXAMPLE + " \r\n"), expected);

    // Non-ASCII names travel as UTF-8, and the name rule applies on both sides.
    const Json chinese = {{"title", "  马后炮\t练习 "}, {"fen", CustomEndgames::DEFAULT_FEN}};
    // The outer spaces are trimmed and the tab inside becomes a single space before the name is
    // encoded.
    const std::string code = CustomEndgames::encode(chinese);
    EXPECT_EQ(code,
              code_for({{"fen", CustomEndgames::DEFAULT_FEN}, {"name", "马后炮 练习"}, {"v", 1}}));
    EXPECT_EQ(CustomEndgames::decode(code)["title"], "马后炮 练习");

    // An illegal position, here two kings facing each other, or a missing one yields an empty
    // string instead of a code.
    EXPECT_EQ(
        CustomEndgames::encode({{"title", "bad"}, {"fen", "4k4/9/9/9/9/9/9/9/9/4K4 w - - 0 1"}}),
        "");
    EXPECT_EQ(CustomEndgames::encode({{"title", "none"}}), "");
}

// The messages also fix the order of the checks: length, overall format, checksum, alphabet,
// Base64 and JSON, version and field types, then the name and the position.
TEST(ShareCode, EveryBadPasteEndsInItsMessage) {
    const std::string fen = CustomEndgames::DEFAULT_FEN;
    const std::string too_long = "分享码过长，请确认复制的是残局分享码。";
    const std::string format = "分享码格式不正确，请复制完整的 QLYY1 分享码。";
    const std::string damaged = "分享码不完整或已损坏，请重新复制。";
    const std::string alphabet = "分享码包含无效字符。";
    const std::string undecodable = "分享码内容无法解码，请重新复制。";
    const std::string version = "暂不支持此分享码版本或内容。";

    std::string changed = EXAMPLE;
    // Index 10 lies inside the payload, after the six characters of the prefix and its dot. The
    // checksum is left as it was, so it no longer fits.
    changed[10] = changed[10] == 'A' ? 'B' : 'A';
    std::string upper = EXAMPLE;
    // Upper-cases only the part from the last dot on, to show that the checksum must be in lower
    // case.
    for (std::size_t i = upper.rfind('.'); i < upper.size(); ++i)
        upper[i] = static_cast<char>(toupper(upper[i]));
    const std::string name41(41, 'n');
    // 39 letters and one Chinese character make 40 characters but 42 bytes in UTF-8, so the limit
    // has to count characters.
    const std::string name40 = std::string(39, 'n') + "名";

    struct Case {
        std::string paste;
        std::string message;
    };
    // The long pastes contain no dot, so their message shows that length is tested before format.
    // Rows built with sealed() or code_for() have a matching checksum and fail only for what they
    // contain.
    const Case cases[] = {
        {std::string(2049, 'A'), too_long},
        {std::string(2 * 1024 * 1024, 'x'), too_long},
        {EXAMPLE + ".x", format},
        {"qlyy1" + EXAMPLE.substr(5), format},
        {"https://example.org/puzzles/7.html", format},
        {fen, format},
        {EXAMPLE.substr(0, 40), format},  // half a code
        {EXAMPLE.substr(0, EXAMPLE.size() - 3), damaged},
        {changed, damaged},
        {upper, damaged},
        {"", format},
        {std::string("QLYY1.\xff\xfe.x"), damaged},
        {sealed("QLYY1.eyJ+ZW4"), alphabet},
        {sealed("QLYY1.ab=c"), alphabet},
        {sealed("QLYY1.A"), undecodable},  // 4n+1 characters cannot be Base64
        {sealed("QLYY1."), undecodable},
        {sealed(code_for_bytes("not json")), undecodable},
        {sealed(code_for_bytes("{\"fen\":\"\xff\xfe\",\"name\":\"a\",\"v\":1}")), undecodable},
        {sealed(code_for_bytes(std::string(300, '[') + std::string(300, ']'))), undecodable},
        {code_for({{"fen", fen}, {"name", "a"}, {"v", 2}}), version},
        {code_for({{"fen", fen}, {"name", "a"}, {"v", "1"}}), version},
        {code_for({{"fen", fen}, {"name", "a"}, {"v", true}}), version},
        {code_for({{"fen", fen}, {"v", 1}}), version},
        {code_for({{"fen", 3}, {"name", "a"}, {"v", 1}}), version},
        {code_for(Json::array({fen, "a", 1})), version},
        {code_for(nullptr), version},
        {code_for({{"fen", fen}, {"name", name41}, {"v", 1}}), "残局名称过长。"},
        {code_for({{"fen", "4k4/9/9/9/9/9/4P4/9/9/4K4 b - - 0 1"}, {"name", "a"}, {"v", 1}}),
         "自定义残局必须红方先行。"},
        // The checksum matches but the position is illegal.
        {code_for({{"fen", "4k4/9/9/9/9/9/9/9/9/4K4 w - - 0 1"}, {"name", "a"}, {"v", 1}}),
         "将帅不能直接照面，请错开位置或在中间放置棋子。"},
    };
    for (const Case& c : cases) {
        // An error result holds the message and nothing else. The printed paste is cut to 120
        // bytes because one row is 2 MB long.
        EXPECT_EQ(CustomEndgames::decode(c.paste), Json({{"error", c.message}}))
            << c.paste.substr(0, 120);
    }

    // A name of exactly 40 characters passes unchanged; an empty one is carried as empty.
    EXPECT_EQ(CustomEndgames::decode(code_for({{"fen", fen}, {"name", name40}, {"v", 1}})),
              Json({{"title", name40}, {"fen", fen}}));
    // A name of blanks only is reduced to an empty title, and the number 1.0 is accepted as
    // version 1, unlike the text "1" and true in the table above.
    EXPECT_EQ(CustomEndgames::decode(code_for({{"fen", fen}, {"name", " \t "}, {"v", 1.0}})),
              Json({{"title", ""}, {"fen", fen}}));
}

}  // namespace
}  // namespace xq
