#pragma once
// BookAI: the model-driven computer opponent. It evaluates with material, piece tables, a
// hand-set profile and up to four trained terms, searches with alpha-beta (principal-
// variation windows, extensions, a transposition table, quiescence with full evasions) and
// picks its move from an immediate mate, the teacher move book, the opening book or the
// search, avoiding positions the game has already seen.
//
// Files: every model file is found in one asset folder given at construction
// ("assets" by default): ai_model.json, mobile_nnue.json, mobile_policy.json and
// teacher_move_book.json. The loaders also take explicit paths.
//
// Threads: an instance belongs to one thread at a time (the session runs `best_move` on a
// background thread with a copy of the board). Instances share only read-only model data;
// `request_stop` may be called from any thread.
//
// Implementation files: book_ai_models.cpp (loaders and setters), book_ai_eval.cpp
// (evaluation and networks), book_ai_search.cpp (root search, negamax, quiescence,
// ordering), book_ai_choice.cpp (best_move, books, presets).
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ai/ai_clock.h"
#include "ai/model_files.h"
#include "ai/transposition_table.h"
#include "rules/board_state.h"
#include "rules/move.h"

namespace xq {

inline constexpr double OUTCOME_SCORE_SCALE = 220.0;
inline constexpr double TEACHER_PST_SCORE_SCALE = 700.0;
inline constexpr double TEACHER_STRATEGY_SCORE_SCALE = 700.0;
inline constexpr double MOBILE_NNUE_VALUE_SCALE = 1800.0;
inline constexpr int TT_MAX_ENTRIES = 60000;
inline constexpr int MAX_EXTENSIONS = 2;
inline constexpr int QUIESCENCE_CHECK_DEPTH = 8;

// A level preset of BookAI's own.
struct BookPreset {
    int depth = 3;
    int time = 1000;  // ms
    double mistake = 0.0;
    double book = 0.5;
    double noise = 5.0;
    friend bool operator==(const BookPreset&, const BookPreset&) = default;
};

// Reported after each completed iteration (for engine front ends).
struct SearchIteration {
    int depth = 0;
    double score = 0.0;  // best root score, side to move's view
    std::int64_t nodes = 0;
    std::int64_t elapsed_ms = 0;
    std::vector<Move> pv;  // best root move, then table moves while they stay legal
};

using ScoredMove = std::pair<double, Move>;

// BookAI's piece-table value of a piece type at a table row (row 0 is the enemy's back
// rank for the piece's side) and column; Advisors and Elephants have none (0).
int book_table_value(int type, int row, int x);

class BookAI {
  public:
    explicit BookAI(MonotonicClock clock, std::string asset_dir = "assets", std::uint64_t seed = 0);

    // ---- model files and weights ----
    bool load_evaluation_profile();  // <asset dir>/ai_model.json
    bool load_evaluation_profile(const std::string& path);
    bool load_mobile_nnue();  // <asset dir>/mobile_nnue.json
    bool load_mobile_nnue(const std::string& path);
    bool load_mobile_policy();  // <asset dir>/mobile_policy.json
    bool load_mobile_policy(const std::string& path);
    void set_evaluation_profile(const nlohmann::json& profile);
    void set_outcome_weights(const nlohmann::json& weights);
    std::vector<double> get_outcome_weights() const;
    void set_teacher_pst_weights(const nlohmann::json& weights);
    void set_teacher_strategy_weights(const nlohmann::json& weights);
    void set_teacher_move_book_enabled(bool enabled) { _teacher_book_enabled = enabled; }
    void set_mobile_nnue_policy_scale(double scale);
    void set_mobile_policy_scale(double scale);
    const EvaluationProfile& evaluation_profile() const { return _profile; }
    bool mobile_nnue_enabled() const { return _nnue != nullptr; }
    double mobile_nnue_policy_scale() const { return _nnue_policy_scale; }
    double mobile_policy_scale() const { return _policy_scale; }
    bool mobile_policy_enabled() const { return _policy != nullptr; }
    const std::string& asset_dir() const { return _asset_dir; }

