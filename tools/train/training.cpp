// The fitting stages: the linear parts (fit), the networks (nets) and the model files with
// the held-out report (write).
#include "tools/train/training.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "ai/book_ai.h"
#include "tools/train/book_gen.h"
#include "tools/train/data_files.h"
#include "tools/train/features.h"
#include "tools/train/linear_fit.h"
#include "tools/train/model_json.h"
#include "tools/train/networks.h"

namespace xq::train {

namespace {

std::string in_work(const TrainConfig& c, const char* name) {
    // The stages pass their data to each other through fixed file names in this folder.
    return c.work_dir + "/" + name;
}

// Parallel arrays: index i means the same position in each of them.
struct Dataset {
    std::vector<LabelRecord> labels;
    std::vector<BoardState> boards;
    std::vector<int> sides;
    std::vector<bool> holdout;
    // Quiet: not in check and the teacher's best move takes nothing. The static evaluation
    // only ever scores such positions (quiescence resolves the others), so only they
    // teach it.
    std::vector<bool> quiet;
};

// Reads the labels and derives board, side, split and quiet flag for each one. Both fitting stages
// load through here, so they work from the same rows in the same order.
bool load_dataset(const TrainConfig& c, Dataset& d) {
    if (!read_labels(in_work(c, "labels.tsv"), d.labels)) return false;
    for (const auto& l : d.labels) {
        BoardState b;
        b.from_fen(l.fen);
        d.boards.push_back(b);
        d.sides.push_back(l.fen.find(" b ") != std::string::npos ? BoardState::BLACK
                                                                 : BoardState::RED);
        // The split is asked for by FEN alone, not by row number, so adding or reordering labels
        // does not by itself move a position across.
        d.holdout.push_back(is_held_out(l.fen));
        const int side = d.sides.back();
        const Move best = BoardState::ucci_to_move(l.moves.empty() ? "" : l.moves.front().code);
        // Besides the two conditions named at the field, a position needs a usable best move and a
        // score short of mate, since a mate score is a marker and not a measure of material or
        // placement.
        d.quiet.push_back(!b.is_in_check(side) && !best.is_none() &&
                          b.board[best.to_y][best.to_x] == 0 && std::abs(l.cp) < MATE_CP);
    }
    return true;
}

// Teacher scores are compared within +-1500 (mates and lost positions as their bound).
double clipped(double cp) {
    // For example 2300 becomes 1500. Only the correlation figure uses this; the training targets
    // are made from the unclipped score.
    return std::clamp(cp, -1500.0, 1500.0);
}

nlohmann::json read_json(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    // Parsing without exceptions gives a discarded value for a missing or malformed file, which is
    // why callers test is_object() before using the result.
    return nlohmann::json::parse(s.str(), nullptr, false);
}

// Reads back what stage_fit stored. Each array must hold at least as many numbers as its count
// constant, so a change to those constants calls for a new linear.json before the later stages
// run.
LinearModel linear_from_json(const nlohmann::json& j) {
    LinearModel m = LinearModel::defaults();
    for (int i = 0; i < BASE_COUNT; ++i) m.base[i] = j["base"][i].get<double>();
    for (int i = 0; i < OUTCOME_FEATURE_COUNT; ++i) m.outcome[i] = j["outcome"][i].get<double>();
    for (int i = 0; i < TEACHER_PST_COUNT; ++i) m.pst[i] = j["pst"][i].get<double>();
    for (int i = 0; i < TEACHER_STRATEGY_COUNT; ++i) m.strategy[i] = j["strategy"][i].get<double>();
    return m;
}

}  // namespace

// Works in three steps: find K, which turns teacher centipawns into win probabilities; find the
// scale that turns evaluation units into the same logits; then fit the weights against those
// probabilities. The default and the fitted model are both measured on the held-out quiet
// positions.
int stage_fit(const TrainConfig& c) {
    Dataset d;
    if (!load_dataset(c, d)) return 1;
    std::vector<PositionFeatures> features;
    for (std::size_t i = 0; i < d.labels.size(); ++i)
        features.push_back(position_features(d.boards[i], d.sides[i]));

    // The teacher's scores as win probabilities: a logistic fitted to the results of the
    // self-play games the positions came from (games of the stronger levels only).
    std::vector<double> cps, results;
    // A negative result marks a position without a usable game outcome, so it is left out here but
    // can still train the weights below.
    for (const auto& l : d.labels)
        if (l.result >= 0 && l.level >= 2) cps.push_back(l.cp), results.push_back(l.result);
    // With 100 pairs or fewer the fit is not attempted and 400 is used.
    const double k = cps.size() > 100 ? fit_logistic_scale(cps, results) : 400.0;

    std::vector<PositionFeatures> train_f, test_f;
    std::vector<double> train_t, test_t, test_cp;
    for (std::size_t i = 0; i < d.labels.size(); ++i) {
        if (!d.quiet[i]) continue;
        // With K at 400, a score of +400 gives sigmoid(1), about 0.73, and a score of 0 gives 0.5.
        const double t = sigmoid(d.labels[i].cp / k);
        if (d.holdout[i]) {
            test_f.push_back(features[i]), test_t.push_back(t),
                test_cp.push_back(clipped(d.labels[i].cp));
        } else {
            train_f.push_back(features[i]), train_t.push_back(t);
        }
    }
    // Evaluation units per logit, from the file-less evaluation.
    const LinearModel plain = LinearModel::defaults();
    std::vector<double> plain_eval;
    for (const auto& f : train_f) plain_eval.push_back(linear_eval(plain, f));
    // Fitted on the training part only, so the held-out figures do not influence it.
    const double scale = fit_logistic_scale(plain_eval, train_t);
    LinearFitConfig fc;
    fc.scale = scale;
    const LinearModel fitted = fit_linear(train_f, train_t, fc);

    // Returns the mean cross-entropy and the correlation with the clipped teacher score. Both
    // models are divided by the same scale, so their figures can be compared directly.
    auto report = [&](const LinearModel& m) {
        double ce = 0;
        std::vector<double> ev;
        for (std::size_t i = 0; i < test_f.size(); ++i) {
            const double e = linear_eval(m, test_f[i]);
            ev.push_back(e);
            ce += cross_entropy(test_t[i], sigmoid(e / scale));
        }
        return std::make_pair(ce / static_cast<double>(test_f.size()), pearson(ev, test_cp));
    };
    const auto [ce0, r0] = report(plain);
    const auto [ce1, r1] = report(fitted);
    std::ostringstream msg;
    msg << "teacher logistic K " << k << " cp, evaluation scale " << scale << "\n"
        << "held-out " << test_f.size() << " quiet positions: cross-entropy " << ce0 << " -> "
        << ce1 << ", correlation with the teacher " << r0 << " -> " << r1 << "\n";
    std::fprintf(stderr, "%s", msg.str().c_str());

    nlohmann::json j;
    // stage_nets needs these two numbers to build its targets on the same footing, and stage_write
    // copies the report text, so the key names are shared between the stages.
    j["teacher_k"] = k;
    j["eval_scale"] = scale;
    j["base"] = fitted.base;
    j["outcome"] = fitted.outcome;
    j["pst"] = fitted.pst;
    j["strategy"] = fitted.strategy;
    j["report"] = msg.str();
    return write_text_atomically(in_work(c, "linear.json"), j.dump()) ? 0 : 1;
}

// Trains both networks on top of the finished linear model, so linear.json must exist first. Each
// label becomes one sample holding piece indices, the linear score, a win probability and a
// distribution over the generated moves.
int stage_nets(const TrainConfig& c) {
    Dataset d;
    if (!load_dataset(c, d)) return 1;
    const nlohmann::json lj = read_json(in_work(c, "linear.json"));
    if (!lj.is_object()) return 1;
    const LinearModel lin = linear_from_json(lj);
    const double k = lj["teacher_k"].get<double>();
    const double scale = lj["eval_scale"].get<double>();

    std::vector<NetSample> train, test;
    for (std::size_t i = 0; i < d.labels.size(); ++i) {
        NetSample s;
        BoardState& b = d.boards[i];
        const int side = d.sides[i];
        s.pieces = piece_feature_indices(b, side);
        // The linear score is kept in the sample because the value network only adds a correction
        // to it, as the held-out loop below does when it forms z.
        s.linear = linear_eval(lin, position_features(b, side));
        s.target = sigmoid(d.labels[i].cp / k);
        MoveList legal;
        b.generate_moves(side, legal);
        // The teacher's preference: its MultiPV moves weighted by their scores.
        std::vector<double> weight(legal.size(), 0.0);
        double total = 0;
        for (const auto& rm : d.labels[i].moves) {
            const Move m = BoardState::ucci_to_move(rm.code);
            for (std::size_t j = 0; j < legal.size(); ++j) {
                if (legal[j] != m) continue;
                // Weights fall by a factor of e for each 60 centipawns below the best move. Two
                // moves at 50 and -10 weigh 1 and 0.37, so after division by the total their
                // targets are about 0.73 and 0.27.
                const double w = std::exp((rm.cp - d.labels[i].moves.front().cp) / 60.0);
                weight[j] += w;
                total += w;
            }
        }
        // When no teacher move matches a generated one, the sample keeps empty move lists, which
        // avoids a division by zero; the held-out loop skips such samples when it counts move
        // rankings.
        if (total > 0) {
            for (std::size_t j = 0; j < legal.size(); ++j) {
                // Moves the teacher did not rank are added too, with target 0, so the heads also
                // learn what to rank low. Squares are mapped by side to move, as the piece
                // features are computed for that side.
                s.moves.emplace_back(canonical_square(side, legal[j].from_x, legal[j].from_y),
                                     canonical_square(side, legal[j].to_x, legal[j].to_y));
                s.move_target.push_back(weight[j] / total);
            }
        }
        // Non-quiet positions teach the move heads only.
        s.value_weight = d.quiet[i] ? 1.0 : 0.0;
        (d.holdout[i] ? test : train).push_back(std::move(s));
    }

    NetTrainConfig tc;
    tc.eval_scale = scale;
    tc.epochs = c.epochs;
    tc.seed = c.seed;
    ValueNet value = make_value_net(c.hidden, c.seed);
    // The offset gives the policy network a different seed from the value network, while both
    // still follow from the configured one.
    PolicyNet policy = make_policy_net(c.hidden, c.latent, c.seed + 7);
    const double lv = train_value_net(value, train, tc);
    const double lp = train_policy_net(policy, train, tc);
    nlohmann::json nets;
    nets["nnue"] = quantise_value_net(value, NNUE_POLICY_SCORE_SCALE);
    nets["policy"] = quantise_policy_net(policy, POLICY_SCORE_SCALE);

    // Held-out: the value's cross-entropy with and without the network, and how often
    // each move head ranks the teacher's best move first (after quantisation).
    double ce_lin = 0, ce_net = 0;
    int n_moves = 0, top_value = 0, top_policy = 0;
    // Scratch buffers sized to the networks and overwritten for each sample.
    std::vector<double> hid(static_cast<std::size_t>(value.hidden));
    std::vector<double> lat(static_cast<std::size_t>(policy.latent));
    int n_quiet = 0;
    for (const auto& s : test) {
        value_hidden(value, s.pieces, hid.data());
        // The hidden layer must be computed before this and before value_prior below, since both
        // read it from hid.
        const double z = s.linear + MOBILE_NNUE_VALUE_SCALE * value_output(value, hid.data());
        if (s.value_weight > 0) {
            ++n_quiet;
            ce_lin += cross_entropy(s.target, sigmoid(s.linear / scale));
            ce_net += cross_entropy(s.target, sigmoid(z / scale));
        }
        if (s.moves.empty()) continue;
        policy_latent(policy, s.pieces, lat.data());
        // All three searches start at move 0 and replace it only on a strictly greater value, so
        // ties go to the earlier move in the list.
        std::size_t best = 0, bv = 0, bp = 0;
        for (std::size_t j = 0; j < s.moves.size(); ++j) {
            if (s.move_target[j] > s.move_target[best]) best = j;
            const auto [a, b] = s.moves[j];
            if (value_prior(value, hid.data(), a, b) >
                value_prior(value, hid.data(), s.moves[bv].first, s.moves[bv].second))
                bv = j;
            if (policy_prior(policy, lat.data(), a, b) >
                policy_prior(policy, lat.data(), s.moves[bp].first, s.moves[bp].second))
                bp = j;
        }
        ++n_moves;
        // The comparison adds 1 when the head's first choice is the teacher's best move and 0
        // otherwise.
        top_value += bv == best;
        top_policy += bp == best;
    }
    // Keeps the averages defined when no held-out position is quiet.
    const double n = std::max(1, n_quiet);
    std::ostringstream msg;
    msg << "networks H " << c.hidden << " L " << c.latent << ": training loss value+heads " << lv
        << ", policy " << lp << "\n"
        << "held-out " << test.size() << " (" << n_quiet << " quiet): cross-entropy " << ce_lin / n
        << " -> " << ce_net / n
        << " with the value network; teacher's best move ranked first by the move heads "
        << 100.0 * top_value / std::max(1, n_moves) << " %, by the policy network "
        << 100.0 * top_policy / std::max(1, n_moves) << " %\n";
    std::fprintf(stderr, "%s", msg.str().c_str());
    nets["report"] = msg.str();
    return write_text_atomically(in_work(c, "nets.json"), nets.dump()) ? 0 : 1;
}

// Turns the intermediate files into the four model files, loads them back through BookAI as a
// check, and then writes the report. All three inputs are read before the first output is touched.
int stage_write(const TrainConfig& c) {
    const nlohmann::json lj = read_json(in_work(c, "linear.json"));
    const nlohmann::json nets = read_json(in_work(c, "nets.json"));
    std::vector<BookEntry> book;
    if (!lj.is_object() || !nets.is_object() || !read_book_tsv(in_work(c, "book.tsv"), book))
        return 1;
    const LinearModel lin = linear_from_json(lj);
    nlohmann::json nnue = nets["nnue"];
    // The switch is set on a copy at this point, so changing value_head needs only this stage
    // again and no new training.
    nnue["value_enabled"] = c.value_head;
    const std::string out = c.out_dir + "/";
    // The chain stops at the first failed write. Each file is replaced on its own, so a failure
    // midway can leave new files beside older ones.
    if (!write_text_atomically(out + "ai_model.json", evaluation_file_json(lin).dump()) ||
        !write_text_atomically(out + "mobile_nnue.json", nnue.dump()) ||
        !write_text_atomically(out + "mobile_policy.json", nets["policy"].dump()) ||
        !write_text_atomically(out + "teacher_move_book.json", book_file_json(book).dump()))
        return 1;
    std::string report = lj["report"].get<std::string>() + nets["report"].get<std::string>();
    {
        // What the first computer move of a run pays to read the four files.
        const auto t0 = std::chrono::steady_clock::now();
        BookAI probe(MonotonicClock{}, c.out_dir);
        // Loading all parts through the class that uses them shows that the written format is
        // accepted, not just that the files exist.
        const bool loaded = probe.load_evaluation_profile() && probe.mobile_nnue_enabled() &&
                            probe.mobile_policy_enabled();
        const auto ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                .count();
        std::ostringstream line;
        line << "first load of the four files: " << ms << " ms" << (loaded ? "" : " (FAILED)")
             << "\n";
        report += line.str();
        // A set that does not load fails the stage, although the model files are already in the
        // output folder by then.
        if (!loaded) return 1;
    }
    Dataset d;
    // The extra section is optional: if the labels cannot be read, the report is written without
    // it.
    if (load_dataset(c, d)) report += held_out_report(c, d.labels);
    std::fprintf(stderr, "%s", report.c_str());
    return write_text_atomically(in_work(c, "report.txt"), report) ? 0 : 1;
}

}  // namespace xq::train
