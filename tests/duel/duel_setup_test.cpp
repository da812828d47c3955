// Duel configurations: the canonical form, the order of the acceptance checks and their
// messages, the start positions and the summaries, on well-formed and hostile records.
#include "duel/duel_setup.h"

#include <gtest/gtest.h>

#include "rules/board_state.h"

using namespace xq;
using Json = nlohmann::json;

namespace {

// Checks the DuelSetup functions against each other on JSON records. validation_error returns a
// message, or an empty string when it accepts; starting_fen gives an empty string for a refused
// record, while handicap_summary and read hand back the same message. normalize takes the other
// path: it repairs a record into canonical form, falling back to defaults and dropping entries it
// cannot use. The tests share the expected strings below and no changing state, so they can run in
// any order.
const std::string STANDARD =
    "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w - - 0 1";
// Expected for an entry that is not text as well as for an unlisted ID such as "king". Black's
// wording differs in its first character and is written out where needed.
const std::string UNKNOWN_RED =
    "红方让子包含未知棋子；只能选择列表中的 15 枚非将帅棋子，不能移除将帅";
// With both centre soldiers gone nothing stands between the two kings on the middle file, so this
// pair is refused although each ID is valid by itself.
const std::string CENTRE = "双方中兵不能同时移除，否则将帅照面；请至少保留一方中兵";

// Taken from the table itself, so the result is in table order and follows the table if its IDs
// change.
Json all_ids() {
    Json out = Json::array();
    for (const auto& c : DuelSetup::HANDICAP_CHOICES) out.push_back(std::string(c.id));
    return out;
}

}  // namespace

TEST(DuelSetup, EmptyAndDefaultRecordsGiveTheStandardOpeningWithRedToMove) {
    EXPECT_EQ(DuelSetup::validation_error(Json::object()), "");
    EXPECT_EQ(DuelSetup::starting_fen(Json::object()), STANDARD);
    EXPECT_EQ(DuelSetup::starting_fen(DuelSetup::default_config()), STANDARD);
    EXPECT_EQ(DuelSetup::normalize(Json::object()), DuelSetup::default_config());
    // The extra parentheses keep the commas inside the braces from being read as further macro
    // arguments.
    EXPECT_EQ(DuelSetup::default_config(), (Json{{"first_side", 1},
                                                 {"host_side", 1},
                                                 {"red_removed", Json::array()},
                                                 {"black_removed", Json::array()}}));
}

TEST(DuelSetup, HandicapStartWithBlackFirst) {
    const Json c = {{"first_side", -1},
                    {"red_removed", {"rook_left", "horse_right"}},
                    {"black_removed", {"cannon_left"}}};
    EXPECT_EQ(DuelSetup::validation_error(c), "");
    // Black's left cannon is on the right of the FEN row, since Black faces the other way: 1c5c1
    // becomes 1c7. Red's left rook and right horse leave the first and eighth points of the last
    // row, giving 1NBAKAB1R.
    EXPECT_EQ(DuelSetup::starting_fen(c),
              "rnbakabnr/9/1c7/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/1NBAKAB1R b - - 0 1");
}

