#pragma once
// Engine dialects. The game's move codes number ranks 0..9 from Red's back rank; some UCI
// engines for Xiangqi (Fairy-Stockfish, for one) number them 1..10 and need the variant
// chosen first. For such an engine every move of the position command is translated on
// the way out and every move the engine reports on the way back; a code that cannot be
// translated is never passed on as if it were one.
#include <optional>
#include <string>
#include <string_view>

namespace xq {

enum class EngineDialect {
    AUTO,        // decided from the engine's "id name" line
    RANKS_0_9,   // the game's own numbering: commands and answers pass unchanged
    RANKS_1_10,  // ranks 1..10, variant selected with UCI_Variant
};

// The player's setting: "ranks_1_10" (or "fairy") and "ranks_0_9" (or "pikafish");
// anything else is AUTO.
EngineDialect dialect_from_setting(std::string_view setting);

// The dialect an engine's handshake output shows: RANKS_1_10 when its "id name" line
// names Fairy-Stockfish, else RANKS_0_9.
EngineDialect dialect_from_handshake(std::string_view output);

// The option line a RANKS_1_10 engine needs before anything else.
inline constexpr const char* XIANGQI_VARIANT_OPTION = "setoption name UCI_Variant value xiangqi";

// One move code of the game ("h2e2") in ranks 1..10 ("h3e3"); nullopt unless `code` is
// exactly a valid four-character code.
std::optional<std::string> code_to_ranks_1_10(std::string_view code);
// One code in ranks 1..10 ("h10g8") as the game's code ("h9g7"); nullopt when invalid.
std::optional<std::string> code_from_ranks_1_10(std::string_view code);

// A "position ..." command for a RANKS_1_10 engine: every move after "moves" translated
// and a side field "r" written "w". nullopt when any move cannot be translated (sending
// the rest would make the engine stop silently at that move and analyse the wrong
// position).
std::optional<std::string> position_to_ranks_1_10(std::string_view command);

// Engine output of a RANKS_1_10 engine in the game's codes: the pv and currmove words of
// "info" lines and the bestmove and ponder words. A word that cannot be translated is
// written with a leading "?" so no reader mistakes it for a move; "(none)" is kept.
std::string output_from_ranks_1_10(std::string_view output);

}  // namespace xq