    // ---- move choice ----
    // A legal move of `side`, or NO_MOVE when it has none. `position` is searched in place
    // and left as it was.
    Move best_move(BoardState& position, int side, int depth = 3, int time_budget = 1500,
                   double mistake = 0.0, double style = 0.0, double book_chance = 0.5,
                   double noise = 5.0, bool no_check = false,
                   const std::vector<std::string>& history = {}, bool endgame_mode = false,
                   const std::vector<std::string>& position_history = {}, int check_streak = 0);
    static BookPreset preset(std::string_view name);
    // The built-in opening lines (move codes from the starting position, Red first).
    static const std::vector<std::vector<const char*>>& opening_book();
    int last_completed_depth() const { return _last_completed_depth; }
    std::int64_t last_node_count() const { return _last_node_count; }

    // ---- extras for front ends (engine wrapper, tools) ----
    // Stops a running search soon (treated like a passed deadline). Thread-safe and sticky:
    // it stays set until clear_stop().
    void request_stop() { _stop.store(true, std::memory_order_relaxed); }
    void clear_stop() { _stop.store(false, std::memory_order_relaxed); }
    // Stops the search once this many nodes were counted (0: no limit). Tested at the same
    // points as the deadline.
    void set_node_limit(std::int64_t nodes) { _node_limit = nodes; }
    void set_iteration_callback(std::function<void(const SearchIteration&)> cb) {
        _on_iteration = std::move(cb);
    }
    void set_seed(std::uint64_t seed) { _rng.seed(seed); }
    // The ranked root list of the last completed iteration of the last call.
    const std::vector<ScoredMove>& last_ranked() const { return _last_ranked; }

    // ---- evaluation (public for tools and tests) ----
    double evaluate(BoardState& position, int side, double style) {
        return _evaluate(position, side, style);
    }
    std::array<double, OUTCOME_FEATURE_COUNT> outcome_features(const BoardState& position,
                                                               int side) const;
    static int pawn_progress(const BoardState& position, int side);
    double teacher_pst_score(const BoardState& position, int side) const;
    double teacher_strategy_score(const BoardState& position, int side) const;
    // Network value in -1..1 (0 without an enabled value network).
    double mobile_nnue_value(const BoardState& position, int side) const;
    // Move priors for `mover` (0 without the network).
    double mobile_nnue_prior(const BoardState& position, int mover, const Move& move) const;
    double mobile_policy_prior(const BoardState& position, int mover, const Move& move) const;
    // Endgame mode changes evaluation and ordering; best_move sets it per call.
    void set_endgame_mode(bool on) { _endgame_mode = on; }
    void set_strong_mode(bool on) { _strong_mode = on; }

    // ---- search pieces (public for tests; best_move drives them) ----
    double apply_root_cycle_policy(double score, bool gives_check, int captured,
                                   int repeat_count) const;
    void set_root_check_streak(int streak) { _root_check_streak = streak < 0 ? 0 : streak; }
    void set_position_counts(const std::vector<std::string>& position_history);
    // Clears history, killers, table, timeout, node count and the root hint.
    void reset_search();
    // One root iteration. Returns the ranked list; `timed_out` reports an interrupted one.
    std::vector<ScoredMove> root_search(BoardState& position, int side, int depth, double style,
                                        double noise, std::int64_t deadline, bool no_check,
                                        bool& timed_out);
    // `known_in_check`: whether `side` is in check when the caller has just tested it (the
    // move that led here was tested for giving check), else -1; it saves testing twice.
    double negamax(BoardState& position, int side, int depth, double alpha, double beta,
                   double style, double noise, std::int64_t deadline, int ply, int extensions,
                   bool previous_forcing = false, int known_in_check = -1);
    double quiescence(BoardState& position, int side, double alpha, double beta, double style,
                      double noise, std::int64_t deadline, int qdepth = 0, int known_in_check = -1);
    void sort_moves(BoardState& position, MoveList& moves, int depth,
                    const Move& preferred = NO_MOVE, bool use_policy = false);
    void record_cutoff(const Move& move, int depth);
    std::int64_t history_score(const Move& move) const;
    Move killer1(int depth) const;
    Move killer2(int depth) const;
    std::int64_t node_count() const { return _nodes; }
    bool timed_out() const { return _timed_out; }
    const TranspositionTable& table() const { return _tt; }
    TranspositionTable& table() { return _tt; }
    void set_root_hint(const Move& move) { _root_hint = move; }