// Each ID empties exactly its own point on each side: Red's table point, Black's turned
// half a turn. The point is found by comparing with the full opening array.
TEST(DuelSetup, EveryIdRemovesItsPointOnEachSide) {
    // The order must match HANDICAP_CHOICES, because the loop uses one index for both. Row 9 is
    // Red's back row; entry 12, soldier_3, is the centre soldier at (4, 6).
    const std::array<Point, 15> red = {{{0, 9},
                                        {8, 9},
                                        {1, 9},
                                        {7, 9},
                                        {1, 7},
                                        {7, 7},
                                        {2, 9},
                                        {6, 9},
                                        {3, 9},
                                        {5, 9},
                                        {0, 6},
                                        {2, 6},
                                        {4, 6},
                                        {6, 6},
                                        {8, 6}}};
    const BoardState opening;
    for (std::size_t i = 0; i < red.size(); ++i) {
        const std::string id(DuelSetup::HANDICAP_CHOICES[i].id);
        for (const int side : {1, -1}) {
            SCOPED_TRACE(id + (side == 1 ? " red" : " black"));
            const Json c = {{side == 1 ? "red_removed" : "black_removed", {id}}};
            BoardState b;
            // 31 is the 32 pieces of the opening less the one removed. The ASSERT stops the test
            // here, as the checks below mean nothing on a board that did not load.
            ASSERT_EQ(b.from_fen(DuelSetup::starting_fen(c)), 31);
            // Half a turn maps (x, y) to (8 - x, 9 - y), so rook_left is (0, 9) for Red and (8, 0)
            // for Black.
            const Point p = side == 1 ? red[i] : Point{8 - red[i].x, 9 - red[i].y};
            // The point must hold a piece of this side in the opening; otherwise finding it empty
            // afterwards would show nothing.
            EXPECT_EQ(BoardState::side_of(opening.get_piece(p)), side);
            EXPECT_EQ(b.get_piece(p), 0);
            b.set_piece(p, opening.get_piece(p));
            EXPECT_EQ(b, opening);  // nothing else changed
        }
    }
    // Black's first soldier is on column 8, Red's on column 0.
    EXPECT_EQ(DuelSetup::starting_fen({{"black_removed", {"soldier_1"}}}),
              "rnbakabnr/9/1c5c1/p1p1p1p2/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w - - 0 1");
}

TEST(DuelSetup, AllFifteenOfOneSideLeaveOnlyItsKing) {
    // Accepted although Red's centre soldier goes too: Black's still stands between the kings.
    const Json c = {{"red_removed", all_ids()}};
    EXPECT_EQ(DuelSetup::validation_error(c), "");
    EXPECT_EQ(DuelSetup::starting_fen(c), "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/9/9/9/4K4 w - - 0 1");
}

TEST(DuelSetup, OneCentreSoldierMayGoButNotBoth) {
    const Json one = {{"red_removed", {"soldier_3"}}};
    EXPECT_EQ(DuelSetup::validation_error(one), "");
    // Removing the soldier on column 4 merges three single gaps into one, so P1P1P1P1P becomes
    // P1P3P1P.
    EXPECT_EQ(DuelSetup::starting_fen(one),
              "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P3P1P/1C5C1/9/RNBAKABNR w - - 0 1");
    // Black's soldier_3 comes second in its list, so a check that looked at first entries alone
    // would miss the clash.
    const Json both = {{"red_removed", {"soldier_3"}},
                       {"black_removed", {"rook_left", "soldier_3"}}};
    EXPECT_EQ(DuelSetup::validation_error(both), CENTRE);
    EXPECT_EQ(DuelSetup::starting_fen(both), "");
    EXPECT_EQ(DuelSetup::handicap_summary(both), CENTRE);
}

TEST(DuelSetup, NormalizeRepairsSidesAndLists) {
    struct Case {
        const char* name;
        Json side;
        int want;
    };
    // Anything that does not equal 1 or -1 falls back to 1. The largest unsigned value would turn
    // into -1 if cast to a signed 64-bit integer, so expecting 1 here rules that out; -1.0 equals
    // -1 and is kept.
    const Case sides[] = {{"two", 2, 1},
                          {"text", "1", 1},
                          {"real minus one", -1.0, -1},
                          {"fraction", -0.5, 1},
                          {"true", true, 1},
                          {"null", nullptr, 1},
                          {"huge unsigned", Json(std::uint64_t(18446744073709551615ull)), 1},
                          {"minus one", -1, -1}};
    for (const Case& c : sides) {
        SCOPED_TRACE(c.name);
        const Json n = DuelSetup::normalize({{"first_side", c.side}, {"host_side", c.side}});
        EXPECT_EQ(n["first_side"], c.want);
        EXPECT_EQ(n["host_side"], c.want);
        // JSON numbers compare by value, so -1.0 would pass the checks above. This one makes sure
        // that the repaired side is stored as an integer.
        EXPECT_TRUE(n["first_side"].is_number_integer());
    }
    // Of Red's seven entries three survive: "queen", 7 and the object are dropped, the second
    // soldier_5 is merged, and the rest are put in table order. Black's bare text is not treated
    // as a list of one, and the extra field disappears.
    const Json messy = {
        {"red_removed",
         {"soldier_5", "queen", "rook_left", 7, "soldier_5", Json::object(), "horse_left"}},
        {"black_removed", "rook_left"},
        {"king", 1}};
    EXPECT_EQ(DuelSetup::normalize(messy),
              (Json{{"first_side", 1},
                    {"host_side", 1},
                    {"red_removed", {"rook_left", "horse_left", "soldier_5"}},
                    {"black_removed", Json::array()}}));
    // Not a record at all: the defaults.
    for (const Json& v : {Json(), Json::array(), Json(3), Json("x")})
        EXPECT_EQ(DuelSetup::normalize(v), DuelSetup::default_config());
}

