// The client end to end with Debian's fairy-stockfish (ranks 1..10, selected from its id
// name): legal answers from the start and after ten moves, three ranked lines, and the
// review's kept engine giving each position the answer a fresh engine gives it.
#include <algorithm>

#include "ai/move_codes.h"
#include "ai/uci_engine_session.h"
#include "engine_fixture.h"
#include "platform/child_process.h"
#include "rules/board_state.h"

namespace xq::test {
namespace {

using Json = nlohmann::json;

constexpr const char* SYSTEM_ENGINE = "/usr/games/fairy-stockfish";

class FairyStockfish : public FakeEngineFixture {
  protected:
    void SetUp() override {
        if (!is_executable_file(SYSTEM_ENGINE)) GTEST_SKIP() << "fairy-stockfish is not installed";
        FakeEngineFixture::SetUp();
        fs::remove(engine);  // no packaged engine: the system one is used
        env.system_engine = SYSTEM_ENGINE;
        env.limits = EngineWaitLimits{};
    }

    Json ask(const std::string& command, int multipv) {
        UCIEngine client(scheduler, env);
        Json got;
        client.analysis_ready = [&](const Json& r) { got = r; };
        client.request_analysis(command, 200, 1, multipv);
        EXPECT_TRUE(pump_until([&] { return !got.is_null(); }, 20000));
        return got;
    }
};

bool legal_in(const std::vector<std::string>& moves, const std::string& answer) {
    BoardState board;
    int side = BoardState::RED;
    for (const std::string& code : moves) {
        const std::vector<Move> now = board.generate_moves(side);
        EXPECT_NE(std::find(now.begin(), now.end(), move_from_code(code)), now.end()) << code;
        board.make_move(move_from_code(code).from(), move_from_code(code).to());
        side = -side;
    }
    const std::vector<Move> legal = board.generate_moves(side);
    return std::find(legal.begin(), legal.end(), move_from_code(answer)) != legal.end();
}

TEST_F(FairyStockfish, LegalMoveFromTheStartAndAfterTenMoves) {
    const std::vector<std::string> ten = {"h2e2", "h9g7", "h0g2", "i9h9", "i0h0",
                                          "b9c7", "b2b6", "c6c5", "b0c2", "g6g5"};
    for (std::size_t played : {std::size_t{0}, ten.size()}) {
        SCOPED_TRACE(played);
        std::vector<std::string> moves(ten.begin(), ten.begin() + played);
        std::string command = START_POSITION;
        if (!moves.empty()) {
            command += " moves";
            for (const std::string& m : moves) command += " " + m;
        }
        const Json r = ask(command, 1);
        ASSERT_EQ(r["error"], "");
        const std::string move = r["move"];
        EXPECT_TRUE(legal_in(moves, move)) << move;
    }
}

TEST_F(FairyStockfish, ThreeLinesOfOneDepth) {
    const Json r = ask(START_POSITION, 3);
    ASSERT_EQ(r["error"], "");
    const Json& c = r["candidates"];
    ASSERT_EQ(c.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(c[i]["rank"], i + 1);
        EXPECT_EQ(c[i]["depth"], c[0]["depth"]);
        EXPECT_TRUE(legal_in({}, c[i]["move"].get<std::string>())) << c[i].dump();
    }
    // The set comes from one iteration that holds the best move, though not always at
    // rank 1 (a shallower iteration may rank it lower).
    EXPECT_TRUE(
        std::any_of(c.begin(), c.end(), [&](const Json& x) { return x["move"] == r["move"]; }));
}

// A node-limited search on one thread with the hash cleared before each position: one kept
// engine answers every position exactly as a new engine does, in any order, so a review's
// marks are the same on every run however busy the machine is.
TEST_F(FairyStockfish, AKeptEngineAnswersEachPositionAsAFreshOne) {
    const std::string after_four = std::string(START_POSITION) + " moves h2e2 h9g7 h0g2 i9h9";
    const std::vector<std::string> positions = {START_POSITION, after_four,
                                                std::string(START_POSITION) + " moves b2e2"};
    auto answer = [](UciEngineSession& s, const std::string& position) {
        const Json r = s.search(position, "nodes 20000", 20000);
        EXPECT_EQ(r["error"], "");
        return r;
    };
    UciEngineSession kept(UciEngineSession::setup_for(env));
    std::vector<Json> in_order;
    for (const std::string& p : positions) in_order.push_back(answer(kept, p));
    for (std::size_t i = positions.size(); i-- > 0;) {
        SCOPED_TRACE(positions[i]);
        UciEngineSession fresh(UciEngineSession::setup_for(env));
        EXPECT_EQ(answer(fresh, positions[i]), in_order[i]);
        EXPECT_EQ(answer(kept, positions[i]), in_order[i]);
    }
    EXPECT_EQ(kept.starts(), 1);
}

}  // namespace
}  // namespace xq::test
