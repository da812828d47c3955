/*
 * Turns a side's sign and a signed piece code into the fixed texts of the capture trays, keeping
 * no state.
 */
#include "session/tray_text.h"

#include <array>

namespace xq {

std::string tray_caption(int side) {
    return side > 0 ? "红方所吃" : "黑方所吃";
}

std::string captured_token_text(int code) {
    if (code == 0) return "";
    static constexpr std::array<const char*, 8> RED = {"",   "帅", "仕", "相",
                                                       "马", "车", "炮", "兵"};
    static constexpr std::array<const char*, 8> BLACK = {"",   "将", "士", "象",
                                                         "马", "车", "炮", "卒"};
    const int type = code < 0 ? -code : code;
    // Keeps the table index within 1 to 7: -7 passes and gives 卒, while 9 gets the fallback.
    if (type < 1 || type > 7) return "子";
    return code > 0 ? RED[type] : BLACK[type];
}

}  // namespace xq