// Each record fails at exactly one check; the earlier problems in each row are fixed so the
// row shows which check comes first.
TEST(DuelSetup, ValidationMessagesInOrder) {
    const Json all = all_ids();
    // Sixteen entries, all known, with one repeat: the length message must win over the repeat
    // message.
    Json sixteen_known = all;
    sixteen_known.push_back("rook_left");
    struct Case {
        const char* name;
        Json config;
        std::string want;
    };
    // The rows fix this order: record type, unknown field, first side, host side, Red's list,
    // Black's list, centre file. Within a list the type comes first, then the length, then the
    // entries one by one. So rook_left, king, rook_left fails as unknown at the second entry,
    // while rook_left, rook_left, king fails there as a repeat.
    const Case cases[] = {
        {"extra field before any other problem",
         {{"king", 1}, {"first_side", 2}, {"red_removed", "x"}},
         "未知对战设置：king"},
        {"first side before host side",
         {{"first_side", 2}, {"host_side", 0}},
         "先手必须选择红方或黑方（1 或 -1）"},
        {"first side as text", {{"first_side", "1"}}, "先手必须选择红方或黑方（1 或 -1）"},
        {"first side as fraction", {{"first_side", 1.5}}, "先手必须选择红方或黑方（1 或 -1）"},
        {"first side null", {{"first_side", nullptr}}, "先手必须选择红方或黑方（1 或 -1）"},
        {"host side before lists",
         {{"host_side", true}, {"red_removed", 1}},
         "房主阵营必须选择红方或黑方（1 或 -1）"},
        {"red not an array", {{"red_removed", "rook_left"}}, "红方让子必须使用棋子 ID 数组"},
        {"red null", {{"red_removed", nullptr}}, "红方让子必须使用棋子 ID 数组"},
        {"red list before black list", {{"red_removed", {"x"}}, {"black_removed", 5}}, UNKNOWN_RED},
        {"sixteen known ids with a repeat",
         {{"red_removed", sixteen_known}},
         "红方最多可选择 15 枚非将帅棋子"},
        {"length before entries",
         {{"red_removed", Json(16, Json::object())}},
         "红方最多可选择 15 枚非将帅棋子"},
        {"unknown before repeat",
         {{"red_removed", {"rook_left", "king", "rook_left"}}},
         UNKNOWN_RED},
        {"repeat before unknown",
         {{"red_removed", {"rook_left", "rook_left", "king"}}},
         "红方让子重复选择了同一枚棋子"},
        {"non-text entry", {{"red_removed", {5}}}, UNKNOWN_RED},
        {"black side named",
         {{"black_removed", {"cannon_left", "cannon_left"}}},
         "黑方让子重复选择了同一枚棋子"},
        {"black too long",
         {{"black_removed", Json(20, "soldier_1")}},
         "黑方最多可选择 15 枚非将帅棋子"},
        {"lists before the centre file",
         {{"red_removed", {"soldier_3"}}, {"black_removed", {"soldier_3", "general"}}},
         "黑方让子包含未知棋子；只能选择列表中的 15 枚非将帅棋子，不能移除将帅"},
        {"not a record", Json::array(), "对战设置格式无效"},
        {"null record", Json(), "对战设置格式无效"},
    };
    // The entry points must agree on every bad record, so a caller gets the same message whichever
    // one it uses.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DuelSetup::validation_error(c.config), c.want);
        EXPECT_EQ(DuelSetup::starting_fen(c.config), "");
        EXPECT_EQ(DuelSetup::handicap_summary(c.config), c.want);
        std::string error;
        EXPECT_FALSE(DuelSetup::read(c.config, &error));
        EXPECT_EQ(error, c.want);
    }
}