  private:
    static constexpr int KILLER_OFFSET = 32;
    static constexpr int KILLER_SLOTS = 96;

    // `side_in_check`: -1 when not known, else whether `side` is known to be in check.
    double _evaluate(BoardState& position, int side, double style, int side_in_check = -1);
    std::string _asset_path(const char* file) const;
    static int _killer_slot(int depth);
    void _search_moves(BoardState& position, int side, MoveList& out) const;
    void _capture_moves(BoardState& position, int side, MoveList& out) const;
    bool _creates_valuable_threat(const BoardState& position, int side) const;
    bool _past_deadline(std::int64_t deadline) const;
    void _nnue_hidden(const BoardState& position, int side, double* hidden) const;
    void _policy_hidden(const BoardState& position, int side, double* hidden) const;
    void _policy_latent(const BoardState& position, int side, double* latent) const;
    double _nnue_prior_from(const double* hidden, int mover, const Move& move) const;
    double _policy_prior_from(const double* latent, int mover, const Move& move) const;
    Move _mate_in_one(BoardState& position, int side, const MoveList& legal);
    Move _teacher_book_move(BoardState& position, int side, const MoveList& legal);
    Move _opening_book_move(const std::vector<std::string>& history, const MoveList& legal,
                            bool deterministic);
    int _position_count_after(BoardState& position, const Move& move, int side);
    std::vector<Move> _principal_variation(BoardState& position, int side, const Move& first,
                                           int max_len);

    MonotonicClock _clock;
    std::string _asset_dir;
    AiRandom _rng;

    // Model data.
    EvaluationProfile _profile;
    WeightVector<OUTCOME_FEATURE_COUNT> _outcome;
    WeightVector<TEACHER_PST_COUNT> _teacher_pst;
    WeightVector<TEACHER_STRATEGY_COUNT> _teacher_strategy;
    std::shared_ptr<const NnueModel> _nnue;
    std::shared_ptr<const PolicyModel> _policy;
    double _nnue_policy_scale = 80.0;
    double _policy_scale = 70.0;
    bool _teacher_book_enabled = true;
    // Scratch space for the network layers, sized once per model (no allocation per node).
    mutable std::vector<double> _scratch_hidden;
    mutable std::vector<double> _scratch_nnue_hidden;
    mutable std::vector<double> _scratch_latent;

    // Search state.
    std::vector<std::int64_t> _history_h;  // from-square x 90 + to-square
    std::array<Move, KILLER_SLOTS> _killer1{};
    std::array<Move, KILLER_SLOTS> _killer2{};
    TranspositionTable _tt;
    bool _timed_out = false;
    std::int64_t _nodes = 0;
    Move _root_hint = NO_MOVE;
    int _root_check_streak = 0;
    std::unordered_map<std::string, int> _position_counts;
    bool _endgame_mode = false;
    bool _strong_mode = false;
    std::atomic<bool> _stop{false};
    std::int64_t _node_limit = 0;
    std::function<void(const SearchIteration&)> _on_iteration;

    int _last_completed_depth = 0;
    std::int64_t _last_node_count = 0;
    std::vector<ScoredMove> _last_ranked;
};

}  // namespace xq
