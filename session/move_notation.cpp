/*
 * Writes a move as piece, file, direction and number, reading the piece from the position before
 * the move. The direction and number form a suffix, and the front part depends on how many
 * identical pieces share the starting column. Moves it cannot name fall back to the plain move
 * code.
 */
#include "session/move_notation.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

namespace xq {
namespace {

constexpr std::array<const char*, 9> CN_DIGIT = {"一", "二", "三", "四", "五",
                                                 "六", "七", "八", "九"};
// Indexed by piece type; entry 0 stands for no piece.
constexpr std::array<const char*, 8> RED_CHAR = {"", "帥", "仕", "相", "馬", "車", "砲", "兵"};
constexpr std::array<const char*, 8> BLACK_CHAR = {"", "將", "士", "象", "馬", "車", "砲", "卒"};

std::string numeral(int n) {
    return CN_DIGIT[std::clamp(n, 1, 9) - 1];
}

}  // namespace

std::string move_chinese(const Move& move, const BoardState& position) {
    const Point from = move.from();
    const Point to = move.to();
    if (!BoardState::is_inside(from) || !BoardState::is_inside(to))
        return BoardState::move_to_ucci(move);
    const int code = position.board[from.y][from.x];
    const int type = BoardState::type_of(code);
    if (code == 0 || type > BoardState::SOLDIER) return BoardState::move_to_ucci(move);
    const int side = BoardState::side_of(code);
    const std::string piece = side == BoardState::RED ? RED_CHAR[type] : BLACK_CHAR[type];

    // Files from the mover's own right.
    auto file_of = [side](int x) { return side == BoardState::RED ? 9 - x : x + 1; };
    // Red moving from x 7 to x 4 gives files 2 and 5; black would get 8 and 5.
    const int from_file = file_of(from.x);
    const int to_file = file_of(to.x);

    const int dy = to.y - from.y;
    std::string suffix;
    if (dy == 0) {
        suffix = "平" + numeral(to_file);
    } else {
        const bool forward = side == BoardState::RED ? dy < 0 : dy > 0;
        // Diagonal movers name the file they reach, straight movers the number of ranks crossed.
        const bool diagonal = type == BoardState::HORSE || type == BoardState::ELEPHANT ||
                              type == BoardState::ADVISOR;
        suffix = std::string(forward ? "进" : "退") + numeral(diagonal ? to_file : std::abs(dy));
    }

    // Pieces of the same code on the origin column, listed from the mover's front.
    std::vector<int> rows;
    for (int y = 0; y < BoardState::ROWS; ++y)
        if (position.board[y][from.x] == code) rows.push_back(y);
    // Red advances towards row 0, so ascending rows already start at its front; black's order is
    // reversed.
    if (side == BoardState::BLACK) std::reverse(rows.begin(), rows.end());
    const auto place = std::find(rows.begin(), rows.end(), from.y) - rows.begin();
    if (rows.size() == 2) return std::string(place == 0 ? "前" : "后") + piece + suffix;
    if (rows.size() == 3) {
        static constexpr std::array<const char*, 3> PREFIX = {"前", "中", "后"};
        return PREFIX[place] + piece + suffix;
    }
    // One piece alone, or four and more in the column, is named by its file.
    return piece + numeral(from_file) + suffix;
}

}  // namespace xq
