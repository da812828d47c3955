// qinglan-engine as another program sees it: a child process driven over its pipes with
// a short transcript of good and bad commands.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <sstream>
#include <string>
#include <vector>

#include "platform/child_process.h"
#include "tools/play/game_track.h"

namespace xq {
namespace {

constexpr const char* MATE_IN_ONE = "4k4/R8/9/9/9/9/9/9/9/3K4R w";

class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        _engine = ChildProcess::start(QINGLAN_ENGINE_PATH);
        ASSERT_TRUE(_engine);
    }
    void send(const std::string& line) { ASSERT_TRUE(_engine->write_line(line)); }
    // Every line up to and including the first that starts with `word`.
    std::vector<std::string> until(const std::string& word) {
        std::vector<std::string> lines;
        for (;;) {
            const auto line = _engine->read_line(60000);
            if (!line) {
                ADD_FAILURE() << "no '" << word << "' line";
                return lines;
            }
            lines.push_back(*line);
            if (line->rfind(word, 0) == 0) return lines;
        }
    }
    std::string bestmove() {
        const auto lines = until("bestmove");
        if (lines.empty()) return {};
        std::istringstream words(lines.back());
        std::string b, move;
        words >> b >> move;
        return move;
    }
    std::unique_ptr<ChildProcess> _engine;
};

play::GameTrack after(std::vector<std::string> codes) {
    play::GameTrack g;
    for (const auto& c : codes) EXPECT_TRUE(g.play(c)) << c;
    return g;
}

TEST_F(EngineTest, HandshakeAndBadCommandsLeaveItRunning) {
    send("uci");
    EXPECT_EQ(until("uciok"), (std::vector<std::string>{
                                  "id name qinglan-engine", "id author the qinglan developers",
                                  "option name Level type spin default 5 min 0 max 5", "uciok"}));
    for (const char* bad : {"flip the board", "position nonsense", "position fen xyz/9 w",
                            "position startpos moves h2e2 e2e9", "setoption name Level value 9",
                            "setoption name Level value x", "setoption name Hash value 16",
                            "setoption Level", "go depth x", "stop", ""}) {
        send(bad);
    }
    send("isready");
    const auto lines = until("readyok");
    int notes = 0;
    for (const auto& l : lines) notes += l.rfind("info string", 0) == 0;
    EXPECT_EQ(notes, 9);  // each bad command says why it was ignored; "stop" when idle is fine
    EXPECT_EQ(lines.back(), "readyok");
}

TEST_F(EngineTest, SearchesWithInfoLinesAndAnswersLegally) {
    send("position startpos moves h2e2 h9g7");
    send("go depth 2");
    const auto lines = until("bestmove");
    const play::GameTrack game = after({"h2e2", "h9g7"});
    int depth_lines = 0;
    for (const auto& l : lines) {
        if (l.rfind("info depth", 0) != 0) continue;
        ++depth_lines;
        std::istringstream w(l);
        std::string info, key, first_pv;
        int depth = 0;
        long long score = 0, nodes = -1;
        w >> info >> key >> depth;
        EXPECT_EQ(depth, depth_lines);
        w >> key >> key >> score;
        EXPECT_EQ(key, "cp") << l;
        w >> key >> nodes;
        EXPECT_EQ(key, "nodes") << l;
        EXPECT_GT(nodes, 0);
        const auto pv = l.find(" pv ");
        ASSERT_NE(pv, std::string::npos) << l;
        play::GameTrack g = game;
        EXPECT_TRUE(g.play(l.substr(pv + 4, 4))) << l;
    }
    EXPECT_EQ(depth_lines, 2);
    play::GameTrack g = game;
    EXPECT_TRUE(g.play(lines.back().substr(9))) << lines.back();
}

TEST_F(EngineTest, AnIllegalMoveListKeepsThePreviousPosition) {
    send(std::string("position fen ") + MATE_IN_ONE);
    send(std::string("position fen ") + MATE_IN_ONE + " moves h0h1");
    send("go depth 5");
    EXPECT_EQ(bestmove(), "i0i9");  // mate in one, found in the position that was kept
}

TEST_F(EngineTest, StopNodesMovetimeLevelsAndQuit) {
    const play::GameTrack game = after({"h2e2", "h9g7"});
    send("position startpos moves h2e2 h9g7");
    send("go infinite");
    send("isready");
    EXPECT_EQ(until("readyok").back(), "readyok");  // answered while searching
    send("stop");
    EXPECT_TRUE(play::GameTrack(game).play(bestmove()));
    send("go nodes 300");
    EXPECT_TRUE(play::GameTrack(game).play(bestmove()));
    send("go movetime 50");
    EXPECT_TRUE(play::GameTrack(game).play(bestmove()));
    // Level 0 from the start, after a new game: its own depth and time.
    send("setoption name Level value 0");
    send("ucinewgame");
    send("position startpos");
    send("go");
    EXPECT_TRUE(play::GameTrack().play(bestmove()));
    // A position without a move for the side to move.
    send("position fen 3k5/8R/9/9/9/9/9/9/9/4K4 b");
    send("go depth 3");
    EXPECT_EQ(bestmove(), "(none)");
    send("quit");
    EXPECT_FALSE(_engine->read_line(10000));  // its output closes
    const std::optional<int> status = _engine->wait_for_exit(10000);
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), 0);
}

}  // namespace
}  // namespace xq
