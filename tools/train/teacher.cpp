/*
 * Drives a UCI engine as a child process and turns its MultiPV output into label records.
 * label_all shares one list of positions among several threads through an atomic counter, and each
 * thread owns its own Teacher. analyse starts the engine on first use, sends the position and the
 * search limit, then reads info lines until bestmove. A Teacher keeps the running child and the
 * last MultiPV value sent to it without any locking, so it must stay with one thread at a time.
 */
#include "tools/train/teacher.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>
#include <sstream>
#include <thread>

#include "ai/engine_dialect.h"

namespace xq::train {

Teacher::Teacher(std::string program) : _program(std::move(program)) {}

Teacher::~Teacher() {
    // There is no child before the first start, or after analyse has dropped a silent one.
    if (!_child) return;
    _child->write_line("quit");
    _child->stop(500);
}

// Discards lines until one equals the word exactly. The timeout applies to each read, not to the
// whole wait, so a child that keeps printing can extend it.
bool Teacher::_wait_for(const std::string& word) {
    for (;;) {
        const auto line = _child->read_line(60000);
        if (!line) return false;
        if (*line == word) return true;
    }
}

bool Teacher::start() {
    _child = ChildProcess::start_command({_program});
    if (!_child) return false;
    _child->write_line("uci");
    if (!_wait_for("uciok")) return false;
    _child->write_line("setoption name UCI_Variant value xiangqi");
    _child->write_line("setoption name Threads value 1");
    _child->write_line("setoption name Hash value 8");
    // A new process knows nothing of earlier options, so this makes the next analyse send MultiPV
    // again.
    _multipv = 0;
    return true;
}

bool Teacher::analyse(const std::string& fen, const TeacherLimits& limits, LabelRecord& label) {
    if (!_child && !start()) return false;
    if (_multipv != limits.multipv) {
        _child->write_line("setoption name MultiPV value " + std::to_string(limits.multipv));
        _multipv = limits.multipv;
    }
    _child->write_line("ucinewgame");
    // The readyok answer shows that the engine has worked through the commands above before the
    // search is sent.
    _child->write_line("isready");
    if (!_wait_for("readyok")) return false;
    _child->write_line("position fen " + fen);
    _child->write_line(limits.nodes > 0 ? "go nodes " + std::to_string(limits.nodes)
                                        : "go depth " + std::to_string(limits.depth));
    // MultiPV lines come per iteration, rank 1 first; a node limit may cut the last
    // iteration short, so the ranking is the last complete set (or the partial one when
    // no set was ever complete).
    std::vector<RankedMove> current;
    std::vector<RankedMove> complete;
    const std::size_t want = static_cast<std::size_t>(limits.multipv);
    for (;;) {
        const auto line = _child->read_line(120000);
        // A child that gives no line is dropped, so that the next call to analyse starts a new
        // one.
        if (!line) {
            _child->stop(200);
            _child.reset();
            return false;
        }
        std::istringstream words(*line);
        std::string w;
        words >> w;
        if (w == "bestmove") break;
        if (w != "info") continue;
        // A line without a multipv field counts as rank 1.
        int rank = 1;
        int cp = 0;
        bool scored = false;
        std::string first;
        bool bound = false;
        while (words >> w) {
            if (w == "multipv") {
                words >> rank;
            } else if (w == "score") {
                std::string kind;
                int v = 0;
                words >> kind >> v;
                if (kind == "cp") {
                    cp = v;
                    scored = true;
                } else if (kind == "mate") {
                    // The distance to mate is dropped: mate in 2 and mate in 9 both score MATE_CP,
                    // and zero or negative counts as being mated.
                    cp = v > 0 ? MATE_CP : -MATE_CP;
                    scored = true;
                }
            } else if (w == "lowerbound" || w == "upperbound") {
                bound = true;
            } else if (w == "pv") {
                // Only the first move of the line is needed, and stopping here keeps later moves
                // from being read as keywords.
                words >> first;
                break;
            }
        }
        if (!scored || bound || first.empty()) continue;
        const auto translated = code_from_ranks_1_10(first);
        if (!translated) continue;
        const std::string ours = *translated;
        // Rank 1 opens a new set and each further rank must be the next one. With three wanted,
        // ranks 1 2 3 1 2 before bestmove leave the first three in complete and the later two
        // unused.
        if (rank == 1) current.clear();
        if (static_cast<std::size_t>(rank) != current.size() + 1) continue;
        bool repeated = false;
        for (const auto& m : current) repeated = repeated || m.code == ours;
        if (repeated) continue;
        current.push_back({ours, cp});
        if (current.size() == want) complete = current;
    }
    const std::vector<RankedMove>& by_rank = complete.empty() ? current : complete;
    label.fen = fen;
    label.moves = by_rank;
    if (label.moves.empty()) return false;
    label.cp = label.moves.front().cp;
    return true;
}

std::vector<LabelRecord> label_all(const std::vector<std::string>& fens,
                                   const TeacherLimits& limits, int jobs,
                                   const std::string& program, int report) {
    // Sized up front so that the threads can write to separate slots without a lock, and so that
    // results keep the input order.
    std::vector<LabelRecord> out(fens.size());
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> done{0};
    auto worker = [&] {
        auto teacher = std::make_unique<Teacher>(program);
        for (;;) {
            // Each index is handed to one worker only; a worker ends when its index is past the
            // list.
            const std::size_t i = next.fetch_add(1);
            if (i >= fens.size()) break;
            out[i].fen = fens[i];
            if (!teacher->analyse(fens[i], limits, out[i])) {
                out[i].moves.clear();
                // One retry from a fresh engine, then the position stays unlabelled.
                teacher = std::make_unique<Teacher>(program);
                if (!teacher->analyse(fens[i], limits, out[i])) out[i].moves.clear();
            }
            const std::size_t d = ++done;
            if (report > 0 && d % static_cast<std::size_t>(report) == 0) {
                std::fprintf(stderr, "  labelled %zu / %zu\n", d, fens.size());
            }
        }
    };
    std::vector<std::thread> threads;
    for (int j = 0; j < jobs; ++j) threads.emplace_back(worker);
    for (auto& t : threads) t.join();
    return out;
}

}  // namespace xq::train
