// The screen's layers on their own: the back key closes one layer per press in its order
// (and never past the consent panel), the menu's own layers, and which layers block the
// menu's presses. The same flow through the whole session: flow_test.cpp.
#include "session/screen_flow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recording_screen.h"

namespace xq::test {
namespace {

class ScreenFlowTest : public ::testing::Test {
  protected:
    // Each hook closes its layer once and notes it.
    ScreenFlow::Hooks hooks() {
        return {[this] { return take(lan_dialog, "network dialog"); },
                [this] { return take(duel_step, "two-player step"); },
                [this] { return offer; },
                [this] { take(offer, "offer"); },
                [this] { return review; },
                [this] { take(review, "review"); },
                [this] {
                    closed.push_back("overlay");
                    flow.hide_overlay();
                },
                [this] {
                    closed.push_back("to the menu");
                    flow.show_menu();
                }};
    }
    bool take(bool& layer, const char* name) {
        if (!layer) return false;
        layer = false;
        closed.push_back(name);
        return true;
    }
    // What one press of the back key closed ("panel N" for a panel of the flow's own).
    std::string back() {
        const std::vector<std::string> before = closed;
        std::vector<bool> open;
        for (Panel p : PANELS) open.push_back(flow.panel_open(p));
        const bool notice = !view.model().menu_notice.empty();
        flow.back();
        for (std::size_t i = 0; i < PANELS.size(); ++i)
            if (open[i] && !flow.panel_open(PANELS[i])) closed.push_back(name(PANELS[i]));
        if (notice && view.model().menu_notice.empty()) closed.push_back("notice");
        std::string out;
        for (std::size_t i = before.size(); i < closed.size(); ++i)
            out += (out.empty() ? "" : " + ") + closed[i];
        return out.empty() ? "nothing" : out;
    }
    static std::string name(Panel p) {
        switch (p) {
            case Panel::LEVEL_PICKER:
                return "level picker";
            case Panel::RULES:
                return "rules";
            case Panel::SETTINGS:
                return "settings";
            case Panel::PRIVACY:
                return "privacy";
            case Panel::CONSENT:
                return "consent";
            case Panel::DUEL:
                return "two-player page";
            case Panel::ENERGY_PROMPT:
                return "energy prompt";
            case Panel::ENGINE_REPORT:
                return "engine report";
        }
        return "?";
    }
    static constexpr std::array<Panel, 8> PANELS = {
        Panel::LEVEL_PICKER, Panel::RULES, Panel::SETTINGS,      Panel::PRIVACY,
        Panel::CONSENT,      Panel::DUEL,  Panel::ENERGY_PROMPT, Panel::ENGINE_REPORT};

    testing::RecordingScreen screen;
    ScreenPublisher view{screen};
    bool lan_dialog = false, duel_step = false, offer = false, review = false;
    std::vector<std::string> closed;
    ScreenFlow flow{view, hooks()};
};

TEST_F(ScreenFlowTest, BackClosesOneLayerPerPressInItsOrder) {
    // Over the game, every layer at once.
    for (Panel p :
         {Panel::RULES, Panel::DUEL, Panel::PRIVACY, Panel::SETTINGS, Panel::ENERGY_PROMPT})
        flow.set_panel(p, true);
    lan_dialog = duel_step = offer = review = true;
    flow.show_overlay(ResultOverlayView{});
    for (const char* want : {"rules", "network dialog", "two-player step", "privacy", "settings",
                             "offer", "energy prompt", "review", "overlay", "to the menu"})
        EXPECT_EQ(back(), want);
    EXPECT_TRUE(flow.menu_shown());
    EXPECT_TRUE(screen.shown().menu_visible);
    EXPECT_FALSE(screen.shown().trays_visible);
    // The two-player page stays open once its own steps are done (its back is its own).
    EXPECT_TRUE(flow.panel_open(Panel::DUEL));
    flow.set_panel(Panel::DUEL, false);

    // On the menu: the notice, then the level picker; then the key does nothing.
    flow.open(Panel::LEVEL_PICKER);
    flow.set_notice("上次棋局无法恢复，请开始新局");
    EXPECT_EQ(back(), "notice");
    EXPECT_EQ(back(), "level picker");
    EXPECT_EQ(back(), "nothing");
}

TEST_F(ScreenFlowTest, TheConsentPanelHoldsTheBackKey) {
    flow.open(Panel::CONSENT);
    flow.open(Panel::SETTINGS);
    flow.set_notice("x");
    EXPECT_EQ(back(), "nothing");
    flow.closed(Panel::CONSENT);
    EXPECT_EQ(back(), "notice");
    EXPECT_EQ(back(), "settings");
}

TEST_F(ScreenFlowTest, RulesAndPrivacyReplaceTheSettingsAndTheGameHidesTheMenu) {
    flow.open(Panel::SETTINGS);
    flow.open(Panel::RULES);
    EXPECT_FALSE(flow.panel_open(Panel::SETTINGS));
    EXPECT_TRUE(screen.shown().panel_visible(Panel::RULES));
    flow.open(Panel::SETTINGS);
    flow.open(Panel::PRIVACY);
    EXPECT_FALSE(screen.shown().panel_visible(Panel::SETTINGS));

    flow.show_menu();
    flow.open(Panel::LEVEL_PICKER);
    flow.set_notice("x");
    flow.hide_menu();
    EXPECT_FALSE(flow.menu_shown());
    EXPECT_FALSE(screen.shown().panel_visible(Panel::LEVEL_PICKER));
    EXPECT_EQ(screen.shown().menu_notice, "");
    EXPECT_TRUE(screen.shown().trays_visible);
}

TEST_F(ScreenFlowTest, WhatBlocksTheMenusPresses) {
    flow.show_menu();
    EXPECT_FALSE(flow.menu_input_blocked());
    flow.open(Panel::LEVEL_PICKER);  // the picker belongs to the menu
    EXPECT_FALSE(flow.menu_input_blocked());
    for (Panel p : {Panel::SETTINGS, Panel::PRIVACY, Panel::CONSENT, Panel::ENERGY_PROMPT,
                    Panel::DUEL, Panel::RULES}) {
        flow.set_panel(p, true);
        EXPECT_TRUE(flow.menu_input_blocked()) << name(p);
        flow.set_panel(p, false);
    }
    offer = true;
    EXPECT_TRUE(flow.menu_input_blocked());
    offer = false;
    flow.show_overlay(ResultOverlayView{});
    EXPECT_TRUE(flow.menu_input_blocked());
    flow.hide_overlay();
    EXPECT_FALSE(flow.menu_input_blocked());
}

}  // namespace
}  // namespace xq::test
