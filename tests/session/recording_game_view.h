/*
 * Turns each GameView call into plain public fields, so a test can drive a session and then read
 * the result without any drawing. The piece calls share one map: set_pieces rebuilds it from a
 * board, while move_piece, add_piece and remove_piece edit it in place, and pieces_match then
 * tells whether the edits led to the same position. Fields hold only the latest value, whereas the
 * counters, ripples, check_notices and log keep growing for the object's lifetime. A test that
 * wants the effect of one step therefore compares them before and after it.
 */
#pragma once
// RecordingGameView: a GameView for tests. It keeps the state a real screen would show
// (piece views by point, texts, overlay, trays, panels, …) and a log of the calls, so
// tests can check both what is on screen and how often something was announced.
#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "session/game_view.h"

namespace xq::testing {

class RecordingGameView : public GameView {
  public:
    struct Text {
        std::string text;
        TextInk ink = TextInk::NORMAL;
    };
    struct Animation {
        Point from, to;
        int slide_ms = 0, fade_ms = 0;
    };
    struct LastMove {
        Point from, to;
        int side = 0;
    };

    // --- What is on screen -------------------------------------------------------------
    bool flipped = false;
    // An empty point has no entry at all. pieces_match relies on this, since an entry holding 0
    // would make the maps unequal even though piece_at reports 0 either way. The key is x first,
    // the reverse of board[y][x].
    std::map<std::pair<int, int>, int> pieces;  // (x, y) -> code of the view standing there
    Point selected;
    std::vector<Point> move_targets, capture_targets;
    std::optional<LastMove> last_move;
    std::optional<std::pair<Point, Point>> hint;
    // A rebuild through set_pieces ends the slide too, but remove_piece and add_piece leave it
    // running.
    std::optional<Animation> animation;  // running slide, until stopped or a piece moves
    std::string mode_text;
    Text turn, status;
    std::string restart_caption;
    bool check_notice_visible = false;
    // Keeps its text after the notice is hidden, so read it together with check_notice_visible.
    std::string check_notice_text;
    bool energy_display_visible = false;
    std::optional<ResultOverlayView> overlay;  // shown overlay
    HistoryButtonsView history;
    TrayView top_tray, bottom_tray;
    bool trays_visible = true;
    BottomBarView bar;
    BadgesView badges;
    std::optional<ReviewPanelView> review_panel;
    bool menu_visible = false;
    bool continue_visible = false;
    int level_highlight = -1;
    int player_side = 0;
    std::set<Panel> panels;
    std::optional<OfferDialogView> offer_dialog;
    std::string rules_title, rules_text, engine_report;
    bool quit_requested = false;

    // --- Counters and log --------------------------------------------------------------
    std::vector<std::string> check_notices;  // every text shown, in order
    std::vector<std::pair<Point, int>> ripples;
    int move_sounds = 0;
    int relayouts = 0;
    // Counts set_pieces calls only, which lets a test tell a full redraw from a move made piece by
    // piece.
    int rebuilds = 0;
    // Holds bare call names in order, without points or codes. Many setters, such as set_selected,
    // set_targets and set_hint, add nothing here, so neighbouring entries may have had other calls
    // between them.
    std::vector<std::string> log;

    bool panel_visible(Panel p) const { return panels.count(p) != 0; }
    // Looks up with find because operator[] would insert an entry and is not available in a const
    // method. A point off the board also gives 0.
    int piece_at(int x, int y) const {
        auto it = pieces.find({x, y});
        return it == pieces.end() ? 0 : it->second;
    }
    // True when the piece views match `position` point by point.
    bool pieces_match(const BoardState& position) const {
        // Builds the map set_pieces would produce and compares it whole, so a leftover piece fails
        // the match just as a missing or wrong one does.
        std::map<std::pair<int, int>, int> expect;
        for (int y = 0; y < BoardState::ROWS; ++y)
            for (int x = 0; x < BoardState::COLS; ++x)
                if (position.board[y][x] != 0) expect[{x, y}] = position.board[y][x];
        return expect == pieces;
    }

