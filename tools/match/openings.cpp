/*
 * Turns opening text into checked starting lines for a match. load_openings reads a bounded amount
 * of a file and hands the text to parse_openings, which plays each opening row on its own
 * GameTrack, so legality and the final position come from the rules and not from the text. The
 * first bad row clears the list and sets the error, so a caller gets the whole set or nothing.
 */
#include "tools/match/openings.h"

#include <fstream>
#include <sstream>

#include "tools/play/game_track.h"

namespace xq::match {

namespace {
constexpr std::size_t MAX_FILE = 1 << 20;
constexpr std::size_t MAX_LINE_MOVES = 60;
}  // namespace

OpeningsResult parse_openings(const std::string& text) {
    OpeningsResult out;
    std::istringstream lines(text);
    std::string line;
    int row = 0;
    while (std::getline(lines, line)) {
        ++row;
        // '\r' counts as blank, so an empty row of a CRLF file is skipped too.
        const std::size_t start = line.find_first_not_of(" \t\r");
        if (start == std::string::npos || line[start] == '#') continue;
        std::istringstream words(line);
        std::string code;
        play::GameTrack game;
        Opening opening;
        if (line.compare(start, 4, "fen ") == 0) {
            words >> code;  // "fen"
            // The words are rejoined with single spaces. The loop consumes "moves" itself, so the
            // code loop below starts at the first move, or finds nothing left when the row has no
            // "moves".
            std::string fen;
            while (words >> code && code != "moves") fen += (fen.empty() ? "" : " ") + code;
            const auto from = play::GameTrack::from_fen(fen);
            if (!from) {
                out.error = "row " + std::to_string(row) + ": bad position text";
                out.openings.clear();
                return out;
            }
            game = *from;
            opening.start = game.initial_fen();
        }
        while (words >> code) {
            // The length test comes first, so a 61st code is refused without being played.
            if (opening.moves.size() >= MAX_LINE_MOVES || !game.play(code)) {
                out.error = "row " + std::to_string(row) + ": move '" + code.substr(0, 16) +
                            "' is not legal here";
                out.openings.clear();
                return out;
            }
            opening.moves.push_back(code);
        }
        if (game.outcome()) {
            out.error = "row " + std::to_string(row) + ": the line ends the game";
            out.openings.clear();
            return out;
        }
        opening.fen = game.positions().back();
        out.openings.push_back(std::move(opening));
    }
    if (out.openings.empty()) out.error = "no opening lines";
    return out;
}

OpeningsResult load_openings(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {{}, "cannot open " + path};
    // One byte above the limit is requested: a file of 1048576 bytes passes, while a longer one
    // yields 1048577 and is refused without being read to its end.
    std::string text(MAX_FILE + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > MAX_FILE) return {{}, path + " is larger than 1 MiB"};
    return parse_openings(text);
}

}  // namespace xq::match
