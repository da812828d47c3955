/*
 * Pins the texts of the captured-piece trays: a positive side or code is Red's, a negative one
 * Black's.
 */
#include "session/tray_text.h"

#include <gtest/gtest.h>

#include "recording_screen.h"  // the fake must compile against the screen interface

namespace xq {
namespace {

TEST(TrayText, CaptionsNameTheCapturingSide) {
    EXPECT_EQ(tray_caption(1), "红方所吃");
    EXPECT_EQ(tray_caption(-1), "黑方所吃");
}

TEST(TrayText, TokenCharactersBySideAndType) {
    struct Case {
        int code;
        const char* text;
    };
    // Codes 8 and -9 lie beyond the seven types and get the fallback 子, while 0 gives an empty
    // text.
    const Case cases[] = {{1, "帅"}, {-1, "将"}, {2, "仕"}, {-2, "士"}, {3, "相"}, {-3, "象"},
                          {4, "马"}, {-4, "马"}, {5, "车"}, {-5, "车"}, {6, "炮"}, {-6, "炮"},
                          {7, "兵"}, {-7, "卒"}, {8, "子"}, {-9, "子"}, {0, ""}};
    for (const Case& c : cases) EXPECT_EQ(captured_token_text(c.code), c.text) << c.code;
}

}  // namespace
}  // namespace xq
