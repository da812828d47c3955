// The protocol's value checks on the boundaries that matter: addresses, names, numbers,
// UTF-8, identifiers and configurations as they arrive from a peer.
#include "duel/lan_protocol.h"

#include <gtest/gtest.h>

#include <set>

using namespace xq;
using namespace xq::lan;

TEST(LanChecks, Addresses) {
    // The first number may run from 1 to 223, and the all-255 broadcast address is accepted too. A
    // part may have leading zeros up to three digits, so 010 passes and 0001 does not.
    for (const char* ok :
         {"1.0.0.0", "192.168.1.10", "223.255.255.255", "255.255.255.255", "010.1.1.1"})
        EXPECT_TRUE(is_ipv4(ok)) << ok;
    for (const char* bad : {"0.1.2.3", "224.0.0.1", "1.2.3", "1.2.3.4.5", "1.2.3.256", "1..2.3",
                            "1.2.3.4 ", "a.b.c.d", "1.2.3.0001", ""})
        EXPECT_FALSE(is_ipv4(bad)) << bad;
    for (const char* priv :
         {"10.0.0.1", "172.16.0.1", "172.31.255.255", "192.168.0.1", "169.254.3.4"})
        EXPECT_TRUE(is_private_ipv4(priv)) << priv;
    // The second number of the middle private range runs from 16 to 31, so 15 and 32 are the
    // nearest misses. Loopback does not count as private.
    for (const char* pub : {"172.15.0.1", "172.32.0.1", "8.8.8.8", "127.0.0.1", "192.169.0.1"})
        EXPECT_FALSE(is_private_ipv4(pub)) << pub;
}

TEST(LanChecks, NamesNumbersAndText) {
    EXPECT_TRUE(is_name(std::string("房主")));
    EXPECT_TRUE(is_name(std::string(40, 'x')));
    std::string forty;  // 40 characters of 3 bytes each: length counts characters
    for (int i = 0; i < 40; ++i) forty += "中";
    EXPECT_TRUE(is_name(forty));
    // The accepted name is 40 * 3 = 120 bytes long; it is the 41st character that breaks the
    // limit, not a byte count.
    EXPECT_FALSE(is_name(forty + "中"));
    for (const std::string& bad : {std::string(), std::string("   "), std::string(41, 'x'),
                                   std::string("a\tb"), std::string("\xc0\xaf")})
        EXPECT_FALSE(is_name(bad)) << bad;
    EXPECT_EQ(trim("  名字 "), "名字");

    using J = nlohmann::json;
    EXPECT_EQ(integer(J(5), 0, 10), 5);
    EXPECT_EQ(integer(J(5.0), 0, 10), 5);
    EXPECT_EQ(integer(J(5.5), 0, 10), std::nullopt);
    EXPECT_EQ(integer(J(11), 0, 10), std::nullopt);
    EXPECT_EQ(integer(J("5"), 0, 10), std::nullopt);
    EXPECT_EQ(integer(J(true), 0, 10), std::nullopt);
    // Both values need a range check before conversion: 2^64 - 1 would become -1 as a signed
    // 64-bit number, and casting 1e300 to an integer is undefined.
    EXPECT_EQ(integer(J(18446744073709551615ULL), 0, MAX_SEQ), std::nullopt);
    EXPECT_EQ(integer(J::parse("1e300"), 0, MAX_SEQ), std::nullopt);
    EXPECT_TRUE(is_text(J("一二"), 2, 2));
    EXPECT_FALSE(is_text(J("一二三"), 1, 2));
}

TEST(LanChecks, StrictUtf8) {
    EXPECT_TRUE(is_utf8("ascii 中文 \xf0\x9f\x80\x84"));
    // The strings break the encoding in different ways, among them a lone continuation byte, a
    // sequence cut short and a five-byte form.
    for (const char* bad : {"\xc0\xaf", "\xe0\x80\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80", "\x80",
                            "\xe4\xb8", "\xf8\x88\x80\x80\x80"})
        EXPECT_FALSE(is_utf8(bad)) << bad;
}

TEST(LanChecks, IdentifiersAreThirtyTwoLowercaseHexDigitsAndFresh) {
    std::set<std::string> seen;
    for (int i = 0; i < 100; ++i) {
        const std::string id = new_id();
        EXPECT_TRUE(is_valid_id(id));
        seen.insert(id);
    }
    // A set swallows duplicates, so 100 entries show that no id came twice.
    EXPECT_EQ(seen.size(), 100u);
    EXPECT_FALSE(is_valid_id(std::string(32, 'A')));
    EXPECT_FALSE(is_valid_id(std::string(31, 'a')));
}

TEST(LanChecks, NestingCountsBracketsOutsideStringsOnly) {
    EXPECT_TRUE(nesting_within("[[\"]]]]]]\"]]", 2));
    EXPECT_FALSE(nesting_within("[[[]]]", 2));
    // A closing bracket with nothing open fails whatever the limit.
    EXPECT_FALSE(nesting_within("]", 16));
    // The escaped quote does not end the string, so the four brackets after it are text and only
    // the object counts: depth 1.
    EXPECT_TRUE(nesting_within("{\"a\":\"\\\"[[[[\"}", 1));
    EXPECT_FALSE(parse_object("[1]").has_value());
    EXPECT_TRUE(parse_object("{\"a\":1}").has_value());
}

TEST(LanChecks, ConfigurationsFromAPeer) {
    using J = nlohmann::json;
    const auto reals = check_config({{"first_side", -1.0}, {"host_side", 1.0}});
    ASSERT_TRUE(reals.has_value());
    EXPECT_EQ(reals->first_side, -1);
    EXPECT_EQ(reals->host_side, 1);
    // The value came in as -1.0 and goes out as an integer, so the form a peer chose is not passed
    // on.
    EXPECT_TRUE(reals->to_json()["first_side"].is_number_integer());
    J all = J::array();
    for (const char* id :
         {"rook_left", "rook_right", "horse_left", "horse_right", "cannon_left", "cannon_right",
          "elephant_left", "elephant_right", "advisor_left", "advisor_right", "soldier_1",
          "soldier_2", "soldier_3", "soldier_4", "soldier_5"})
        all.push_back(id);
    // One side may lose all fifteen at once. soldier_3 is among them, so it is refused below only
    // because both sides lose it.
    EXPECT_TRUE(check_config({{"black_removed", all}}).has_value());
    J many = J::object();
    for (int i = 0; i < 17; ++i) many["k" + std::to_string(i)] = 1;
    J sixteen = all;
    // The sixteenth entry repeats an id, so this list is both too long and not unique.
    sixteen.push_back("rook_left");
    for (const J& bad :
         {J::array(), many, J{{"first_side", 0}}, J{{"host_side", 1.5}},
          J{{"red_removed", sixteen}}, J{{"red_removed", {1}}},
          J{{"red_removed", {std::string(41, 'x')}}},
          J{{"red_removed", {"soldier_3"}}, {"black_removed", {"soldier_3"}}}, J{{"king", 1}}})
        EXPECT_FALSE(check_config(bad).has_value()) << bad.dump();
}
