// The endgame menu's logic: category buttons, the list's filters, search delay, batches,
// display numbers, favourites, starting a puzzle and the back actions.
#include "endgames/endgame_menu_model.h"

#include <gtest/gtest.h>

#include "endgames/endgame_progress.h"
#include "endgames/endgame_session.h"
#include "platform/virtual_scheduler.h"
#include "tests/persistence/temp_dir.h"

namespace xq {
namespace {

using Json = nlohmann::json;
using Model = EndgameMenuModel;

// 500 puzzles: every 10th in " A " (50 in all, the first 30 named "Alpha n", the rest
// "Beta n"), every 97th without category, the rest in B.
std::vector<Json> catalogue() {
    std::vector<Json> out;
    int in_a = 0;
    for (int i = 0; i < 500; ++i) {
        Json p = {{"fen", "4k4/9/9/9/9/9/4P4/9/9/4K4 w - - 0 1"}, {"id", "p" + std::to_string(i)}};
        if (i % 10 == 0) {
            ++in_a;
            p["category"] = " A ";
            p["title"] = (in_a <= 30 ? "Alpha " : "Beta ") + std::to_string(in_a);
        } else if (i % 97 == 0) {
            p["title"] = "loose";
        } else {
            p["category"] = "B";
            p["title"] = "b";
        }
        out.push_back(p);
    }
    return out;
}

class MenuModelTest : public test::StoreFixture {
  protected:
    void SetUp() override {
        StoreFixture::SetUp();
        EndgameSession::clear_puzzle();
    }
    void TearDown() override {
        EndgameSession::clear_puzzle();
        StoreFixture::TearDown();
    }
    VirtualScheduler scheduler;
};

TEST_F(MenuModelTest, PickerListsCategoriesWithTheirCounts) {
    Model model(catalogue(), scheduler);
    EXPECT_EQ(model.view(), Model::View::Picker);
    EXPECT_EQ(model.title(), "残局分类");
    EXPECT_EQ(model.back_caption(), "‹ 返回");
    const auto buttons = model.category_buttons();
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0].caption, "A    ·    50 局");
    EXPECT_EQ(buttons[1].name, "B");
    EXPECT_EQ(buttons[1].count, 445u);  // 500 - 50 in A - 5 without category
}

TEST_F(MenuModelTest, CountsTheWholeCatalogueAndNumbersRowsWithinTheirCategory) {
    Model model(catalogue(), scheduler);
    int changes = 0;
    model.changed = [&] { ++changes; };
    model.choose_category("A");
    EXPECT_EQ(model.view(), Model::View::List);
    EXPECT_EQ(model.title(), "A");
    EXPECT_EQ(model.back_caption(), "‹ 分类");
    EXPECT_EQ(model.count_line(), "50 / 500 局");

    // Batches of 24 as the end of the list comes within reach; a batch is no rebuild
    // (the screen keeps its scroll position).
    EXPECT_EQ(model.shown_count(), 24u);
    const std::size_t generation = model.generation();
    EXPECT_FALSE(model.needs_more(0, 600, 2000));
    EXPECT_TRUE(model.needs_more(1300, 600, 2000));
    EXPECT_TRUE(model.load_more());
    EXPECT_EQ(model.shown_count(), 48u);
    EXPECT_TRUE(model.load_more());
    EXPECT_EQ(model.shown_count(), 50u);
    EXPECT_FALSE(model.load_more());
    EXPECT_FALSE(model.needs_more(1900, 600, 2000));
    EXPECT_EQ(model.generation(), generation);

    // The search matches the catalogue number, not the number shown in the row: puzzle
    // 41 of the catalogue (index 40) is the fifth of category A, and keeps that number;
    // "Beta 41" (index 400) matches by its title.
    model.set_search_text("  41 ");
    model.confirm_search();
    EXPECT_GT(model.generation(), generation);
    ASSERT_EQ(model.matches(), (std::vector<std::size_t>{40, 140, 240, 340, 400, 410, 440}));
    const Model::Row row = model.rows().at(0);
    EXPECT_EQ(row.title_line, "05  Alpha 5");
    EXPECT_EQ(row.status_line, "未通关 · A");
    EXPECT_EQ(row.tooltip, "Alpha 5\nA\n");
    EXPECT_EQ(model.rows().at(1).title_line, "15  Alpha 15");
    EXPECT_EQ(model.count_line(), "7 / 500 局");

    model.set_search_text("BETA");
    model.confirm_search();
    EXPECT_EQ(model.matches().size(), 20u);
    EXPECT_EQ(model.rows().front().title_line, "31  Beta 31");
    EXPECT_GT(changes, 0);
}

TEST_F(MenuModelTest, SearchWaitsForTheDelayUnlessConfirmed) {
    Model model(catalogue(), scheduler);
    model.choose_category("A");
    int rebuilds = 0;
    model.changed = [&] { ++rebuilds; };
    model.set_search_text("alp");
    scheduler.advance(100);
    model.set_search_text("alpha 2");  // restarts the delay
    scheduler.advance(179);
    EXPECT_EQ(rebuilds, 0);
    EXPECT_EQ(model.matches().size(), 50u);
    scheduler.advance(1);
    EXPECT_EQ(rebuilds, 1);
    EXPECT_EQ(model.matches().size(), 11u);  // Alpha 2 and Alpha 20..29

    model.set_search_text("alpha 3");
    scheduler.advance(50);
    model.confirm_search();
    EXPECT_EQ(rebuilds, 2);
    scheduler.advance(1000);
    EXPECT_EQ(rebuilds, 2);
    EXPECT_EQ(model.matches().size(), 2u);  // Alpha 3 and Alpha 30

    // Choosing a category again clears the search and the filter.
    model.set_status_filter(Model::COMPLETED);
    model.back(false);
    model.choose_category("A");
    EXPECT_EQ(model.search_text(), "");
    EXPECT_EQ(model.status_filter(), Model::ALL);
    EXPECT_EQ(model.matches().size(), 50u);
}

