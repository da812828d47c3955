#pragma once
// Texts of the captured-piece trays: the caption of a side's tray and the character of
// one captured piece's token (simplified forms, unlike the board's pieces).
#include <string>

namespace xq {

// "红方所吃" / "黑方所吃".
std::string tray_caption(int side);
// The token character for a piece code: "帅", "车", "卒", …; "子" for an unknown code
// and "" for the empty code.
std::string captured_token_text(int code);

inline constexpr const char* TRAY_EMPTY_TEXT = "尚未吃子";

}  // namespace xq
