#pragma once
// A temporary asset folder whose engine/pikafish is the scripted fake engine, a virtual
// scheduler to deliver results, and helpers to read what the fake received.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ai/uci_engine.h"
#include "platform/virtual_scheduler.h"

namespace xq::test {

namespace fs = std::filesystem;

class FakeEngineFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "xq-engine-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        fs::create_directories(dir / "assets" / "engine");
        engine = dir / "assets" / "engine" / "pikafish";
        fs::create_symlink(FAKE_ENGINE_PATH, engine);
        env.assets_dir = (dir / "assets").string();
        env.system_engine = "";
        env.limits = {2000, 2000, 2000, 2000};
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // The script of every start, or of the n-th start only.
    void script(const std::string& text, int run = 0) const {
        std::ofstream(engine.string() + ".script" + (run ? "." + std::to_string(run) : "")) << text;
    }
    // Lines the fake received (its own "#..." notes included), across all its starts.
    std::vector<std::string> received() const {
        std::ifstream in(engine.string() + ".log");
        std::vector<std::string> lines;
        std::string line;
        while (std::getline(in, line)) lines.push_back(line);
        return lines;
    }
    // Received lines without the fake's notes and without the closing "quit".
    std::vector<std::string> commands() const {
        std::vector<std::string> out;
        for (const std::string& l : received()) {
            if (!l.empty() && l[0] != '#' && l != "quit") out.push_back(l);
        }
        return out;
    }
    bool received_line(const std::string& line) const {
        for (const std::string& l : received()) {
            if (l == line) return true;
        }
        return false;
    }
    int pid_of_run(int run) const {
        int pid = 0;
        std::ifstream(engine.string() + ".pid." + std::to_string(run)) >> pid;
        return pid;
    }
    // The helper process the n-th start spawned, 0 before it did.
    int helper_of_run(int run) const {
        int pid = 0;
        std::ifstream(engine.string() + ".helper." + std::to_string(run)) >> pid;
        return pid;
    }
    int runs() const {
        int n = 0;
        std::ifstream(engine.string() + ".runs") >> n;
        return n;
    }
    // Running, not merely a zombie waiting for whoever reaps orphans here.
    static bool running(int pid) {
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string line;
        if (!std::getline(stat, line)) return false;
        const std::size_t close = line.rfind(')');
        return close != std::string::npos && close + 2 < line.size() && line[close + 2] != 'Z' &&
               line[close + 2] != 'X';
    }

    // Runs frames (real time passes for the worker) until `pred` holds. The real-time
    // bound only keeps a broken build from hanging; nothing is measured.
    template <class Pred>
    bool pump_until(Pred pred, int bound_ms = 10000) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(bound_ms);
        while (!pred()) {
            if (std::chrono::steady_clock::now() > end) return false;
            scheduler.run_frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // Frames for a while, to show that something does not happen.
    void pump_for(int real_ms) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(real_ms);
        while (std::chrono::steady_clock::now() < end) {
            scheduler.run_frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    fs::path dir;
    fs::path engine;
    EngineEnvironment env;
    VirtualScheduler scheduler;
};

// Collects every analysis_ready and ai_move_ready of one client.
struct Deliveries {
    std::vector<nlohmann::json> results;
    std::vector<Move> moves;
    std::vector<std::string> order;
    void attach(UCIEngine& e) {
        e.analysis_ready = [this](const nlohmann::json& r) {
            results.push_back(r);
            order.push_back("analysis");
        };
        e.ai_move_ready = [this](const Move& m) {
            moves.push_back(m);
            order.push_back("move");
        };
    }
};

inline const char* START_POSITION =
    "position fen rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w - - 0 1";

// A well-behaved engine: handshake, readiness, one line, best move h2e2.
inline const char* GOOD_ENGINE =
    "on uci\nsay id name FakeFish\nsay uciok\n"
    "on isready\nsay readyok\n"
    "on go\nsay info depth 1 score cp 12 pv h2e2 h9g7\nsay bestmove h2e2 ponder h9g7\n";

}  // namespace xq::test
