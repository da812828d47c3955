// The computer's turn with the real engine client: Debian's fairy-stockfish answering
// through its own worker thread and child process, and an engine program that dies at
// once, whose failure hands this move and every later one to the built-in opponent.
#include <chrono>
#include <thread>

#include "ai/uci_engine.h"
#include "platform/child_process.h"
#include "session/uci_engine_client.h"
#include "session_fixture.h"

namespace xq::test {
namespace {

class EnginePlay : public SessionFixture {
  protected:
    // `engine_path` empty: fairy-stockfish; else that program as the player's engine.
    void start_with(const std::string& engine_path) {
        EngineEnvironment env;
        env.assets_dir = dir.string();  // no packaged engine
        env.engine_path = engine_path;
        env.system_engine = engine_path.empty() ? "/usr/games/fairy-stockfish" : "";
        uci = std::make_unique<UCIEngine>(sched, env);
        client = std::make_unique<UciEngineClient>(*uci);
        engine = client.get();
        make_screen();
    }
    void TearDown() override {
        screen.reset();
        client.reset();
        uci.reset();
        SessionFixture::TearDown();
    }
    // Frames on virtual time while the engine works in real time (bounded).
    void wait_for_computer() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while ((screen->ai_thinking() || view->animation) &&
               std::chrono::steady_clock::now() < deadline) {
            sched.run_frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_FALSE(screen->ai_thinking());
        ASSERT_FALSE(view->animation);
    }
    std::unique_ptr<UCIEngine> uci;
    std::unique_ptr<UciEngineClient> client;
};

TEST_F(EnginePlay, FairyStockfishPlaysBothComputerMoves) {
    if (!is_executable_file("/usr/games/fairy-stockfish"))
        GTEST_SKIP() << "fairy-stockfish is not installed";
    start_with("");
    start_ai(0, BoardState::BLACK);
    EXPECT_EQ(view->shown().mode_text, "人机对战 · 你执黑 · 萌新 · AI");
    wait_for_computer();
    ASSERT_EQ(screen->game().moves().size(), 1u);
    play(BoardState::move_to_ucci(screen->game().legal_moves().front()));
    wait_for_computer();
    ASSERT_EQ(screen->game().moves().size(), 3u);
    EXPECT_EQ(screen->game().moves()[2].side, BoardState::RED);
    EXPECT_TRUE(engine_reports.empty());
    EXPECT_EQ(search.started(), 0);
    EXPECT_EQ(view->shown().mode_text, "人机对战 · 你执黑 · 萌新 · AI");
    expect_invariants();
}

TEST_F(EnginePlay, AnEngineThatDiesLeavesTheMoveToTheBuiltInOpponent) {
    ASSERT_TRUE(is_executable_file("/bin/false"));
    start_with("/bin/false");
    start_ai(2, BoardState::BLACK);
    wait_for_computer();
    ASSERT_EQ(screen->game().moves().size(), 1u);
    EXPECT_EQ(engine_reports, (std::vector<std::string>{"AI 落子请求失败"}));
    EXPECT_FALSE(client->last_error().empty());
    EXPECT_EQ(search.started(), 1);
    EXPECT_EQ(view->shown().mode_text, "人机对战 · 你执黑 · 进阶 · 本地AI");
    // The failure is remembered: the next computer move goes to the built-in opponent at
    // once, with no second engine request and no second report.
    EXPECT_FALSE(client->is_engine_available());
    play(BoardState::move_to_ucci(screen->game().legal_moves().front()));
    wait_for_computer();
    ASSERT_EQ(screen->game().moves().size(), 3u);
    EXPECT_EQ(engine_reports.size(), 1u);
    EXPECT_EQ(search.started(), 2);
}

}  // namespace
}  // namespace xq::test
