#pragma once
// The trainer's intermediate files: plain text, one record per line, tab-separated, so a
// stage can be inspected with grep and resumed from what the previous stage wrote.
//
//   positions.tsv  fen, result for the side to move (1, 0.5, 0; -1 unknown), game level
//   labels.tsv     fen, teacher score (centipawns, side to move; mates as +-MATE_CP),
//                  result, then the MultiPV moves each with its score ("h2e2:35")
#include <string>
#include <vector>

namespace xq::train {

inline constexpr int MATE_CP = 3000;

struct PositionRecord {
    std::string fen;     // placement and side letter, as to_fen writes it
    double result = -1;  // game result for the side to move; -1 when unknown
    int level = 0;       // the weaker player's level in the game it came from
};

struct RankedMove {
    std::string code;  // this system's move code
    int cp = 0;        // teacher score after it, side to move's view
};

struct LabelRecord {
    std::string fen;
    int cp = 0;
    double result = -1;
    int level = 0;
    std::vector<RankedMove> moves;  // MultiPV order, best first
};

bool write_positions(const std::string& path, const std::vector<PositionRecord>& records);
bool read_positions(const std::string& path, std::vector<PositionRecord>& records);
bool write_labels(const std::string& path, const std::vector<LabelRecord>& records);
bool read_labels(const std::string& path, std::vector<LabelRecord>& records);

// Writes through a temporary file renamed into place, so an interrupted stage never
// leaves a file that looks finished.
bool write_text_atomically(const std::string& path, const std::string& text);

}  // namespace xq::train
