// The custom library's logic: order, search, filters, batches, the selection across
// refreshes, and each action's outcome.
#include "endgames/custom_library_model.h"

#include <gtest/gtest.h>

#include "endgames/custom_endgames.h"
#include "endgames/endgame_clock.h"
#include "endgames/endgame_progress.h"
#include "endgames/endgame_session.h"
#include "platform/virtual_scheduler.h"
#include "tests/persistence/temp_dir.h"

namespace xq {
namespace {

using Json = nlohmann::json;
using Library = CustomLibraryModel;

// A valid position per number (54 distinct): the Red soldier across the river on rows
// 2..4, where it cannot check the black king on (3, 0) or (5, 0).
std::string position(int n) {
    // Numbers wrap at 54, so 54 gives the same position as 0. For n = 31 the soldier lands on x =
    // 31 % 9 = 4, y = 2 + 3 % 3 = 2, and since 31 is not below 27 the black king stands on file 5.
    n %= 54;
    const int x = n % 9, y = 2 + (n / 9) % 3;
    std::string fen = n < 27 ? "3k5" : "5k3";
    for (int row = 1; row <= 9; ++row) {
        fen += '/';
        if (row == y) {
            // A FEN row has no zero run, so the counts are left out at the board's edges: x = 0
            // gives "P8" and x = 8 gives "8P".
            if (x > 0) fen += std::to_string(x);
            fen += 'P';
            if (x < 8) fen += std::to_string(8 - x);
        } else {
            fen += row == 9 ? "4K4" : "9";
        }
    }
    return fen + " w - - 0 1";
}

// Puts a fake clock behind the static EndgameClock and clears the static EndgameSession, so that
// nothing handed over in one test shows up in the next. Each test builds its own model on the
// virtual scheduler, where the search delay passes only when the test advances it.
class LibraryTest : public test::StoreFixture {
  protected:
    void SetUp() override {
        StoreFixture::SetUp();
        EndgameClock::set(&clock);
        EndgameSession::clear_puzzle();
        EndgameSession::custom_edit_id.clear();
    }
    void TearDown() override {
        EndgameSession::clear_puzzle();
        // The static clock must let go of the member before the fixture is destroyed.
        EndgameClock::set(nullptr);
        StoreFixture::TearDown();
    }
    std::string add(const std::string& title, int n) {
        const Json saved = CustomEndgames::save_position(title, position(n));
        // EXPECT rather than ASSERT: gtest's ASSERT macros return void and cannot stand in a
        // function that returns a string.
        EXPECT_TRUE(saved.contains("record")) << saved << position(n);
        return saved["record"].value("id", "");
    }
    FakeWallClock clock;
    VirtualScheduler scheduler;
};

TEST_F(LibraryTest, ListsNewestFirstAndSearchesTitlesOnly) {
    {
        Library empty(scheduler);
        EXPECT_EQ(empty.empty_notice(), "尚未保存残局\n点“新建残局”摆一盘，或导入棋友的分享码。");
        EXPECT_EQ(empty.count_line(), "已保存 0 局 · 当前 0 局");
    }
    const std::string first = add("Alpha 马", 0);
    add("beta", 1);
    add("ALPHABET", 2);
    // Passing an id makes this an edit of the first record, so three records exist afterwards, not
    // four.
    CustomEndgames::save_position("Alpha 改", position(3), first);
    Library lib(scheduler);
    auto cards = lib.cards();
    ASSERT_EQ(cards.size(), 3u);
    EXPECT_EQ(cards[0].title_line, "01  ALPHABET");
    EXPECT_EQ(cards[2].title_line, "03  Alpha 改");  // the edited record keeps its place
    EXPECT_EQ(cards[2].status_line, "红方先行 · 未通关");

    // The spaces around the text and its letter case do not count: it finds "Alpha 改" and
    // "ALPHABET" but not "beta". The filter takes effect 180 ms after the text is set, hence the
    // steps of 179 and 1.
    lib.set_search_text(" alpha ");
    scheduler.advance(179);
    EXPECT_EQ(lib.filtered().size(), 3u);
    scheduler.advance(1);
    // The first figure counts the whole store, the second what the filter leaves.
    EXPECT_EQ(lib.count_line(), "已保存 3 局 · 当前 2 局");
    lib.set_search_text("红方");  // the status line is not searched
    // Confirming applies the text at once; the scheduler is not advanced here.
    lib.confirm_search();
    EXPECT_EQ(lib.empty_notice(), "没有匹配的残局");
    EXPECT_EQ(lib.count_line(), "已保存 3 局 · 当前 0 局");
}

TEST_F(LibraryTest, FiltersByCompletionAndGrowsInBatches) {
    std::vector<std::string> ids;
    for (int i = 0; i < 50; ++i) ids.push_back(add("p" + std::to_string(i), i));
    // The win is recorded for the puzzle form of the record, because progress is looked up by the
    // puzzle's id and not by the record's.
    EndgameProgress::record_win(CustomEndgames::as_puzzle(CustomEndgames::find(ids[49])), 5, 0);
    Library lib(scheduler);
    EXPECT_EQ(lib.shown_count(), 24u);
    // 1000 + 600 leaves 100 of 1700 below the visible part, near enough to load; 900 + 600 leaves
    // 200, which is not.
    EXPECT_TRUE(lib.needs_more(1000, 600, 1700));
    EXPECT_FALSE(lib.needs_more(900, 600, 1700));
    // The shown cards grow from 24 to 48 and then to 50, the last batch being cut to the two that
    // remain.
    EXPECT_TRUE(lib.load_more());
    EXPECT_TRUE(lib.load_more());
    EXPECT_EQ(lib.shown_count(), 50u);
    EXPECT_FALSE(lib.load_more());

    lib.set_status_filter(Library::COMPLETED);
    ASSERT_EQ(lib.cards().size(), 1u);
    EXPECT_EQ(lib.cards()[0].status_line, "红方先行 · 已通关");
    EXPECT_EQ(lib.cards()[0].id, ids[49]);
    lib.set_status_filter(Library::NOT_COMPLETED);
    EXPECT_EQ(lib.filtered().size(), 49u);
    EXPECT_EQ(lib.shown_count(), 24u);  // a refresh starts from the first batch
}

TEST_F(LibraryTest, SelectionSurvivesSearchesAndSharingTakesHiddenOnesToo) {
    // Of 0..100, 50 numbers are odd and 51 even. Positions repeat from number 54 on, but the
    // records stay separate by id and title.
    for (int i = 0; i < 101; ++i) add((i % 2 ? "odd " : "even ") + std::to_string(i), i % 90);
    Library lib(scheduler);
    // With nothing ticked the count is 0, below the allowed range; the 101 ticked further down are
    // one above it.
    EXPECT_EQ(lib.share_selected().message, "请选中 1～100 局进行分享。");
    lib.toggle_management();
    EXPECT_EQ(lib.management_caption(), "完成");
    // Selects all 101 records, although the first batch shows only 24 cards.
    lib.select_all();
    EXPECT_EQ(lib.selection().size(), 101u);
    EXPECT_EQ(lib.share_selected().message, "请选中 1～100 局进行分享。");

    lib.set_search_text("odd");
    lib.confirm_search();
    // Under a search this leaves just the 50 matches selected; the 51 even ones ticked before are
    // dropped.
    lib.select_all();
    ASSERT_EQ(lib.selection().size(), 50u);
    lib.set_search_text("");
    lib.confirm_search();
    EXPECT_EQ(lib.selection().size(), 50u);
    std::size_t ticked = 0;
    // The cards cover only the batches loaded so far, so every batch is loaded before the ticks
    // are counted.
    while (lib.load_more()) {
    }
    for (const auto& card : lib.cards()) {
        ticked += card.selected;
        if (card.selected) {
            EXPECT_NE(card.title_line.find("odd"), std::string::npos);
        }
    }
    EXPECT_EQ(ticked, 50u);

    // Sharing the selection under a search that hides some still shares them all, in
    // list order.
    lib.set_search_text("odd 99");
    lib.confirm_search();
    const Library::Outcome shared = lib.share_selected();
    // 49 line breaks separate 50 codes, with none after the last.
    EXPECT_EQ(std::count(shared.codes.begin(), shared.codes.end(), '\n'), 49);
    // Number 99 is the newest odd record, so newest-first order puts its code on the first line.
    EXPECT_EQ(CustomEndgames::decode(shared.codes.substr(0, shared.codes.find('\n')))["title"],
              "odd 99");

    // Leaving management mode clears the selection.
    EXPECT_EQ(lib.back(), Library::BackResult::LeftManagement);
    EXPECT_TRUE(lib.selection().empty());
    EXPECT_EQ(lib.management_caption(), "管理");
}

TEST_F(LibraryTest, ChallengeSpendsOnlyForAValidPosition) {
    const std::string id = add("挑战", 0);
    // Written straight into the store, since save_position would refuse the second record: its
    // kings face each other on an open file.
    Storage::set_value(
        CustomEndgames::KEY,
        Json::array(
            {CustomEndgames::find(id),
             {{"id", "broken"}, {"title", "坏"}, {"fen", "4k4/9/9/9/9/9/9/9/9/4K4 w - - 0 1"}}}));
    Library lib(scheduler);
    int energy = 0;
    // Takes one unit and yields true through the comma operator, or yields false and takes nothing
    // when none is left.
    const auto spend = [&] { return energy > 0 ? (--energy, true) : false; };
    // Energy is 0 here, yet the answer concerns the position: the board is judged before energy is
    // asked for.
    const Library::Outcome invalid = lib.challenge("broken", spend);
    EXPECT_EQ(invalid.message_title, "无法开始挑战");
    EXPECT_EQ(invalid.message, "将帅不能直接照面，请错开位置或在中间放置棋子。");
    EXPECT_EQ(lib.share({"broken"}).message, "存在无效局面，请先编辑修复再分享。");
    EXPECT_TRUE(lib.challenge(id, spend).need_energy);
    EXPECT_FALSE(EndgameSession::has_puzzle());

    energy = 1;
    // While a dialog is open a challenge does nothing and spends nothing, so the single unit is
    // still there once back() has closed it.
    lib.set_dialog_open(true);
    EXPECT_TRUE(lib.challenge(id, spend).ignored);
    EXPECT_EQ(lib.back(), Library::BackResult::ClosedDialog);
    EXPECT_TRUE(lib.challenge(id, spend).leave);
    EXPECT_EQ(energy, 0);
    EXPECT_EQ(EndgameSession::current_puzzle, CustomEndgames::as_puzzle(CustomEndgames::find(id)));
    EXPECT_TRUE(EndgameSession::energy_spent_on_transition);
    EXPECT_TRUE(lib.edit(id).ignored);  // the screen is already leaving
    EXPECT_EQ(lib.back(), Library::BackResult::Ignored);
}

TEST_F(LibraryTest, CopyDeleteAndImport) {
    const std::string forty(40, 'x');
    const std::string id = add(forty, 0);
    Library lib(scheduler);
    EXPECT_EQ(lib.copy(id).message, "已复制，可点击“编辑”继续摆另一局。");
    ASSERT_EQ(lib.records().size(), 2u);
    // The title is cut to 36 characters before the three-character suffix, giving 39, which stays
    // within the store's limit of 40.
    EXPECT_EQ(lib.records()[0]["title"], std::string(36, 'x') + "·副本");

    EXPECT_EQ(lib.ask_delete({}).message, "请先勾选要删除的残局。");
    const Library::Outcome ask = lib.ask_delete({id});
    EXPECT_EQ(ask.message_title, "删除残局");
    EXPECT_EQ(ask.message, "确定删除选中的 1 局？建议先复制分享码留存。");
    // Ticked first, to show that a deleted record also leaves the selection.
    lib.set_selected(id, true);
    // Empty feedback means the deletion was written.
    EXPECT_EQ(lib.confirm_delete({id}).feedback, "");
    EXPECT_TRUE(lib.selection().empty());
    EXPECT_EQ(lib.records().size(), 1u);

    const std::string present = CustomEndgames::encode(lib.records()[0]);
    const std::string a = CustomEndgames::encode({{"title", "a"}, {"fen", position(5)}});
    const std::string b = CustomEndgames::encode({{"title", "b"}, {"fen", position(6)}});
    // The third code lacks its last character. The two good ones before it are not stored either,
    // which is why both still count as new in the next import.
    const Library::Outcome broken = lib.import(a + "\n" + b + "\n" + b.substr(0, b.size() - 1));
    EXPECT_EQ(broken.feedback, "第 3 条：分享码不完整或已损坏，请重新复制。");
    EXPECT_EQ(CustomEndgames::all().size(), 1u);
    const Library::Outcome done = lib.import(a + "\n" + present + "\n" + b);
    EXPECT_EQ(done.message_title, "导入完成");
    EXPECT_EQ(done.message, "已导入 2 局，跳过重复 1 局。");
    EXPECT_EQ(lib.records().size(), 3u);

    // A failed write keeps the confirmation open with its feedback.
    std::filesystem::create_directory(at("save.json.tmp"));
    // The file inside keeps the directory from being empty, so a plain remove cannot clear it out
    // of the way of the temporary save file.
    std::ofstream(at("save.json.tmp") / "x") << "x";
    EXPECT_EQ(lib.confirm_delete({lib.records()[0]["id"]}).feedback, "删除保存失败，请重试。");
    EXPECT_EQ(CustomEndgames::all().size(), 3u);
}

TEST_F(LibraryTest, NewAndEditHandTheIdToTheEditorAndBackLeavesForTheMenu) {
    const std::string id = add("e", 0);
    {
        Library lib(scheduler);
        lib.set_click_suppressed(true);
        EXPECT_TRUE(lib.edit(id).ignored);
        lib.set_click_suppressed(false);
        EXPECT_TRUE(lib.edit(id).leave);
        EXPECT_EQ(EndgameSession::custom_edit_id, id);
    }
    // A model that has left ignores further actions, so each way out needs a fresh one.
    Library lib(scheduler);
    // An empty id asks for a new record and overwrites the id left by the edit above.
    EXPECT_TRUE(lib.edit("").leave);
    EXPECT_EQ(EndgameSession::custom_edit_id, "");
    Library other(scheduler);
    // back() closes the prompt first, then leaves for the menu, and after that does nothing.
    other.set_prompt_open(true);
    EXPECT_EQ(other.back(), Library::BackResult::ClosedPrompt);
    EXPECT_EQ(other.back(), Library::BackResult::ToMenu);
    EXPECT_EQ(other.back(), Library::BackResult::Ignored);
}

}  // namespace
}  // namespace xq
