// BookAI: construction, the model-file loaders and the weight setters.
#include <cmath>

#include "ai/book_ai.h"

namespace xq {

namespace {

// A profile value: a finite number of sane size, else the key is treated as absent.
bool profile_real(const nlohmann::json& profile, const char* key, double& out) {
    auto it = profile.find(key);
    if (it == profile.end() || !it->is_number()) return false;
    const double v = it->get<double>();
    if (!std::isfinite(v) || std::fabs(v) > MODEL_VALUE_LIMIT) return false;
    // Written only on success, so a caller can pass a field that already holds its default and
    // ignore the result.
    out = v;
    return true;
}

// Fills a weight vector from an array: element i when present and numeric, else 0; the
// rest of the array is ignored; every value clamped to [-limit, limit]; active when some
// value is farther from 0 than 0.000001.
template <int N>
void fill_weights(WeightVector<N>& vec, const nlohmann::json& weights, double limit) {
    // Clearing comes before the array check, so a missing or wrongly typed value wipes the earlier
    // weights and leaves the vector inactive.
    vec.values.fill(0.0);
    vec.active = false;
    if (!weights.is_array()) return;
    const std::size_t n =
        weights.size() < static_cast<std::size_t>(N) ? weights.size() : static_cast<std::size_t>(N);
    for (std::size_t i = 0; i < n; ++i) {
        const nlohmann::json& w = weights[i];
        if (!w.is_number()) continue;
        double v = w.get<double>();
        // NaN fails both comparisons of the clamp and would be stored as it is; skipping it keeps
        // the 0. An infinite value is clamped to the limit.
        if (std::isnan(v)) continue;
        v = v < -limit ? -limit : (v > limit ? limit : v);
        vec.values[i] = v;
        if (std::fabs(v) > 0.000001) vec.active = true;
    }
}

// Keeps a scale within 0 to 500, so -5 becomes 0 and 800 becomes 500; NaN becomes 0, which removes
// that model's effect on move ordering.
double clamp_policy_scale(double v) {
    if (std::isnan(v)) return 0.0;
    return v < 0.0 ? 0.0 : (v > 500.0 ? 500.0 : v);
}

}  // namespace

BookAI::BookAI(MonotonicClock clock, std::string asset_dir, std::uint64_t seed)
    : _clock(std::move(clock)),
      _asset_dir(std::move(asset_dir)),
      _rng(seed),
      _history_h(MOVE_INDEX_COUNT, 0) {}

// An empty folder yields the bare file name, which then resolves against the working directory.
std::string BookAI::_asset_path(const char* file) const {
    if (_asset_dir.empty()) return file;
    return _asset_dir + "/" + file;
}

bool BookAI::load_evaluation_profile() {
    return load_evaluation_profile(_asset_path("ai_model.json"));
}
bool BookAI::load_mobile_nnue() {
    return load_mobile_nnue(_asset_path("mobile_nnue.json"));
}
bool BookAI::load_mobile_policy() {
    return load_mobile_policy(_asset_path("mobile_policy.json"));
}

// Returns false before changing anything when the evaluation file can't be read. The results of
// the two model loads are ignored, so true says nothing about whether they succeeded.
bool BookAI::load_evaluation_profile(const std::string& path) {
    std::shared_ptr<const EvaluationFile> file = read_evaluation_file(path);
    if (!file) return false;
    set_evaluation_profile(file->profile);
    set_outcome_weights(file->outcome_weights);
    set_teacher_pst_weights(file->teacher_pst_weights);
    set_teacher_strategy_weights(file->teacher_strategy_weights);
    // The book is read once per run (and per asset folder); later calls reuse it.
    teacher_book(_asset_path("teacher_move_book.json"));
    load_mobile_nnue();
    load_mobile_policy();
    return true;
}

// The old model is dropped first, so a failed load leaves none in use, while _nnue_policy_scale
// keeps its last value.
bool BookAI::load_mobile_nnue(const std::string& path) {
    _nnue.reset();
    std::shared_ptr<const NnueModel> model = read_nnue_file(path);
    if (!model || !model->enabled()) return false;
    _nnue = std::move(model);
    // Read through _nnue because model is empty after the move. This overwrites an earlier
    // set_mobile_nnue_policy_scale, so a custom scale must be set after loading.
    _nnue_policy_scale = _nnue->policy_score_scale;
    return true;
}

// Follows the same order as the NNUE loader: drop, read, adopt if enabled, then take the scale
// from the file. load_evaluation_profile calls it too, so that call also replaces a scale set by
// hand.
bool BookAI::load_mobile_policy(const std::string& path) {
    _policy.reset();
    std::shared_ptr<const PolicyModel> model = read_policy_file(path);
    if (!model || !model->enabled()) return false;
    _policy = std::move(model);
    _policy_scale = _policy->policy_score_scale;
    return true;
}

void BookAI::set_evaluation_profile(const nlohmann::json& profile) {
    // Starting from the defaults keeps values of an earlier profile from surviving when the new
    // one lacks their keys.
    _profile = EvaluationProfile{};
    if (!profile.is_object()) return;
    EvaluationProfile& p = _profile;
    profile_real(profile, "material_scale", p.material_scale);
    profile_real(profile, "chariot_scale", p.chariot_scale);
    profile_real(profile, "cannon_scale", p.cannon_scale);
    profile_real(profile, "horse_scale", p.horse_scale);
    profile_real(profile, "soldier_scale", p.soldier_scale);
    profile_real(profile, "guard_piece_scale", p.guard_piece_scale);
    profile_real(profile, "position_scale", p.position_scale);
    profile_real(profile, "guard_weight", p.guard_weight);
    profile_real(profile, "aggression_weight", p.aggression_weight);
    profile_real(profile, "facing_penalty", p.facing_penalty);
    profile_real(profile, "endgame_aggression", p.endgame_aggression);
    profile_real(profile, "endgame_mobility", p.endgame_mobility);
    profile_real(profile, "pawn_progress", p.pawn_progress);
    profile_real(profile, "check_pressure", p.check_pressure);
}

void BookAI::set_outcome_weights(const nlohmann::json& weights) {
    // With a limit of 3.0 an entry of 7.5 is stored as 3.0; the two teacher vectors use 2.0.
    fill_weights(_outcome, weights, 3.0);
}

// Returns a copy of the full fixed length, zeros included, even when the vector is inactive.
std::vector<double> BookAI::get_outcome_weights() const {
    return std::vector<double>(_outcome.values.begin(), _outcome.values.end());
}

void BookAI::set_teacher_pst_weights(const nlohmann::json& weights) {
    fill_weights(_teacher_pst, weights, 2.0);
}

void BookAI::set_teacher_strategy_weights(const nlohmann::json& weights) {
    fill_weights(_teacher_strategy, weights, 2.0);
}

void BookAI::set_mobile_nnue_policy_scale(double scale) {
    _nnue_policy_scale = clamp_policy_scale(scale);
}

void BookAI::set_mobile_policy_scale(double scale) {
    _policy_scale = clamp_policy_scale(scale);
}

}  // namespace xq
