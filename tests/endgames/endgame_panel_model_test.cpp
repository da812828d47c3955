// The compact picker: its search over number, title and category, and the selection.
#include "endgames/endgame_panel_model.h"

#include <gtest/gtest.h>

namespace xq {
namespace {

using Json = nlohmann::json;

// Builds thirty records numbered from 1, so number n sits at index n - 1. Three carry bait for the
// search: number 3 has 12 only in its category, number 5 only in its description, and number 7 has
// the sole English title.
std::vector<Json> catalogue() {
    std::vector<Json> out;
    for (int i = 1; i <= 30; ++i) {
        out.push_back({{"title", i == 7 ? "Twelve Horses" : "局" + std::to_string(i)},
                       {"category", i == 3 ? "第12章" : "练习"},
                       {"description", i == 5 ? "12" : "说明"},
                       {"fen", "x"}});
    }
    return out;
}

TEST(EndgamePanelModel, SearchesNumberTitleAndCategoryAndSelectsTheFirstMatch) {
    EndgamePanelModel panel(catalogue());
    EXPECT_EQ(panel.entries().size(), 30u);
    EXPECT_EQ(panel.selected(), 0);
    EXPECT_EQ(panel.entries()[0].caption, "01  局1\n练习");

    panel.set_search_text("12");
    std::vector<std::size_t> found;
    // Each entry keeps its index in the full catalogue, not its place in the filtered list, so
    // numbers 3 and 12 come back as 2 and 11.
    for (const auto& e : panel.entries()) found.push_back(e.index);
    // Number 12, the title 局12 and the category 第12章; not the description of number 5.
    EXPECT_EQ(found, (std::vector<std::size_t>{2, 11}));
    EXPECT_EQ(panel.selected(), 2);
    EXPECT_EQ(panel.detail_title(), "03 · 局3");
    EXPECT_EQ(panel.detail_category(), "第12章");

    // The upper-case query must match the mixed-case title of number 7, which is index 6.
    panel.set_search_text("TWELVE");
    EXPECT_EQ(panel.selected(), 6);
    EXPECT_EQ(panel.start()->at("title"), "Twelve Horses");

    panel.set_search_text("nothing like it");
    EXPECT_TRUE(panel.entries().empty());
    EXPECT_EQ(panel.detail_title(), "未找到残局");
    EXPECT_EQ(panel.detail_category(), "");
    EXPECT_EQ(panel.detail_description(), "请尝试输入序号或残局名称。");
    EXPECT_FALSE(panel.start_enabled());
    EXPECT_FALSE(panel.start().has_value());

    panel.set_search_text("");
    EXPECT_EQ(panel.entries().size(), 30u);
    EXPECT_EQ(panel.selected(), 0);
}

TEST(EndgamePanelModel, OpeningAgainKeepsTheSelection) {
    EndgamePanelModel panel(catalogue());
    panel.open();
    // Index 9 differs from the initial 0, so a second open() that reset the selection would show
    // up here.
    panel.select(9);
    panel.open();
    EXPECT_EQ(panel.selected(), 9);
    EXPECT_EQ(panel.detail_description(), "说明");
    // With no records there is nothing to select, and the selection is -1 instead of 0.
    EndgamePanelModel empty({});
    empty.open();
    EXPECT_EQ(empty.selected(), -1);
}

}  // namespace
}  // namespace xq
