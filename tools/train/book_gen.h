#pragma once
// The teacher move book: positions of the first plies of many varied games, each with the
// teacher's best moves at a deep fixed depth, in order of preference. The games branch
// best-first: from the standard start and from the end of every opening line, each
// position's teacher moves lead on with shares of its weight (the best move the largest),
// and the heaviest positions not yet searched are searched next, in fixed batches, until
// the budget is spent. The expansion never depends on the number of threads.
#include <string>
#include <utility>
#include <vector>

#include "tools/train/teacher.h"

namespace xq::train {

struct BookConfig {
    int positions = 3000;  // teacher searches in all
    int depth = 11;
    int multipv = 3;
    int max_ply = 16;    // plies from the standard start
    int margin_cp = 40;  // a move this much below the best one is still stored
    int jobs = 2;
    std::string teacher;
    std::vector<std::string> opening_lines;
};

struct BookEntry {
    std::string fen;
    std::vector<std::string> moves;  // best first
};

std::vector<BookEntry> build_book(const BookConfig& config);

bool write_book_tsv(const std::string& path, const std::vector<BookEntry>& book);
bool read_book_tsv(const std::string& path, std::vector<BookEntry>& book);

}  // namespace xq::train
