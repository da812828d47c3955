#pragma once
// A game session on virtual time with a recording view and a fresh save store. Moves are
// played through presses on the board, exactly as a player makes them; the built-in
// opponent is a scripted search run on the real background thread.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "energy/energy_system.h"
#include "energy/rewarded_ads.h"
#include "frames_until.h"
#include "platform/virtual_scheduler.h"
#include "platform/wall_clock.h"
#include "recording_screen.h"
#include "session/game_resume.h"
#include "session/main_screen.h"
#include "tests/energy/fake_ad_plugin.h"
#include "tests/persistence/temp_dir.h"

namespace xq::test {

using Kind = testing::RecordingScreen::Kind;
using B = MainScreen::ScreenButton;

// A search the test can hold back: while `hold` is set the background thread waits
// until `release()` or until the session cancels it (then it answers NO_MOVE, as a
// stopped search may); it answers with `answer` when set, else the first legal move.
class ScriptedSearch {
  public:
    BuiltinSearchFn fn() {
        return [this](const BuiltinSearchRequest& req, std::stop_token stop) {
            std::unique_lock<std::mutex> lock(_m);
            requests.push_back(req);
            ++_started;
            const auto go_on = [this] { return !_hold || _released > 0; };
            if (_slow_stop)
                _cv.wait(lock, go_on);
            else
                _cv.wait(lock, stop, go_on);
            if (stop.stop_requested()) {
                ++_stopped;
                _cv.notify_all();
                return NO_MOVE;
            }
            if (_hold) --_released;
            if (!answers.empty()) {
                Move m = answers.front();
                answers.erase(answers.begin());
                return m;
            }
            BoardState copy = req.position;
            auto moves = copy.generate_moves(req.side);
            return moves.empty() ? NO_MOVE : moves.front();
        };
    }
    void hold() {
        std::lock_guard<std::mutex> lock(_m);
        _hold = true;
    }
    void release() {
        {
            std::lock_guard<std::mutex> lock(_m);
            ++_released;
        }
        _cv.notify_all();
    }
    // A search that reaches its next node check late: once stopped it still holds on
    // until released.
    void slow_stop() {
        std::lock_guard<std::mutex> lock(_m);
        _slow_stop = true;
    }
    void unhold() {
        {
            std::lock_guard<std::mutex> lock(_m);
            _hold = false;
        }
        _cv.notify_all();
    }
    int started() {
        std::lock_guard<std::mutex> lock(_m);
        return _started;
    }
    // Searches that ended on their stop token.
    int stopped() {
        std::lock_guard<std::mutex> lock(_m);
        return _stopped;
    }
    // Waits until `n` searches have ended on their stop token. A stopped search ends on
    // its own thread, which a loaded machine may run late, after the session has already
    // moved on (a new game's search does not wait for the stale one). The real-time bound
    // only keeps a broken build from hanging; nothing is measured.
    bool wait_stopped(int n) {
        std::unique_lock<std::mutex> lock(_m);
        return _cv.wait_for(lock, std::chrono::seconds(30), [&] { return _stopped >= n; });
    }
    std::vector<BuiltinSearchRequest> requests;  // read after the thread has answered
    std::vector<Move> answers;                   // set before the search starts

  private:
    std::mutex _m;
    std::condition_variable_any _cv;
    bool _hold = false;
    bool _slow_stop = false;
    int _released = 0;
    int _started = 0;
    int _stopped = 0;
};

class SessionFixture : public StoreFixture {
  protected:
    void SetUp() override {
        StoreFixture::SetUp();
        make_screen();
    }
    void TearDown() override {
        search.unhold();
        screen.reset();
        rewarded_ads.reset();
        energy.reset();
        StoreFixture::TearDown();
    }

    // The session with the run's real energy and rewarded-video services; the plugin is
    // `ad_plugin` (none: a desktop without advertising).
    void make_screen() {
        search.unhold();
        screen.reset();
        rewarded_ads.reset();
        energy.reset();
        energy = std::make_unique<EnergySystem>(clock, sched);
        ad_provider.plugin = ad_plugin;
        AdSettings ads;
        ads.plugin_name = "rewarded";
        ads.media_id = 77;
        ads.media_key = "K";
        ads.hint_ad_space_id = 1001;
        ads.undo_ad_space_id = 1002;
        rewarded_ads = std::make_unique<RewardedAds>(*energy, clock, sched, ad_provider, ads);
        view = std::make_unique<testing::RecordingScreen>();
        MainScreen::Services s;
        s.view = view.get();
        s.scheduler = &sched;
        s.android = android;
        s.builtin_search = search.fn();
        s.rewarded_ads = rewarded_ads.get();
        s.energy = energy.get();
        s.log = [this](const std::string& line) { session_log.push_back(line); };
        s.engine = engine;
        s.read_clipboard = [this] { return clipboard; };
        s.write_clipboard = [this](const std::string& text) {
            clipboard = text;
            return true;
        };
        s.clock = &clock;
        s.review_search = review_search;
        s.solution_moves = [this](const nlohmann::json&) { return solution; };
        s.show_engine_error = [this](const std::string& trigger) {
            engine_reports.push_back(trigger);
        };
        screen = std::make_unique<MainScreen>(std::move(s));
        screen->start_up();
    }

    // Today's hint or take-back videos are used up (the service's developer switch).
    void use_up_ads(const std::string& scope) { rewarded_ads->set_debug_daily_limit(true, scope); }

