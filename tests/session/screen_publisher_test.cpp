// The session's publisher: what reaches the screen, and when. Outside a batch each real
// change goes out at once; inside batches the changes go out as one model when the
// outermost ends; an effect always sees the model it follows.
#include "session/screen_publisher.h"

#include <gtest/gtest.h>

#include "recording_screen.h"

namespace xq {
namespace {

using testing::RecordingScreen;
using Kind = RecordingScreen::Kind;

TEST(ScreenPublisher, SendsEachRealChangeOutsideABatch) {
    RecordingScreen screen;
    ScreenPublisher pub(screen);
    pub.set_status_text("将军！", TextInk::CAPTURE);
    pub.set_status_text("将军！", TextInk::CAPTURE);  // the same again: nothing to send
    pub.clear_hint();                                 // already clear
    pub.set_panel_visible(Panel::RULES, false);       // already closed
    ASSERT_EQ(screen.models.size(), 1u);
    pub.set_status_text("将军！", TextInk::NORMAL);  // another ink is a change
    pub.set_panel_visible(Panel::RULES, true);
    ASSERT_EQ(screen.models.size(), 3u);
    EXPECT_EQ(screen.models[1].status.ink, TextInk::NORMAL);
    EXPECT_FALSE(screen.models[1].panel_visible(Panel::RULES));
    EXPECT_TRUE(screen.shown().panel_visible(Panel::RULES));
}

TEST(ScreenPublisher, ABatchSendsOneModelWhenTheOutermostEnds) {
    RecordingScreen screen;
    ScreenPublisher pub(screen);
    {
        auto outer = pub.batch();
        pub.set_mode_text("本机双人 · 红方先手");
        {
            auto inner = pub.batch();
            pub.set_selected({4, 9});
            pub.set_targets({{4, 8}}, {});
        }
        EXPECT_TRUE(screen.models.empty());  // the inner end sends nothing
        pub.set_turn_text("红方行棋", TextInk::RED);
    }
    ASSERT_EQ(screen.models.size(), 1u);
    EXPECT_EQ(screen.shown().mode_text, "本机双人 · 红方先手");
    EXPECT_EQ(screen.shown().selected, (Point{4, 9}));
    EXPECT_EQ(screen.shown().move_targets, (std::vector<Point>{{4, 8}}));
    EXPECT_EQ(screen.shown().turn.text, "红方行棋");
    {
        // Changed and changed back: the screen already shows that.
        auto batch = pub.batch();
        pub.set_selected({});
        pub.set_selected({4, 9});
    }
    EXPECT_EQ(screen.models.size(), 1u);
}

TEST(ScreenPublisher, AnEffectFollowsTheStateItBelongsAfter) {
    RecordingScreen screen;
    BoardState start;
    start.reset();
    BoardState after = start.clone();
    after.make_move({7, 7}, {4, 7});
    // Counts the models the screen had when each effect came.
    std::vector<std::size_t> shown_at;
    struct Probe : GameScreenSink {
        RecordingScreen& inner;
        std::vector<std::size_t>& at;
        Probe(RecordingScreen& s, std::vector<std::size_t>& a) : inner(s), at(a) {}
        void show(const GameScreenModel& m) override { inner.show(m); }
        void play(const ScreenEffect& e) override {
            at.push_back(inner.models.size());
            inner.play(e);
        }
    } probe(screen, shown_at);
    ScreenPublisher p(probe);
    {
        auto batch = p.batch();
        p.set_pieces(start);
        p.set_selected({7, 7});
        p.animate_move({7, 7}, {4, 7}, BoardState::RED, 500, 300);
        p.set_pieces(after);
        p.show_water_ripple({4, 7}, 1.28, BoardState::RED);
        p.set_status_text("", TextInk::NORMAL);
        p.set_turn_text("黑方行棋", TextInk::BLACK);
    }
    ASSERT_EQ(screen.effects.size(), 2u);
    EXPECT_EQ(screen.effects[0].kind, Kind::ANIMATE_MOVE);
    EXPECT_EQ(screen.effects[1].kind, Kind::RIPPLE);
    ASSERT_EQ(shown_at, (std::vector<std::size_t>{1, 2}));
    EXPECT_TRUE(screen.models[0].pieces == start);  // the slide starts from the old board
    EXPECT_EQ(screen.models[0].selected, (Point{7, 7}));
    EXPECT_TRUE(screen.models[1].pieces == after);  // the ripple lands on the new one
    ASSERT_EQ(screen.models.size(), 3u);            // and the rest follows once
    EXPECT_EQ(screen.shown().turn.text, "黑方行棋");
}

}  // namespace
}  // namespace xq