    // --- GameView ----------------------------------------------------------------------
    void set_flipped(bool f) override {
        flipped = f;
        log.push_back(f ? "flip:on" : "flip:off");
    }
    // Selection and slide are dropped with the old pieces; targets, last move and hint stay until
    // their own calls change them.
    void set_pieces(const BoardState& position) override {
        pieces.clear();
        for (int y = 0; y < BoardState::ROWS; ++y)
            for (int x = 0; x < BoardState::COLS; ++x)
                if (position.board[y][x] != 0) pieces[{x, y}] = position.board[y][x];
        selected = Point{};
        animation.reset();
        ++rebuilds;
        log.push_back("set_pieces");
    }
    void remove_piece(Point at) override {
        pieces.erase({at.x, at.y});
        log.push_back("remove_piece");
    }
    // The order matters: the code is copied before erase invalidates the iterator, and the old
    // entry goes before the new one is written, so a move onto its own point keeps the piece. With
    // code 5 on (0, 5) and another piece on (4, 5), moving between them leaves only (4, 5) -> 5,
    // the capture needing no remove_piece. If nothing stands on `from`, the map is unchanged, yet
    // the slide still ends and the call is logged.
    void move_piece(Point from, Point to) override {
        auto it = pieces.find({from.x, from.y});
        if (it != pieces.end()) {
            int code = it->second;
            pieces.erase(it);
            pieces[{to.x, to.y}] = code;
        }
        animation.reset();
        log.push_back("move_piece");
    }
    // Replaces whatever already stands on the point.
    void add_piece(Point at, int code) override {
        pieces[{at.x, at.y}] = code;
        log.push_back("add_piece");
    }
    void set_selected(Point at, bool) override { selected = at; }
    void animate_move(Point from, Point to, int slide_ms, int fade_ms) override {
        // Overwrites a slide still in flight. Since move_piece clears this field, a slide stays
        // visible to a test only if it starts after the piece was moved.
        animation = Animation{from, to, slide_ms, fade_ms};
        log.push_back("animate_move");
    }
    void stop_animations() override {
        animation.reset();
        log.push_back("stop_animations");
    }
    void set_targets(const std::vector<Point>& moves, const std::vector<Point>& captures) override {
        move_targets = moves;
        capture_targets = captures;
    }
    void clear_targets() override {
        move_targets.clear();
        capture_targets.clear();
    }
    // Leaves the state alone; its place in the log shows when a move started relative to the piece
    // calls.
    void begin_move(Point, int) override { log.push_back("begin_move"); }
    void set_last_move(Point from, Point to, const BoardState&, int side) override {
        last_move = LastMove{from, to, side};
    }
    void clear_last_move() override { last_move.reset(); }
    void set_hint(Point from, Point to) override { hint = std::make_pair(from, to); }
    void clear_hint() override { hint.reset(); }
    void show_water_ripple(Point at, double, int side) override { ripples.emplace_back(at, side); }
    void play_move_sound() override { ++move_sounds; }
    void set_mode_text(const std::string& text) override { mode_text = text; }
    void set_turn_text(const std::string& text, TextInk ink) override { turn = {text, ink}; }
    void set_status_text(const std::string& text, TextInk ink) override { status = {text, ink}; }
    void set_restart_caption(const std::string& text) override { restart_caption = text; }
    // The same text shown twice is stored twice in check_notices, which is how a repeated
    // announcement is noticed.
    void show_check_notice(const std::string& text) override {
        check_notice_visible = true;
        check_notice_text = text;
        check_notices.push_back(text);
    }
    void hide_check_notice() override { check_notice_visible = false; }
    void set_energy_display_visible(bool v) override { energy_display_visible = v; }
    void show_result_overlay(const ResultOverlayView& o) override {
        overlay = o;
        log.push_back("show_overlay");
    }
    void hide_result_overlay() override { overlay.reset(); }
    void set_history_buttons(const HistoryButtonsView& b) override { history = b; }
    void set_trays(const TrayView& top, const TrayView& bottom) override {
        top_tray = top;
        bottom_tray = bottom;
    }
    void set_trays_visible(bool v) override { trays_visible = v; }
    void set_bottom_bar(const BottomBarView& b) override { bar = b; }
    void set_badges(const BadgesView& b) override { badges = b; }
    void show_review_panel(const ReviewPanelView& p) override { review_panel = p; }
    void hide_review_panel() override { review_panel.reset(); }
    void set_menu_visible(bool v) override {
        menu_visible = v;
        log.push_back(v ? "menu:on" : "menu:off");
    }
    void set_continue_visible(bool v) override { continue_visible = v; }
    void set_level_highlight(int level) override { level_highlight = level; }
    void set_player_side(int side) override { player_side = side; }
    // Panels form a set, so opening one twice still needs a single close, and closing one that is
    // not open does nothing.
    void set_panel_visible(Panel p, bool v) override {
        if (v)
            panels.insert(p);
        else
            panels.erase(p);
    }
    void relayout() override { ++relayouts; }
    void show_offer_dialog(const OfferDialogView& d) override { offer_dialog = d; }
    void hide_offer_dialog() override { offer_dialog.reset(); }
    // The third string is not recorded, so a test cannot check it through this view.
    void set_rules_text(const std::string& title, const std::string& text,
                        const std::string&) override {
        rules_title = title;
        rules_text = text;
    }
    void set_engine_report(const std::string& report) override { engine_report = report; }
    void quit_program() override { quit_requested = true; }
};

}  // namespace xq::testing