    // A hot-seat game from the opening (the menu's two-player path without handicaps).
    void start_hotseat() { screen->start_duel(nlohmann::json::object()); }
    // A hot-seat game from any position with the given side to move.
    void start_from(const std::string& fen) {
        ASSERT_TRUE(screen->load_duel_position(
            {{"initial_fen", fen}, {"fen", fen}, {"moves", nlohmann::json::array()}}));
    }
    // Resumes a saved endgame against the computer at `level` in which Red (the player)
    // has made one move, so the computer is to move.
    void resume_endgame(int level) {
        const std::string fen = "8r/4k4/9/9/9/9/9/9/9/R2K5 w - - 0 1";
        GameResume::save({{"schema", 1},
                          {"initial_fen", fen},
                          {"fen", "8r/4k4/9/9/9/9/9/9/R8/3K5 b - - 0 1"},
                          {"moves", {"a0a1"}},
                          {"mode", MainScreen::MODE_AI},
                          {"difficulty", level},
                          {"player_side", BoardState::RED},
                          {"puzzle", {{"title", "单车胜"}}}});
        screen->press(B::CONTINUE);
        ASSERT_NE(view->shown().mode_text.find("残局 · 单车胜"), std::string::npos);
    }
    // A new game against the computer; over an unfinished game kept from before (the
    // level picker then asks first) it goes ahead.
    void start_ai(int level, int side) {
        screen->choose_side(side);
        screen->choose_level(level);
        if (view->shown().confirm) screen->press(B::CONFIRM_YES);
    }

    // Presses the origin and the target of a move code, then lets the animation finish.
    void play(const std::string& code) {
        const Move m = BoardState::ucci_to_move(code);
        ASSERT_FALSE(m.is_none()) << code;
        screen->press(m.from());
        ASSERT_EQ(screen->selected_pos(), m.from()) << "cannot select for " << code;
        screen->press(m.to());
        ASSERT_TRUE(view->animation) << "not a legal target: " << code;
        sched.advance(MainScreen::MOVE_WAIT_MS);
        ASSERT_FALSE(view->animation);
    }

    // Runs frames until `done` holds (frames_until.h); false when it ran out.
    template <class Pred>
    bool frames_until(Pred done) {
        return test::frames_until(sched, done);
    }
    // Runs frames until the computer has answered and its move finished animating.
    void settle_ai() {
        frames_until([this] { return !screen->ai_thinking() && !view->animation; });
        ASSERT_FALSE(screen->ai_thinking());
        ASSERT_FALSE(view->animation);
    }
    // Runs frames until the background search thread has started `n` searches.
    void wait_started(int n) {
        frames_until([this, n] { return search.started() >= n; });
        ASSERT_GE(search.started(), n);
    }

    // A hint is being worked out: the screen says so while the computer is not thinking.
    bool hint_pending() const {
        return !screen->ai_thinking() && view->shown().status.text == "AI思考中…";
    }
    // Asks for hints (each one worked out and shown) until none is left.
    void spend_hints() {
        for (int n = 0; n < 10 && view->shown().badges.hint_uses > 0; ++n) {
            screen->press(B::HINT);
            frames_until([this] { return !hint_pending(); });
        }
        ASSERT_EQ(view->shown().badges.hint_uses, 0);
    }
    // Plays a move, lets the computer answer and takes both back until no take-back is left.
    void spend_take_backs() {
        for (int n = 0; n < 10 && view->shown().badges.undo_uses > 0; ++n) {
            play(BoardState::move_to_ucci(screen->game().legal_moves().front()));
            settle_ai();
            screen->press(B::UNDO);
        }
        ASSERT_EQ(view->shown().badges.undo_uses, 0);
    }
    // The hints spent in this game, as saved.
    int saved_hints_used() const {
        auto saved = GameResume::load_validated();
        return saved ? saved->hints_used : -1;
    }

    // The invariants that hold whenever no move is half-done.
    void expect_invariants() {
        const MainScreen& s = *screen;
        EXPECT_TRUE(view->pieces_match(s.game().board()));
        std::map<int, std::vector<int>> expect{{1, {}}, {-1, {}}};
        for (const MoveRecord& r : s.game().moves())
            if (r.captured != 0) expect[r.side].push_back(r.captured);
        // The trays show the same lists (Black on top unless flipped).
        const int top = view->shown().flipped ? 1 : -1;
        EXPECT_EQ(view->shown().top_tray.side, top);
        EXPECT_EQ(view->shown().top_tray.codes, expect[top]);
        EXPECT_EQ(view->shown().bottom_tray.codes, expect[-top]);
    }

    VirtualScheduler sched;
    FakeWallClock clock{1798621200};  // 2026-12-30 09:00 UTC
    ScriptedSearch search;
    PositionSearchFn review_search;  // set before make_screen; none: no review analysis
    FakeAdPluginProvider ad_provider;
    std::unique_ptr<EnergySystem> energy;
    std::unique_ptr<RewardedAds> rewarded_ads;
    std::unique_ptr<testing::RecordingScreen> view;
    std::unique_ptr<MainScreen> screen;
    std::vector<std::string> session_log;
    std::vector<std::string> engine_reports;
    EngineClient* engine = nullptr;     // set before make_screen()
    AdPlugin* ad_plugin = nullptr;      // set before make_screen()
    bool android = false;               // set before make_screen()
    std::vector<std::string> solution;  // the stored solution of every endgame
    std::string clipboard;              // the system clipboard's text
};

}  // namespace xq::test
