// The one reading rule for integers and booleans that every JSON reader of the game shares.
#include "persistence/json_values.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace xq::test {
namespace {

using Json = nlohmann::json;
using L = std::numeric_limits<std::int64_t>;

// The expected value is an optional: nullopt means the value was refused, which differs from a
// value that was read as 0.
TEST(JsonValues, IntegersAreWholeNumbersOfAnyJsonNumberKind) {
    struct Case {
        const char* name;
        Json value;
        std::optional<std::int64_t> want;
    };
    // A real counts as an integer only when it has no fraction, so 3.0 gives 3 while 2.7 is
    // refused rather than cut to 2. Whole numbers outside the 64-bit range go to the nearest limit
    // instead of being refused: 2^63 is one more than L::max() and comes back as L::max().
    // Infinity does not saturate; it is refused like NaN.
    const Case cases[] = {
        {"integer", 7, 7},
        {"negative", -3, -3},
        {"integral real", 3.0, 3},
        {"negative integral real", -1.0, -1},
        {"fraction", 2.7, std::nullopt},
        {"negative fraction", -0.5, std::nullopt},
        {"text", "3", std::nullopt},
        {"boolean", true, std::nullopt},
        {"null", nullptr, std::nullopt},
        {"array", Json::array({1}), std::nullopt},
        {"nan", std::nan(""), std::nullopt},
        {"infinity", std::numeric_limits<double>::infinity(), std::nullopt},
        {"huge real saturates", 1e300, L::max()},
        {"huge negative real saturates", -1e300, L::min()},
        {"two to the 63 saturates", 9223372036854775808.0, L::max()},
        {"huge unsigned saturates", Json(std::uint64_t(18446744073709551615ull)), L::max()},
        {"lowest integer", Json(L::min()), L::min()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(json_value::integer(c.value), c.want);
    }
}

TEST(JsonValues, RangesAreJudgedOnTheWholeNumber) {
    EXPECT_EQ(json_value::integer_in(5.0, 0, 5), 5);
    EXPECT_EQ(json_value::integer_in(6, 0, 5), std::nullopt);
    // Saturation comes to L::min() here, which is still below 0, so a huge value cannot slip into
    // the range.
    EXPECT_EQ(json_value::integer_in(-1e300, 0, 5), std::nullopt);
    EXPECT_EQ(json_value::integer_in(4.5, 0, 5), std::nullopt);
    EXPECT_EQ(json_value::integer_clamped(1e300, 0, 10), 10);
    EXPECT_EQ(json_value::integer_clamped(-4, 0, 10), 0);
    // Clamping does not round: a fraction is refused even when it lies inside the limits.
    EXPECT_EQ(json_value::integer_clamped(9.5, 0, 10), std::nullopt);
}

TEST(JsonValues, BooleansAndRealsAreNotMixedWithOtherKinds) {
    EXPECT_EQ(json_value::boolean(true), true);
    EXPECT_EQ(json_value::boolean(false), false);
    // 1 and 0 are not accepted as true and false, nor is the text "true".
    for (const Json& v : {Json(1), Json(0), Json("true"), Json(nullptr)}) {
        SCOPED_TRACE(v.dump());
        EXPECT_EQ(json_value::boolean(v), std::nullopt);
    }
    EXPECT_EQ(json_value::real(2.5), 2.5);
    EXPECT_EQ(json_value::real(4), 4.0);
    EXPECT_EQ(json_value::real(true), std::nullopt);
    EXPECT_EQ(json_value::real(std::nan("")), std::nullopt);
}

}  // namespace
}  // namespace xq::test
