// BoardState text forms: the position text (Xiangqi FEN, placement and side only, with a
// fixed tail so equal texts mean equal positions) and the four-character move codes.
#include <string>
#include <string_view>

#include "rules/board_state.h"

namespace xq {

namespace {

// Piece letters by type (index 0 unused); Red in upper case, Black in lower case.
constexpr char FEN_LETTER[8] = {'?', 'k', 'a', 'b', 'n', 'r', 'c', 'p'};

int code_of_letter(char ch) {
    for (int type = BoardState::KING; type <= BoardState::SOLDIER; ++type) {
        if (ch == FEN_LETTER[type]) return -type;
        if (ch == FEN_LETTER[type] - 'a' + 'A') return type;
    }
    return BoardState::EMPTY;
}

char letter_of_code(int code) {
    const int type = BoardState::type_of(code);
    if (type < BoardState::KING || type > BoardState::SOLDIER) return '?';
    const char lower = FEN_LETTER[type];
    return code > 0 ? static_cast<char>(lower - 'a' + 'A') : lower;
}

}  // namespace

std::string BoardState::to_fen(int side) const {
    std::string out;
    out.reserve(96);
    for (int y = 0; y < ROWS; ++y) {
        if (y > 0) out += '/';
        int empty = 0;
        for (int x = 0; x < COLS; ++x) {
            const int code = board[y][x];
            if (code == EMPTY) {
                ++empty;
                continue;
            }
            if (empty > 0) out += static_cast<char>('0' + empty);
            empty = 0;
            out += letter_of_code(code);
        }
        if (empty > 0) out += static_cast<char>('0' + empty);
    }
    out += side == RED ? " w" : " b";
    out += " - - 0 1";
    return out;
}

// Reads the placement field only. The board is replaced only when the whole field is
// well formed; anything else returns -1 and leaves it as it was.
int BoardState::from_fen(std::string_view text) {
    const std::string_view placement = text.substr(0, text.find(' '));
    std::array<std::array<int, COLS>, ROWS> grid{};
    int pieces = 0;
    std::size_t pos = 0;
    for (int row = 0; row < ROWS; ++row) {
        const std::size_t slash = placement.find('/', pos);
        const bool last = row == ROWS - 1;
        // Ranks 0..8 must end in a slash; the tenth must run to the end of the field.
        if (last != (slash == std::string_view::npos)) return -1;
        const std::string_view rank =
            placement.substr(pos, last ? std::string_view::npos : slash - pos);
        int x = 0;
        for (const char ch : rank) {
            if (ch >= '0' && ch <= '9') {
                x += ch - '0';
                if (x > COLS) return -1;  // columns only grow, so this rank cannot end at 9
                continue;
            }
            if (x >= COLS) return -1;
            const int code = code_of_letter(ch);
            if (code == EMPTY) return -1;
            grid[row][x] = code;
            ++pieces;
            ++x;
        }
        if (x != COLS) return -1;
        pos = slash + 1;
    }
    board = grid;
    return pieces;
}

bool BoardState::fen_valid(std::string_view text) {
    BoardState scratch;
    return scratch.from_fen(text) >= 0;
}

Move BoardState::ucci_to_move(std::string_view code) {
    if (code.size() < 4) return NO_MOVE;
    const int fx = code[0] - 'a';
    const int fr = code[1] - '0';
    const int tx = code[2] - 'a';
    const int tr = code[3] - '0';
    if (fx < 0 || fx >= COLS || tx < 0 || tx >= COLS) return NO_MOVE;
    if (fr < 0 || fr >= ROWS || tr < 0 || tr >= ROWS) return NO_MOVE;
    return Move{fx, 9 - fr, tx, 9 - tr};
}

std::string BoardState::move_to_ucci(const Move& move) {
    std::string out(4, '?');
    out[0] = static_cast<char>('a' + move.from_x);
    out[1] = static_cast<char>('0' + (9 - move.from_y));
    out[2] = static_cast<char>('a' + move.to_x);
    out[3] = static_cast<char>('0' + (9 - move.to_y));
    return out;
}

}  // namespace xq