TEST_F(MenuModelTest, StatusFiltersAndFavourites) {
    std::vector<Json> puzzles = catalogue();
    EndgameProgress::record_win(puzzles[0], 9, 0);
    EndgameProgress::record_win(puzzles[20], 9, 0);
    EndgameProgress::toggle_favorite(puzzles[10]);
    Model model(puzzles, scheduler);
    model.choose_category("A");
    model.set_status_filter(Model::COMPLETED);
    EXPECT_EQ(model.matches(), (std::vector<std::size_t>{0, 20}));
    EXPECT_EQ(model.rows()[1].status_line, "已通关 · A");
    EXPECT_TRUE(model.rows()[1].completed);
    model.set_status_filter(Model::NOT_COMPLETED);
    EXPECT_EQ(model.matches().size(), 48u);

    model.set_status_filter(Model::FAVORITES);
    ASSERT_EQ(model.matches(), std::vector<std::size_t>{10});
    EXPECT_EQ(model.rows()[0].favorite_caption, "已收藏");
    EXPECT_EQ(model.rows()[0].favorite_tooltip, "取消收藏");
    EXPECT_FALSE(model.toggle_favorite(10));
    EXPECT_EQ(model.matches().size(), 1u);  // the row stays under the finger...
    scheduler.advance(0);
    EXPECT_TRUE(model.matches().empty());  // ...and goes once the tap is handled
    EXPECT_FALSE(EndgameProgress::is_favorite(puzzles[10]));

    model.set_status_filter(Model::ALL);
    EXPECT_TRUE(model.toggle_favorite(30));
    EXPECT_FALSE(model.toggle_favorite(30));
    scheduler.advance(0);
    EXPECT_EQ(model.matches().size(), 50u);
    EXPECT_EQ(model.row_for(30).favorite_caption, "收藏");
    EXPECT_EQ(model.row_for(30).favorite_tooltip, "收藏此残局");

    // Taps during a scrolling drag or under the energy prompt do nothing.
    model.set_tap_suppressed(true);
    EXPECT_FALSE(model.toggle_favorite(40));
    model.set_tap_suppressed(false);
    EXPECT_FALSE(EndgameProgress::is_favorite(puzzles[40]));
}

TEST_F(MenuModelTest, StartingSpendsOnceAndHandsThePuzzleOver) {
    std::vector<Json> puzzles = catalogue();
    puzzles[10]["fen"] = "4k4/9/9/9/9/9/4P4/9/9/4K4 b - - 0 1";
    puzzles[10]["side"] = -1;
    Model model(puzzles, scheduler);
    model.choose_category("A");
    int energy = 0;
    int spends = 0;
    const auto spend = [&] {
        ++spends;
        if (energy == 0) return false;
        --energy;
        return true;
    };
    EXPECT_EQ(model.start(10, spend), Model::StartResult::NeedEnergy);
    EXPECT_FALSE(EndgameSession::has_puzzle());
    EXPECT_FALSE(model.transitioning());

    model.set_prompt_open(true);
    energy = 2;
    EXPECT_EQ(model.start(10, spend), Model::StartResult::Ignored);
    EXPECT_EQ(model.back(true), Model::BackResult::ClosedPrompt);
    EXPECT_EQ(model.view(), Model::View::List);

    EXPECT_EQ(model.start(10, spend), Model::StartResult::Started);
    EXPECT_EQ(model.start(10, spend), Model::StartResult::Ignored);  // the second tap
    EXPECT_EQ(energy, 1);
    EXPECT_EQ(spends, 2);
    EXPECT_TRUE(EndgameSession::energy_spent_on_transition);
    EXPECT_EQ(EndgameSession::current_puzzle, puzzles[10]);
    const EndgameSession::Taken taken = EndgameSession::take();
    EXPECT_EQ(taken.puzzle["side"], -1);
    EXPECT_TRUE(taken.energy_spent);
    EXPECT_FALSE(EndgameSession::has_puzzle());
    EXPECT_FALSE(EndgameSession::energy_spent_on_transition);
    EXPECT_FALSE(model.open_custom_library());
    EXPECT_EQ(model.back(false), Model::BackResult::Ignored);
}

TEST_F(MenuModelTest, BackGoesToThePickerThenToTheMenuWithNothingHandedOver) {
    Model model(catalogue(), scheduler);
    EndgameSession::current_puzzle = {{"title", "stale"}};
    EndgameSession::energy_spent_on_transition = true;
    model.choose_category("B");
    model.set_search_text("x");
    EXPECT_EQ(model.back(true), Model::BackResult::ToPicker);
    scheduler.advance(1000);  // the pending search was cancelled with the list
    EXPECT_EQ(model.search_text(), "x");
    EXPECT_EQ(model.view(), Model::View::Picker);
    EXPECT_EQ(model.back(true), Model::BackResult::ToMainMenu);
    EXPECT_FALSE(EndgameSession::has_puzzle());
    EXPECT_FALSE(EndgameSession::energy_spent_on_transition);
    EXPECT_EQ(model.back(true), Model::BackResult::Ignored);

    Model other(catalogue(), scheduler);
    EXPECT_TRUE(other.open_custom_library());
    EXPECT_FALSE(other.open_custom_library());
}

}  // namespace
}  // namespace xq
