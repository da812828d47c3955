#pragma once
// The trainer's stages, run in order; each writes its output under the work folder and a
// marker "<stage>.done", and a resumed run skips every stage that has its marker.
//
//   selfplay  positions.tsv   self-play positions, deduplicated
//   label     labels.tsv      teacher score, best move and MultiPV ranking of a sample
//   book      book.tsv        teacher moves for the first plies of many varied games
//   fit       linear.json     the profile scales and the three linear weight vectors
//   nets      nets.json       the value network with its move heads, the policy network
//   write     the four model files in the output folder, and report.txt
#include <cstdint>
#include <string>
#include <vector>

namespace xq::train {

struct TrainConfig {
    std::string work_dir;
    std::string out_dir;
    std::string openings_path;
    std::string teacher = "/usr/games/fairy-stockfish";
    int jobs = 2;
    std::uint64_t seed = 16;
    int games = 2400;
    int label_positions = 24000;
    long long label_nodes = 8000;
    int label_multipv = 3;
    int book_positions = 2000;
    int book_depth = 10;
    int book_max_ply = 16;
    int hidden = 32;
    int latent = 16;
    int epochs = 12;
    // Whether the value network's output joins the evaluation. Off: switched on it lost
    // level 5 -147 +- 117 Elo at 300 ms a move (40 games against the same files with it
    // off), and at level 3 and equal nodes it scored no better than the linear terms
    // alone; its hidden layer still drives the move heads.
    bool value_head = false;
};

inline const std::vector<std::string>& stage_names() {
    static const std::vector<std::string> names = {"selfplay", "label", "book",
                                                   "fit",      "nets",  "write"};
    return names;
}

// Runs the stages from `first` (empty: the first without its marker) to the end, or just
// `only`. Returns a process exit code.
int run_stages(const TrainConfig& config, const std::string& first, const std::string& only);

}  // namespace xq::train
