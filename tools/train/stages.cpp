/*
 * Runs the training pipeline as named stages that pass their data on through files in the work
 * directory. Self-play writes positions.tsv, labelling reads it and writes labels.tsv, and the
 * book stage writes book.tsv from the opening lines. run_stages() walks the stage names in order,
 * stops at the first failure and leaves a marker file after each success, which lets a plain rerun
 * carry on where the last one stopped.
 */
#include "tools/train/stages.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "ai/ai_clock.h"
#include "tools/match/openings.h"
#include "tools/train/book_gen.h"
#include "tools/train/data_files.h"
#include "tools/train/selfplay.h"
#include "tools/train/teacher.h"
#include "tools/train/training.h"

namespace xq::train {

namespace {

std::string in_work(const TrainConfig& c, const char* name) {
    return c.work_dir + "/" + name;
}

// Joins each opening's moves with spaces, the form play_training_game() splits again. Openings
// with a start position of their own are left out, since the lines are replayed from the standard
// start.
std::vector<std::string> opening_lines(const TrainConfig& c) {
    std::vector<std::string> lines;
    const auto loaded = match::load_openings(c.openings_path);
    for (const auto& o : loaded.openings) {
        if (!o.start.empty()) continue;
        std::string line;
        for (const auto& m : o.moves) line += (line.empty() ? "" : " ") + m;
        lines.push_back(line);
    }
    return lines;
}

int stage_selfplay(const TrainConfig& c) {
    SelfPlayConfig sp;
    sp.games = c.games;
    sp.seed = c.seed;
    sp.jobs = c.jobs;
    sp.opening_lines = opening_lines(c);
    const auto games = play_training_games(sp);
    const auto positions = unique_positions(games);
    std::fprintf(stderr, "  %zu games, %zu distinct positions\n", games.size(), positions.size());
    return write_positions(in_work(c, "positions.tsv"), positions) ? 0 : 1;
}

int stage_label(const TrainConfig& c) {
    std::vector<PositionRecord> positions;
    // Reads what the self-play stage wrote, so that stage must have run in this work directory.
    if (!read_positions(in_work(c, "positions.tsv"), positions)) return 1;
    // A fixed-seed sample (a shuffle, then the first N), so every run labels the same set.
    AiRandom rng(c.seed ^ 0x1abe1ULL);
    for (std::size_t i = positions.size(); i > 1; --i) {
        const std::size_t j = static_cast<std::size_t>(rng.below(static_cast<int>(i)));
        std::swap(positions[i - 1], positions[j]);
    }
    // Cutting after the shuffle gives a random sample; with fewer positions than the limit, all
    // are labelled.
    if (static_cast<int>(positions.size()) > c.label_positions)
        positions.resize(static_cast<std::size_t>(c.label_positions));
    TeacherLimits limits;
    limits.nodes = c.label_nodes;
    limits.multipv = c.label_multipv;
    // Labelled in chunks, each kept in its own file, so an interrupted run resumes at the
    // chunk it was working on.
    constexpr std::size_t CHUNK = 2000;
    std::vector<LabelRecord> labels;
    for (std::size_t start = 0; start < positions.size(); start += CHUNK) {
        const std::string chunk_path =
            in_work(c, ("labels.chunk-" + std::to_string(start / CHUNK) + ".tsv").c_str());
        std::vector<LabelRecord> chunk;
        const std::size_t end = std::min(positions.size(), start + CHUNK);
        // A chunk file is reused if it can be read and has one row per position in its range. With
        // 4500 positions the third chunk covers 4000 to 4499 and must hold 500 rows; otherwise it
        // is labelled again.
        if (!read_labels(chunk_path, chunk) || chunk.size() != end - start) {
            std::vector<std::string> fens;
            for (std::size_t i = start; i < end; ++i) fens.push_back(positions[i].fen);
            chunk = label_all(fens, limits, c.jobs, c.teacher, 0);
            // Stops at once on a failed write; the chunks already on disk remain for the next run.
            if (!write_labels(chunk_path, chunk)) return 1;
        }
        std::fprintf(stderr, "  labelled %zu / %zu\n", end, positions.size());
        labels.insert(labels.end(), chunk.begin(), chunk.end());
    }
    std::vector<LabelRecord> kept;
    // Labels and positions are matched by index, so the game's result and level are copied over
    // before anything is dropped. Filtering earlier would shift the rows against each other.
    for (std::size_t i = 0; i < labels.size(); ++i) {
        // A label without moves has nothing to teach and is left out of labels.tsv, though it
        // stays in its chunk file so the row count still matches.
        if (labels[i].moves.empty()) continue;
        labels[i].result = positions[i].result;
        labels[i].level = positions[i].level;
        kept.push_back(std::move(labels[i]));
    }
    std::fprintf(stderr, "  %zu of %zu positions labelled\n", kept.size(), labels.size());
    return write_labels(in_work(c, "labels.tsv"), kept) ? 0 : 1;
}

int stage_book(const TrainConfig& c) {
    BookConfig b;
    b.positions = c.book_positions;
    b.depth = c.book_depth;
    b.max_ply = c.book_max_ply;
    b.jobs = c.jobs;
    b.teacher = c.teacher;
    b.opening_lines = opening_lines(c);
    const auto book = build_book(b);
    std::fprintf(stderr, "  %zu book positions\n", book.size());
    return write_book_tsv(in_work(c, "book.tsv"), book) ? 0 : 1;
}

}  // namespace

// With both names empty, stages that have a marker are skipped. With `first`, that stage and the
// ones after it run again despite their markers; with `only`, that single stage runs, whatever its
// marker says. Returns 0 on success, 2 for an unknown stage name, or the failing stage's own code.
int run_stages(const TrainConfig& config, const std::string& first, const std::string& only) {
    // The error-code overloads do not throw, and a directory that already exists is not an error.
    std::error_code ec;
    std::filesystem::create_directories(config.work_dir, ec);
    std::filesystem::create_directories(config.out_dir, ec);
    const auto& names = stage_names();
    // Checked before any stage runs, since an unknown name would match nothing and the run would
    // end as a success without doing any work.
    if (!first.empty() && std::find(names.begin(), names.end(), first) == names.end()) return 2;
    if (!only.empty() && std::find(names.begin(), names.end(), only) == names.end()) return 2;
    bool started = first.empty();
    for (const std::string& name : names) {
        if (!only.empty() && name != only) continue;
        if (!started && name == first) started = true;
        const std::string marker = in_work(config, (name + ".done").c_str());
        if (only.empty()) {
            if (!started) continue;
            if (first.empty() && std::filesystem::exists(marker)) {
                std::fprintf(stderr, "stage %s: done earlier, skipped\n", name.c_str());
                continue;
            }
        }
        std::fprintf(stderr, "stage %s\n", name.c_str());
        // Starts as a failure, so a listed name without a branch below is reported and not marked
        // as done.
        int rc = 1;
        if (name == "selfplay")
            rc = stage_selfplay(config);
        else if (name == "label")
            rc = stage_label(config);
        else if (name == "book")
            rc = stage_book(config);
        else if (name == "fit")
            rc = stage_fit(config);
        else if (name == "nets")
            rc = stage_nets(config);
        else if (name == "write")
            rc = stage_write(config);
        if (rc != 0) {
            std::fprintf(stderr, "stage %s failed\n", name.c_str());
            return rc;
        }
        // Written after success alone, so a stage that fails or is interrupted on its first run is
        // tried again next time. The skip test looks at the file's existence and not at its text.
        std::ofstream(marker) << "done\n";
    }
    return 0;
}

}  // namespace xq::train
