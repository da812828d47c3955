#pragma once
// The opening positions of a match: a text file of opening lines, one per row, each a
// list of move codes from the standard start separated by spaces, or "fen <position
// text> [moves <codes>]" for a line from another position. Blank rows and rows starting
// with '#' are skipped. Every line must be legal and must not end the game.
#include <string>
#include <vector>

namespace xq::match {

struct Opening {
    std::string start;  // the position the line starts from; empty for the standard start
    std::vector<std::string> moves;
    std::string fen;  // the position after the line, side to move included
};

struct OpeningsResult {
    std::vector<Opening> openings;
    std::string error;  // empty when the file was read; else what is wrong and where
};

OpeningsResult parse_openings(const std::string& text);
OpeningsResult load_openings(const std::string& path);

}  // namespace xq::match