TEST(DuelSetup, HugeAndDeepInputIsRefusedAndRepairedInOnePass) {
    // A hundred thousand entries: refused on length, repaired to the known IDs.
    Json big = Json::array();
    for (int i = 0; i < 100000; ++i) big.push_back(i % 2 ? "soldier_4" : "nothing");
    // Placed last, this ID is found only if the repair reads the whole list, yet table order puts
    // it first in the result.
    big.push_back("rook_left");
    Json deep = Json::array();
    // Each turn wraps the previous value in a new array, giving 201 levels. As a list entry it is
    // simply not text, so it counts as unknown.
    for (int i = 0; i < 200; ++i) deep = Json::array({deep});
    const Json c = {{"red_removed", big}, {"black_removed", {deep, "horse_left"}}};
    // Red's length is reported before Black's nested entry is reached; that entry is checked alone
    // further down.
    EXPECT_EQ(DuelSetup::validation_error(c), "红方最多可选择 15 枚非将帅棋子");
    const Json n = DuelSetup::normalize(c);
    EXPECT_EQ(n["red_removed"], (Json{"rook_left", "soldier_4"}));
    EXPECT_EQ(n["black_removed"], (Json{"horse_left"}));
    EXPECT_EQ(DuelSetup::validation_error({{"black_removed", {deep}}}),
              "黑方让子包含未知棋子；只能选择列表中的 15 枚非将帅棋子，不能移除将帅");
}

TEST(DuelSetup, CanonicalFormIsAcceptedAndStable) {
    const Json c = {{"first_side", -1},
                    {"host_side", -1},
                    {"red_removed", {"soldier_5", "advisor_left", "rook_right"}},
                    {"black_removed", {"elephant_right", "soldier_3"}}};
    const Json n = DuelSetup::normalize(c);
    EXPECT_EQ(n["red_removed"], (Json{"rook_right", "advisor_left", "soldier_5"}));
    EXPECT_EQ(n["host_side"], -1);
    // Normalizing a second time must change nothing, so a stored canonical record stays equal to
    // itself.
    EXPECT_EQ(DuelSetup::normalize(n), n);
    EXPECT_EQ(DuelSetup::validation_error(n), "");
    // The order in which IDs are listed has no effect on the board.
    EXPECT_EQ(DuelSetup::starting_fen(n), DuelSetup::starting_fen(c));
    // Read once, the value is the canonical record and gives the same start.
    const auto value = DuelSetup::read(c);
    ASSERT_TRUE(value);
    EXPECT_EQ(value->first_side, -1);
    EXPECT_EQ(value->to_json(), n);
    EXPECT_EQ(value->starting_fen(), DuelSetup::starting_fen(c));
    // Compares the whole values: the canonical and the unsorted record must read as equal.
    EXPECT_EQ(DuelSetup::read(n), value);
}

TEST(DuelSetup, SummaryNamesPiecesInTableOrder) {
    const Json c = {{"red_removed", {"horse_right", "rook_left"}}};
    // With no side given, both sides are described, joined by a semicolon. The pieces follow the
    // table, not the record, so the left rook comes before the right horse.
    EXPECT_EQ(DuelSetup::handicap_summary(c), "红方让左车、右马；黑方不让子");
    EXPECT_EQ(DuelSetup::handicap_summary(c, 1), "红方让左车、右马");
    EXPECT_EQ(DuelSetup::handicap_summary(c, -1), "黑方不让子");
    // soldier_3 is worded as the centre soldier instead of by number; the others keep their
    // numbers.
    EXPECT_EQ(DuelSetup::handicap_summary(
                  {{"black_removed", {"soldier_5", "soldier_3", "soldier_1"}}}, -1),
              "黑方让第1兵、中兵、第5兵");
    for (const int bad : {2, -2, 7})
        EXPECT_EQ(DuelSetup::handicap_summary(c, bad),
                  "阵营必须为红方（1）、黑方（-1）或双方（0）");
    // The record is checked before the side.
    EXPECT_EQ(DuelSetup::handicap_summary({{"king", 1}}, 5), "未知对战设置：king");
}
