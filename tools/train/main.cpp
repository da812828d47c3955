// xq-train: trains the built-in opponent's model files. See tools/train/README.md.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "tools/train/stages.h"

namespace {

// Returns the exit status as well, so main can print the help and leave in one statement.
int usage() {
    std::fprintf(stderr,
                 "usage: xq-train --work DIR --out DIR [--jobs N] [--seed S] [--from STAGE]\n"
                 "                [--only STAGE] [--games N] [--positions N] [--nodes N]\n"
                 "                [--book-positions N] [--book-depth D] [--hidden H]\n"
                 "                [--latent L] [--epochs E] [--teacher PROGRAM]\n"
                 "                [--value-head on|off]\n"
                 "stages: selfplay label book fit nets write\n");
    return 2;
}

}  // namespace

// Reads the arguments as pairs of option and value, then passes the configuration to run_stages,
// whose result becomes the exit status. A repeated option overrides the earlier one. The stage
// names are not checked here.
int main(int argc, char** argv) {
    xq::train::TrainConfig config;
    // XQ_TRAIN_OPENINGS must be defined when this is compiled; --openings replaces it at run time.
    config.openings_path = XQ_TRAIN_OPENINGS;
    config.jobs = static_cast<int>(std::thread::hardware_concurrency());
    // hardware_concurrency may return 0 when the number of threads is unknown.
    if (config.jobs < 1) config.jobs = 1;
    std::string from, only;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Every option needs a value, so an option in last place, or a lone --help, prints the
        // usage.
        if (i + 1 >= argc) return usage();
        const std::string v = argv[++i];
        // For --value-head, any value other than "on" switches the head off.
        if (a == "--work")
            config.work_dir = v;
        else if (a == "--out")
            config.out_dir = v;
        else if (a == "--jobs")
            config.jobs = std::atoi(v.c_str());
        else if (a == "--seed")
            config.seed = std::strtoull(v.c_str(), nullptr, 10);
        else if (a == "--from")
            from = v;
        else if (a == "--only")
            only = v;
        else if (a == "--games")
            config.games = std::atoi(v.c_str());
        else if (a == "--positions")
            config.label_positions = std::atoi(v.c_str());
        else if (a == "--nodes")
            config.label_nodes = std::atoll(v.c_str());
        else if (a == "--book-positions")
            config.book_positions = std::atoi(v.c_str());
        else if (a == "--book-depth")
            config.book_depth = std::atoi(v.c_str());
        else if (a == "--hidden")
            config.hidden = std::atoi(v.c_str());
        else if (a == "--latent")
            config.latent = std::atoi(v.c_str());
        else if (a == "--epochs")
            config.epochs = std::atoi(v.c_str());
        else if (a == "--teacher")
            config.teacher = v;
        else if (a == "--value-head")
            config.value_head = v == "on";
        else if (a == "--openings")
            config.openings_path = v;
        else
            return usage();
    }
    // Both directories are required. std::atoi gives 0 for text without a leading number, so
    // "--jobs abc" is refused here as well.
    if (config.work_dir.empty() || config.out_dir.empty() || config.jobs < 1) return usage();
    return xq::train::run_stages(config, from, only);
}
