/*
 * Converts the fitted weights and the move book to JSON, and measures what the model files change
 * on held-out positions. held_out_report filters the labels, then lets worker threads compare two
 * engines on each position, one of them loading its files from the output directory. Those files
 * must therefore be written before the report is made. The report returns text and prints nothing
 * itself.
 */
#include "tools/train/model_json.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <sstream>
#include <thread>

#include "ai/book_ai.h"

namespace xq::train {

namespace {

// Rounds to the nearest multiple of unit: with 1e-5, 0.123456 becomes 0.12346.
nlohmann::json rounded(const double* v, int n, double unit) {
    nlohmann::json out = nlohmann::json::array();
    for (int i = 0; i < n; ++i) out.push_back(std::round(v[i] / unit) * unit);
    return out;
}

}  // namespace

// The answer depends only on the FEN text, so a position falls in the same group in every run and
// stage; about one in ten is held out. Changing the hash would regroup the positions. The unsigned
// product simply wraps on overflow.
bool is_held_out(const std::string& fen) {
    std::uint64_t h = 1469598103934665603ULL;
    for (unsigned char ch : fen) h = (h ^ ch) * 1099511628211ULL;
    return h % 10 == 0;
}

nlohmann::json evaluation_file_json(const LinearModel& m) {
    nlohmann::json weights = nlohmann::json::object();
    // The fit has no weight for this key and treats the profile part as linear, which holds only
    // while it is 1.
    weights["material_scale"] = 1.0;
    for (int i = 0; i < BASE_COUNT; ++i) weights[BASE_KEYS[i]] = std::round(m.base[i] * 1e5) / 1e5;
    nlohmann::json j;
    j["weights"] = weights;
    j["outcome_weights"] = rounded(m.outcome.data(), OUTCOME_FEATURE_COUNT, 1e-5);
    j["teacher_pst_weights"] = rounded(m.pst.data(), TEACHER_PST_COUNT, 1e-5);
    j["teacher_strategy_weights"] = rounded(m.strategy.data(), TEACHER_STRATEGY_COUNT, 1e-5);
    return j;
}

nlohmann::json book_file_json(const std::vector<BookEntry>& book) {
    nlohmann::json positions = nlohmann::json::object();
    // Keyed by FEN, so a repeated position would keep only its last list of moves.
    for (const auto& e : book) positions[e.fen] = e.moves;
    nlohmann::json j;
    j["positions"] = positions;
    return j;
}

std::string held_out_report(const TrainConfig& c, const std::vector<LabelRecord>& labels) {
    // Quiet held-out positions (not in check, the teacher's best move takes nothing): the
    // ones a static evaluation is asked about.
    std::vector<const LabelRecord*> test;
    for (const auto& l : labels) {
        // Mates are stored as plus or minus 3000, so this bound leaves them out.
        if (!is_held_out(l.fen) || l.moves.empty() || std::abs(l.cp) >= 3000) continue;
        BoardState board;
        board.from_fen(l.fen);
        const int side = l.fen.find(" b ") != std::string::npos ? -1 : 1;
        const Move best = BoardState::ucci_to_move(l.moves.front().code);
        // is_none is tested first because the move's target square then indexes the board.
        if (best.is_none() || board.is_in_check(side) || board.board[best.to_y][best.to_x] != 0)
            continue;
        test.push_back(&l);
    }
    // Correlation on every held-out position; the search comparison on the first 400.
    const std::size_t searched = std::min<std::size_t>(test.size(), 400);
    // Sized in advance so that each thread writes only to the indices it has drawn and needs no
    // lock.
    std::vector<double> teacher(test.size()), plain(test.size()), trained(test.size());
    // Elements are int because std::vector<bool> packs its bits, and threads writing neighbouring
    // ones would race.
    std::vector<int> agree_plain(searched, 0), agree_trained(searched, 0);
    std::atomic<std::size_t> next{0};
    auto worker = [&] {
        BookAI a(MonotonicClock{}, "/nonexistent");
        // Each thread builds its own pair of engines, so no search state is shared.
        BookAI b(MonotonicClock{}, c.out_dir);
        b.load_evaluation_profile();
        // With the book on, the engine could answer from stored teacher moves, and the agreement
        // would no longer measure the evaluation.
        b.set_teacher_move_book_enabled(false);
        for (;;) {
            const std::size_t i = next.fetch_add(1);
            if (i >= test.size()) break;
            BoardState board;
            board.from_fen(test[i]->fen);
            const int side = test[i]->fen.find(" b ") != std::string::npos ? -1 : 1;
            // Limits the pull of lopsided positions on the correlation: a score of 2400 counts as
            // 1500.
            teacher[i] = std::clamp<double>(test[i]->cp, -1500, 1500);
            plain[i] = a.evaluate(board, side, 0.0);
            trained[i] = b.evaluate(board, side, 0.0);
            if (i >= searched) continue;
            const Move best = BoardState::ucci_to_move(test[i]->moves.front().code);
            for (BookAI* ai : {&a, &b}) {
                // Both engines search under the same limit and arguments, so only their evaluation
                // files set them apart.
                ai->set_node_limit(200000);
                const Move m = ai->best_move(board, side, 3, 1000000, 0.0, 0.0, 0.0, 0.0);
                (ai == &a ? agree_plain : agree_trained)[i] = m == best;
            }
        }
    };
    std::vector<std::thread> threads;
    for (int j = 0; j < c.jobs; ++j) threads.emplace_back(worker);
    // The results may be read only after every worker has finished.
    for (auto& t : threads) t.join();
    auto pct = [&](const std::vector<int>& v) {
        int s = 0;
        for (int x : v) s += x;
        // The minimum of 1 makes an empty test set report 0 instead of dividing by zero; 3 hits in
        // 8 give 37.5.
        return 100.0 * s / std::max<std::size_t>(1, v.size());
    };
    std::ostringstream out;
    out << "held-out " << test.size() << " quiet positions: correlation of the evaluation with the "
        << "teacher " << pearson(plain, teacher) << " without files, " << pearson(trained, teacher)
        << " with them; depth-3 search plays the teacher's best move in " << pct(agree_plain)
        << " % without files, " << pct(agree_trained) << " % with them (" << searched
        << " positions)\n";
    return out.str();
}

}  // namespace xq::train
