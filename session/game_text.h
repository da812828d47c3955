#pragma once
// Positions and games as plain text for the clipboard. A copied game is a small header
// (date, the two players, the result), the start position when it is not the standard
// one, the moves in Chinese notation numbered in pairs and the same moves as move codes;
// reading a pasted text accepts that, a bare position text (FEN), or a list of moves in
// Chinese notation or move codes. Reading never trusts the text: every move is replayed
// through the rules and every position passes the custom-position checks, and anything
// else comes back as the message to show.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/game.h"
#include "session/game_screen_model.h"

namespace xq {

struct GameTextHeader {
    std::string date;    // "2026-12-30"
    std::string red;     // who played Red ("玩家", "电脑 · 进阶", ...)
    std::string black;   // who played Black
    std::string result;  // "红方获胜 · 将死", "对局未完"
};

// Every move of `game` in Chinese notation, in order.
std::vector<std::string> game_notation(const Game& game);
// The moves of `game` in pairs, as the move list and the copied text number them.
std::vector<MovePair> move_pairs(const Game& game);
// A pair (MovePair, game_screen_model.h) as one line: "1. 砲二平五  馬八进七" (two spaces between
// the moves).
std::string move_pair_line(const MovePair& pair);

std::string format_game_text(const Game& game, const GameTextHeader& header);

// "" when `fen` (any side to move, any counters) is a position a game may start from under
// the custom-position rules, else their message. With Black to move, the checks that name
// a side are asked for the side to move.
std::string pasted_position_error(std::string_view fen);

struct PastedText {
    enum class Kind { NONE, POSITION, GAME };
    Kind kind = Kind::NONE;
    std::optional<Game> game;  // POSITION: the position as a game without moves
    std::string result;        // GAME: the header's result line, "" when none
    std::string error;         // NONE: the message for the status line
};

static constexpr std::size_t MAX_PASTED_TEXT = 64 * 1024;
static constexpr std::size_t MAX_PASTED_MOVES = 4096;

PastedText read_pasted_text(std::string_view text);

}  // namespace xq
