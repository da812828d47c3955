#pragma once
// The model files as the opponent's loaders read them, and the held-out comparison of the
// trained opponent with the file-less one.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tools/train/book_gen.h"
#include "tools/train/linear_fit.h"
#include "tools/train/stages.h"

namespace xq::train {

// Move-ordering weights written into the network files: a prior difference of one logit is
// worth this much in the ordering keys, where a capture of a chariot is worth about 9000.
inline constexpr double NNUE_POLICY_SCORE_SCALE = 300.0;
inline constexpr double POLICY_SCORE_SCALE = 300.0;

// assets/ai_model.json: the profile under "weights" and the three weight vectors.
nlohmann::json evaluation_file_json(const LinearModel& model);
// assets/teacher_move_book.json: {"positions": {text: [codes...]}}.
nlohmann::json book_file_json(const std::vector<BookEntry>& book);

// Correlation of the evaluation with the teacher's scores, and how often a depth-3 search
// plays the teacher's best move, without and with the files in config.out_dir, on the
// held-out positions of `labels` (marked by `held_out`).
std::string held_out_report(const TrainConfig& config, const std::vector<LabelRecord>& labels);

// FNV-1a of the position text: one position in ten is held out, the same ones every run.
bool is_held_out(const std::string& fen);

}  // namespace xq::train
