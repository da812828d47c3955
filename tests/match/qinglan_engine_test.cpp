// qinglan-engine as another program sees it: a child process driven over its pipes with
// a short transcript of good and bad commands.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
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

// ---- the end of input, long lines, and what other programs drive it with ----------------

namespace xq {
namespace {

// A middle-game position reached from the start but given as a position text, so no
// opening book answers for the engine: Black to move, then Red to move.
std::string out_of_book(bool black_to_move) {
    std::vector<std::string> codes = {"h2e2", "h9g7", "h0g2", "i9h9", "i0h0"};
    if (!black_to_move) codes.push_back("b9c7");
    return after(codes).fen();
}

// Lines that arrive within `ms` (none is an answer when the engine must hold it).
std::vector<std::string> lines_within(ChildProcess& engine, int ms) {
    std::vector<std::string> lines;
    while (auto line = engine.read_line(ms)) lines.push_back(*line);
    return lines;
}

bool has_bestmove(const std::vector<std::string>& lines) {
    for (const auto& l : lines)
        if (l.rfind("bestmove", 0) == 0) return true;
    return false;
}

// The largest "time" an iteration reported.
long long longest_iteration(const std::vector<std::string>& lines) {
    long long most = 0;
    for (const auto& l : lines) {
        const auto at = l.find(" time ");
        if (l.rfind("info depth", 0) == 0 && at != std::string::npos)
            most = std::max(most, std::stoll(l.substr(at + 6)));
    }
    return most;
}

// Nobody is left to say "stop" once the input closes: any search stops, answers, and the
// program ends, whatever its limits.
TEST_F(EngineTest, ClosedInputEndsAnySearchWithItsAnswerAndTheProgram) {
    _engine.reset();
    for (const char* go : {"go infinite", "go depth 1000", "go ponder", "go nodes 900000000"}) {
        SCOPED_TRACE(go);
        auto engine = ChildProcess::start(QINGLAN_ENGINE_PATH);
        ASSERT_TRUE(engine);
        ASSERT_TRUE(engine->write_line("position fen " + out_of_book(true)));
        ASSERT_TRUE(engine->write_line(go));
        ASSERT_TRUE(engine->write_line("isready"));
        ASSERT_TRUE(engine->read_line(10000));  // searching by now
        engine->close_input();
        std::string best;
        while (auto line = engine->read_line(30000)) {
            if (line->rfind("bestmove ", 0) == 0) best = line->substr(9);
        }
        play::GameTrack game = *play::GameTrack::from_fen(out_of_book(true));
        EXPECT_TRUE(game.play(best)) << best;
        const std::optional<int> status = engine->wait_for_exit(10000);
        ASSERT_TRUE(status);
        EXPECT_TRUE(WIFEXITED(*status));
        EXPECT_EQ(WEXITSTATUS(*status), 0);
    }
}

// A line of many megabytes is cut as it is read: the engine answers one note for it and
// goes on with the next line.
TEST_F(EngineTest, AnEndlessLineIsCutAndTheNextLineAnswered) {
    const std::string junk(1 << 20, 'x');
    std::string huge = "xyzzy ";
    for (int i = 0; i < 8; ++i) huge += junk;
    send(huge);
    send("isready");
    EXPECT_EQ(until("readyok"),
              (std::vector<std::string>{"info string unknown command: xyzzy", "readyok"}));
}

// "go infinite" and "go ponder" answer only after "stop" (ponder also after "ponderhit"),
// even when the move is ready at once: a book move, a mate in one, a depth-1 search.
TEST_F(EngineTest, InfiniteAndPonderAnswerOnlyWhenToldTo) {
    struct Case {
        std::string position, go, release;
        bool from_book = false;
    };
    const std::string quiet = "position fen " + out_of_book(true);
    const Case cases[] = {
        {"position fen " + after({}).fen(), "go infinite", "stop", true},
        {std::string("position fen ") + MATE_IN_ONE, "go infinite", "stop"},
        {quiet, "go infinite depth 1", "stop"},
        {quiet, "go ponder depth 1", "stop"},
        {quiet, "go ponder depth 1", "ponderhit"},
        {quiet, "go ponder wtime 60000 btime 60000 depth 1", "ponderhit"},
        {std::string("position fen ") + MATE_IN_ONE, "go ponder movetime 50", "ponderhit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.go + " / " + c.release);
        send(c.position);
        send(c.go);
        std::vector<std::string> lines = lines_within(*_engine, 400);
        EXPECT_FALSE(has_bestmove(lines));
        send("isready");
        for (const auto& line : until("readyok")) lines.push_back(line);
        EXPECT_FALSE(has_bestmove(lines));
        send(c.release);
        for (const auto& line : until("bestmove")) lines.push_back(line);
        std::istringstream words(lines.back());
        std::string best;
        words >> best >> best;
        if (c.from_book) {  // said whenever the book answers, however slow the build
            EXPECT_NE(std::find(lines.begin(), lines.end(), "info string chosen without search"),
                      lines.end());
        }
        play::GameTrack game = *play::GameTrack::from_fen(c.position.substr(13));
        EXPECT_TRUE(game.play(best)) << best;
        if (c.position.find(MATE_IN_ONE) != std::string::npos) {
            EXPECT_EQ(best, "i0i9");
        }
    }
}

// While pondering the search's clock stands still, so its time is counted from
// "ponderhit": the iterations before it report no time passed, and it answers after it.
TEST_F(EngineTest, PonderTimeCountsFromPonderhit) {
    send("position fen " + out_of_book(true));
    send("go ponder depth 32 movetime 200");
    // Well past the 200 ms, and until a few iterations have reported (a slow build, such
    // as the sanitizer one, needs longer for them): still no answer, as the clock has not
    // started.
    std::vector<std::string> before = lines_within(*_engine, 600);
    int iterations = 0;
    for (int waited = 0; waited < 30; ++waited) {
        iterations = 0;
        for (const auto& l : before) iterations += l.rfind("info depth", 0) == 0;
        if (iterations >= 3 || has_bestmove(before)) break;
        for (std::string& l : lines_within(*_engine, 500)) before.push_back(std::move(l));
    }
    EXPECT_FALSE(has_bestmove(before));
    EXPECT_GE(iterations, 3);
    EXPECT_EQ(longest_iteration(before), 0);
    send("ponderhit");
    play::GameTrack game = *play::GameTrack::from_fen(out_of_book(true));
    EXPECT_TRUE(game.play(bestmove()));
}

TEST_F(EngineTest, SearchmovesLimitsTheAnswer) {
    const std::string fen = out_of_book(true);
    send("position fen " + fen);
    // Two unlikely moves (a rook step and an edge pawn); the search's own choice is neither.
    send("go searchmoves a9a8 a6a5 depth 2");
    const std::string first = bestmove();
    EXPECT_TRUE(first == "a9a8" || first == "a6a5") << first;
    // Held under infinite until stop; an illegal code is named and skipped.
    send("go infinite searchmoves e9e7 a6a5");
    send("stop");
    const std::vector<std::string> lines = until("bestmove");
    EXPECT_EQ(lines.back(), "bestmove a6a5");
    EXPECT_EQ(lines.front(), "info string searchmoves: e9e7 is not legal here");
}

TEST_F(EngineTest, AFoundMateIsReportedAsMate) {
    // Depth 3 searches (no shortcut): the mate shows as "mate 1", never as centipawns.
    send(std::string("position fen ") + MATE_IN_ONE);
    send("go depth 3");
    const std::vector<std::string> lines = until("bestmove");
    EXPECT_EQ(lines.back(), "bestmove i0i9");
    int mates = 0;
    for (const auto& l : lines) {
        if (l.rfind("info depth", 0) != 0) continue;
        EXPECT_NE(l.find(" score mate 1 "), std::string::npos) << l;
        ++mates;
    }
    EXPECT_GE(mates, 1);
}

// Each side thinks on its own clock: Black on btime, Red on wtime. A clock without the
// mover's own time thinks briefly instead of on the level's long time.
TEST_F(EngineTest, EachSideUsesItsOwnClock) {
    // A finished iteration never ends past its budget: 3000 / 30 = 100 ms here, while the
    // other side's clock would allow 20 s.
    send("position fen " + out_of_book(true));
    send("go wtime 600000 btime 3000");
    EXPECT_LT(longest_iteration(until("bestmove")), 1000);
    send("position fen " + out_of_book(false));
    send("go wtime 3000 btime 600000");
    EXPECT_LT(longest_iteration(until("bestmove")), 1000);
    send("position fen " + out_of_book(true));
    send("go wtime 600000");
    const std::vector<std::string> lines = until("bestmove");
    EXPECT_EQ(lines.front(), "info string no btime for the side to move, thinking briefly");
    EXPECT_LT(longest_iteration(lines), 1000);
}

}  // namespace
}  // namespace xq
