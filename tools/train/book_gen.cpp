/*
 * Grows a set of game positions by rounds of teacher searches, and stores or reloads the result as
 * tab-separated text. Each round of build_book sorts the frontier, takes up to 48 distinct
 * positions, labels them together, turns the labels into entries and pushes the positions after
 * the top moves back on the frontier. Weights shrink with every ply, so main lines are searched
 * before side lines. The TSV writer and reader share one layout: the FEN, then its moves in order.
 */
#include "tools/train/book_gen.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <unordered_set>

#include "tools/play/game_track.h"

namespace xq::train {

namespace {

struct Node {
    double weight = 0;
    int ply = 0;
    play::GameTrack game;
};

// Shares by rank that add up to 1: a node of weight 0.5 gives its children 0.275, 0.15 and 0.075.
constexpr double CHILD_SHARE[3] = {0.55, 0.3, 0.15};
constexpr int BATCH = 48;

}  // namespace

std::vector<BookEntry> build_book(const BookConfig& config) {
    std::vector<Node> frontier;
    frontier.push_back({1.0, 0, play::GameTrack()});
    for (const auto& line : config.opening_lines) {
        play::GameTrack g;
        std::istringstream words(line);
        std::string code;
        int ply = 0;
        while (words >> code && g.play(code)) ++ply;
        // The plies before the first refused code are kept, so a line cut short still adds a node.
        // Its weight sorts it behind the start position's 1.0.
        frontier.push_back({0.5, ply, g});
    }
    std::unordered_set<std::string> searched;
    std::vector<BookEntry> book;
    TeacherLimits limits;
    limits.depth = config.depth;
    limits.multipv = config.multipv;
    int spent = 0;
    while (spent < config.positions && !frontier.empty()) {
        // Heaviest first; equal weights by position text, so the order is fixed.
        std::stable_sort(frontier.begin(), frontier.end(), [](const Node& a, const Node& b) {
            if (a.weight != b.weight) return a.weight > b.weight;
            return a.game.positions().back() < b.game.positions().back();
        });
        std::vector<Node> batch;
        std::vector<Node> rest;
        for (auto& n : frontier) {
            const std::string fen = n.game.board().to_fen(n.game.side_to_move());
            // Different move orders can reach one position. The heaviest copy is searched; later
            // ones are dropped and their weight is not added to it.
            if (searched.count(fen)) continue;
            // The unfinished batch counts too, so the budget is never exceeded: with 2976 of 3000
            // spent, only 24 more are taken.
            if (static_cast<int>(batch.size()) < BATCH &&
                spent + static_cast<int>(batch.size()) < config.positions) {
                searched.insert(fen);
                batch.push_back(std::move(n));
            } else {
                rest.push_back(std::move(n));
            }
        }
        frontier = std::move(rest);
        // Every node left was a repeat, so nothing remains to search.
        if (batch.empty()) break;
        std::vector<std::string> fens;
        for (const auto& n : batch) fens.push_back(n.game.board().to_fen(n.game.side_to_move()));
        // Labels are matched to the batch by index below, so they must come back in the order of
        // fens.
        const auto labels = label_all(fens, limits, config.jobs, config.teacher, 0);
        spent += static_cast<int>(batch.size());
        for (std::size_t i = 0; i < batch.size(); ++i) {
            const LabelRecord& l = labels[i];
            if (l.moves.empty()) continue;
            BookEntry entry{fens[i], {}};
            // With a best score of 30 and a margin of 40, moves down to -10 are stored.
            for (const auto& m : l.moves)
                if (m.cp >= l.moves.front().cp - config.margin_cp) entry.moves.push_back(m.code);
            book.push_back(entry);
            // With max_ply 16 a position at ply 15 is stored but gets no children.
            if (batch[i].ply + 1 >= config.max_ply) continue;
            for (std::size_t r = 0; r < l.moves.size() && r < 3; ++r) {
                // Moves come best first, so the first one over 100 behind ends the loop; this
                // limit is separate from margin_cp.
                if (l.moves[r].cp < l.moves.front().cp - 100) break;
                play::GameTrack next = batch[i].game;
                // Each child plays on its own copy of the game; a refused move or a finished game
                // leads nowhere.
                if (!next.play(l.moves[r].code) || next.outcome()) continue;
                frontier.push_back({batch[i].weight * CHILD_SHARE[r], batch[i].ply + 1, next});
            }
        }
        std::fprintf(stderr, "  book: %d / %d searched\n", spent, config.positions);
    }
    std::sort(book.begin(), book.end(),
              [](const BookEntry& a, const BookEntry& b) { return a.fen < b.fen; });
    return book;
}

bool write_book_tsv(const std::string& path, const std::vector<BookEntry>& book) {
    std::ostringstream out;
    for (const auto& e : book) {
        out << e.fen;
        for (const auto& m : e.moves) out << '\t' << m;
        out << '\n';
    }
    return write_text_atomically(path, out.str());
}

bool read_book_tsv(const std::string& path, std::vector<BookEntry>& book) {
    std::ifstream in(path);
    if (!in) return false;
    book.clear();
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream f(line);
        BookEntry e;
        std::string field;
        // A blank line has no FEN and fails the read, with the earlier entries left in book.
        if (!std::getline(f, e.fen, '\t')) return false;
        while (std::getline(f, field, '\t')) e.moves.push_back(field);
        book.push_back(std::move(e));
    }
    return true;
}

}  // namespace xq::train
