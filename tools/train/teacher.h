#pragma once
// The teacher: Debian's fairy-stockfish run as a child process, asked for a fixed node
// count or depth with MultiPV. Each position is searched from a cleared hash (ucinewgame)
// on one thread, so its answer depends on the position alone and every run labels alike.
#include <memory>
#include <string>
#include <vector>

#include "platform/child_process.h"
#include "tools/train/data_files.h"

namespace xq::train {

struct TeacherLimits {
    long long nodes = 0;  // "go nodes N" when above 0
    int depth = 0;        // else "go depth D"
    int multipv = 3;
};

class Teacher {
  public:
    explicit Teacher(std::string program = "/usr/games/fairy-stockfish");
    ~Teacher();
    bool start();
    // Fills `label` (score, MultiPV moves); false when the engine failed or had no move.
    bool analyse(const std::string& fen, const TeacherLimits& limits, LabelRecord& label);

  private:
    bool _wait_for(const std::string& word);
    std::string _program;
    std::unique_ptr<ChildProcess> _child;
    int _multipv = 0;
};

// Labels `fens` with `jobs` teachers in parallel; results in input order (a position the
// teacher could not label gets no moves). Prints progress to stderr every `report` items.
std::vector<LabelRecord> label_all(const std::vector<std::string>& fens,
                                   const TeacherLimits& limits, int jobs,
                                   const std::string& program, int report = 2000);

}  // namespace xq::train
