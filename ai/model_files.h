#pragma once
// The opponent's trained data, as read from its four JSON files, and the run-wide cache
// that parses each file once and hands out read-only copies.
//
// Sections: evaluation file, value network, policy network, teacher move book, readers.
//
// Every file is untrusted input: a file that is missing, truncated, too deeply nested,
// or holds a wrong size or a non-number (or a non-finite or absurdly large number) where a
// number belongs is rejected as a whole, and the opponent plays without it. The readers
// below log each refusal once, as an "[AI]" line naming the file and the reason, through
// Storage's log sink (a missing file is not logged: the opponent runs without one).
#include <array>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "ai/hidden_grid.h"

namespace xq {

inline constexpr int OUTCOME_FEATURE_COUNT = 32;
inline constexpr int TEACHER_PST_COUNT = 1260;
inline constexpr int TEACHER_STRATEGY_COUNT = 32;
inline constexpr int PIECE_FEATURE_COUNT = 1260;  // 14 planes of 90 squares
inline constexpr int MOVE_INDEX_COUNT = 8100;     // from-square x 90 + to-square

// The hand-set evaluation profile (names as in the model file).
struct EvaluationProfile {
    double material_scale = 1.0;
    double chariot_scale = 1.0;
    double cannon_scale = 1.0;
    double horse_scale = 1.0;
    double soldier_scale = 1.0;
    double guard_piece_scale = 1.0;
    double position_scale = 1.0;
    double guard_weight = 8.0;
    double aggression_weight = 12.0;
    double facing_penalty = 80.0;
    double endgame_aggression = 32.0;
    double endgame_mobility = 10.0;
    double pawn_progress = 18.0;
    double check_pressure = 260.0;
};

// A fixed-length weight vector with its activity flag (some |value| > 0.000001).
template <int N>
struct WeightVector {
    std::array<double, N> values{};
    bool active = false;
};

// Everything assets/ai_model.json holds, already checked.
struct EvaluationFile {
    nlohmann::json profile;  // the profile object, applied through set_evaluation_profile
    nlohmann::json outcome_weights = nlohmann::json::array();
    nlohmann::json teacher_pst_weights = nlohmann::json::array();
    nlohmann::json teacher_strategy_weights = nlohmann::json::array();
};

// The small value network with its from-square and to-square move heads.
struct NnueModel {
    int hidden_count = 0;
    std::vector<double> embedding_q;    // 1260 x H
    std::vector<double> hidden_bias;    // H
    std::vector<double> value_weights;  // H
    std::vector<double> from_q;         // H x 90
    std::vector<double> from_bias;      // 90
    std::vector<double> to_q;           // H x 90
    std::vector<double> to_bias;        // 90
    double embedding_scale = 0.0;
    double value_bias = 0.0;
    bool value_enabled = false;
    double from_scale = 0.0;
    double to_scale = 0.0;
    double policy_score_scale = 80.0;
    // The quantised arrays already multiplied by their scales (same products as at use).
    std::vector<double> embedding;  // embedding_q x embedding_scale
    std::vector<double> from_w;     // from_q x from_scale
    std::vector<double> to_w;       // to_q x to_scale
    HiddenGrid grid;                // the hidden layer in integers, when the file allows it
    // Usable at all only with all three scales above 0.
    bool enabled() const { return embedding_scale > 0 && from_scale > 0 && to_scale > 0; }
};

// The policy network scoring whole moves.
struct PolicyModel {
    int hidden_count = 0;
    int latent_count = 0;
    std::vector<double> embedding_q;       // 1260 x H
    std::vector<double> hidden_bias;       // H
    std::vector<double> projection_q;      // H x L
    std::vector<double> move_embedding_q;  // 8100 x L
    std::vector<double> move_bias;         // 8100
    double embedding_scale = 0.0;
    double projection_scale = 0.0;
    double move_embedding_scale = 0.0;
    double policy_score_scale = 70.0;
    // The embedding already multiplied by its scale (the same products as at use). The
    // projection and move table are scaled where used, after the multiplication by the
    // layer's input, which is the order their products are defined in.
    std::vector<double> embedding;  // embedding_q x embedding_scale
    HiddenGrid grid;                // the hidden layer in integers, when the file allows it
    bool enabled() const {
        return embedding_scale > 0 && projection_scale > 0 && move_embedding_scale > 0;
    }
};

// Position text -> move codes in order of preference.
using TeacherBook = std::unordered_map<std::string, std::vector<std::string>>;

// Readers. Each returns null when the file is unusable. Parsed files are kept for the whole
// run, keyed by path and refreshed when the file's size or modification time changes, so
// every caller sees what the file holds while repeated loads cost no parsing.
std::shared_ptr<const EvaluationFile> read_evaluation_file(const std::string& path);
std::shared_ptr<const NnueModel> read_nnue_file(const std::string& path);
std::shared_ptr<const PolicyModel> read_policy_file(const std::string& path);

// The teacher move book of a path: loaded on the first call for that path and never tried
// again in this run, whatever the outcome. Safe when several threads call it together; the
// book is complete before any caller sees it. A path that fails gives an empty book.
std::shared_ptr<const TeacherBook> teacher_book(const std::string& path);
// The book of a path if some earlier call loaded it, else null (no loading).
std::shared_ptr<const TeacherBook> teacher_book_if_loaded(const std::string& path);

// The same checks on a file's text already in memory, without the cache (the fuzz targets
// feed them). Null when unusable; the book is empty instead.
std::shared_ptr<const EvaluationFile> parse_evaluation_file(const std::string& text);
std::shared_ptr<const NnueModel> parse_nnue_file(const std::string& text);
std::shared_ptr<const PolicyModel> parse_policy_file(const std::string& text);
std::shared_ptr<const TeacherBook> parse_teacher_book_file(const std::string& text);

// Largest magnitude accepted for any number of a network file; anything beyond is treated
// as damage (the trained values are small quantised integers, scales and biases).
inline constexpr double MODEL_VALUE_LIMIT = 1e6;
// Largest hidden or latent size a network file may declare.
inline constexpr int MODEL_UNIT_LIMIT = 4096;

// Size caps. A number takes at most MODEL_NUMBER_CHARS characters (the shortest exact
// form of any double does), followed by at most MODEL_SEPARATOR_BYTES of comma and white
// space (an indented file needs about ten); keys and brackets take MODEL_STRUCTURE_BYTES.
// So a file of the largest shape its limits allow, written in any such form, stays below
// `bytes`, and a larger file is refused before it is read. Inside the text, more numbers
// than that shape holds, or a longer number, is refused before the JSON tree is built: a
// hostile file costs at most its bounded text plus what the largest legal file costs.
inline constexpr int MODEL_NUMBER_CHARS = 24;
inline constexpr int MODEL_SEPARATOR_BYTES = 16;
inline constexpr std::uint64_t MODEL_STRUCTURE_BYTES = 64u * 1024u;
struct ModelFileCap {
    std::uint64_t numbers = 0;
    std::uint64_t bytes = 0;
};
constexpr ModelFileCap model_file_cap(std::uint64_t numbers) {
    return {numbers,
            numbers * (MODEL_NUMBER_CHARS + MODEL_SEPARATOR_BYTES) + MODEL_STRUCTURE_BYTES};
}
// The scalars a network file may hold beside its arrays (format, sizes, scales, flags).
inline constexpr std::uint64_t MODEL_SCALAR_ROOM = 16;
// 1260 x H + H + H + 90 x H + 90 + 90 x H + 90 numbers at H = 4096: about 5.9 million
// numbers, 236 MB.
inline constexpr ModelFileCap NNUE_FILE_CAP =
    model_file_cap(static_cast<std::uint64_t>(PIECE_FEATURE_COUNT + 2 + 180) * MODEL_UNIT_LIMIT +
                   180 + MODEL_SCALAR_ROOM);
// 1260 x H + H + H x L + 8100 x L + 8100 numbers at H = L = 4096: about 55 million
// numbers, 2.2 GB (the move table alone is 8100 x L).
inline constexpr ModelFileCap POLICY_FILE_CAP =
    model_file_cap(static_cast<std::uint64_t>(PIECE_FEATURE_COUNT + 1) * MODEL_UNIT_LIMIT +
                   static_cast<std::uint64_t>(MODEL_UNIT_LIMIT) * MODEL_UNIT_LIMIT +
                   static_cast<std::uint64_t>(MOVE_INDEX_COUNT) * MODEL_UNIT_LIMIT +
                   MOVE_INDEX_COUNT + MODEL_SCALAR_ROOM);
// The evaluation file takes 1324 weights and 14 profile values; extra elements are
// ignored, and room for 64 Ki numbers (2.7 MB) is far beyond any file written for it.
inline constexpr ModelFileCap EVALUATION_FILE_CAP = model_file_cap(64u * 1024u);
// The move book has no fixed shape; 64 MiB holds about half a million positions (the
// shipped book has about two thousand).
inline constexpr std::uint64_t TEACHER_BOOK_MAX_BYTES = 64u * 1024u * 1024u;

// Empty when `text` holds at most cap.numbers numbers of at most MODEL_NUMBER_CHARS
// characters each (strings are skipped); otherwise the reason, for the log line.
std::string model_number_census(const std::string& text, const ModelFileCap& cap);

// Parses untrusted JSON text without exceptions; null json on any failure, including
// nesting deeper than `max_depth` (checked before parsing, so hostile nesting costs nothing).
nlohmann::json parse_untrusted_json(const std::string& text, int max_depth = 32);
// Reads a whole regular file; false when missing, unreadable, not a regular file (a FIFO
// would block the reader) or larger than max_bytes.
bool read_text_file(const std::string& path, std::string& out, std::uintmax_t max_bytes);

}  // namespace xq
