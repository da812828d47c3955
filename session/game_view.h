#pragma once
// GameView: everything the game session (the midend behind the game screen) tells its
// views. The session owns all game state and decides every text, caption and enabled
// state; a view only draws what it is told and reports presses back to the session by
// calling its public handlers. Views know no rules: they are given legal targets and
// report board points (already converted through the board's flip).
//
// The Qt game screen implements this; tests use a recording fake. Every call happens
// on the main thread. The interface only grows: existing calls keep their meaning.
//
// Index: colours and small records · board and pieces · move animation · markers and
// effects · header texts and check notice · result overlay · trays · bottom bar and
// badges · review panel · menu and panels · dialogs.
#include <string>
#include <vector>

#include "rules/board_state.h"
#include "rules/move.h"

namespace xq {

// The colour roles the session asks for; the view maps them to its palette.
enum class TextInk {
    NORMAL,    // the screen's usual text colour
    RED,       // Red's side colour (turn text for Red)
    BLACK,     // Black's side colour (turn text for Black, Black's winner title)
    CINNABAR,  // cinnabar accent (Red's winner title, Red's tray caption, empty badge)
    INK,       // dark ink (Black's tray caption, a badge with uses left)
    DIM,       // subdued (the draw title)
    CAPTURE,   // the capture/warning colour (the check status line)
};

// The result overlay as the session fills it at the end of a game.
struct ResultOverlayView {
    std::string title;  // "红方获胜", "黑方获胜", "和棋"
    TextInk title_ink = TextInk::NORMAL;
    std::string subtitle;
    friend bool operator==(const ResultOverlayView&, const ResultOverlayView&) = default;
};

// The take-back and review controls (board and overlay share one state).
struct HistoryButtonsView {
    bool undo_enabled = false;            // board's and overlay's take-back buttons
    bool overlay_review_enabled = false;  // overlay's "复盘本局" (needs a starting position)
    std::string undo_caption;             // board button: "悔棋" / "申请悔棋"
    std::string overlay_undo_caption;     // overlay button: "悔棋继续" / "申请悔棋"
    friend bool operator==(const HistoryButtonsView&, const HistoryButtonsView&) = default;
};

// One captured-piece tray. `codes` are piece codes in capture order; the token text of a
// code comes from `captured_token_text` (session/tray_text.h). Empty: the view shows
// `placeholder` ("尚未吃子") after the caption.
struct TrayView {
    int side = 0;         // whose captures: 1 Red, -1 Black
    std::string caption;  // "红方所吃" / "黑方所吃"
    TextInk caption_ink = TextInk::NORMAL;
    std::vector<int> codes;
    std::string placeholder;
    friend bool operator==(const TrayView&, const TrayView&) = default;
};

// The bottom bar's buttons, left to right.
enum class BarButton { HINT, UNDO, REVIEW, DRAW, RESIGN };

struct BottomBarView {
    bool visible = false;  // hidden on the menu and during review
    std::vector<BarButton> buttons;
    friend bool operator==(const BottomBarView&, const BottomBarView&) = default;
};

// The hint and take-back use badges (shown only against the computer).
struct BadgesView {
    bool visible = false;  // also shows or hides the hint button itself
    int hint_uses = 0;
    int undo_uses = 0;
    TextInk hint_ink = TextInk::INK;  // CINNABAR at 0 or less
    TextInk undo_ink = TextInk::INK;
    friend bool operator==(const BadgesView&, const BadgesView&) = default;
};

// The offer dialog (top up hints or take-backs by watching an advertisement).
struct OfferDialogView {
    std::string kind;  // "hint" or "undo"
    std::string title;
    std::string description;
    std::string watch_caption;
    bool watch_enabled = true;
    friend bool operator==(const OfferDialogView&, const OfferDialogView&) = default;
};

// The review controls' state: progress "复盘  %d / %d 手" and the four step buttons.
struct ReviewPanelView {
    int index = 0;
    int total = 0;
    std::string progress_text;
    bool first_enabled = false;  // "开局"
    bool prev_enabled = false;   // "上步"
    bool next_enabled = false;   // "下步"
    bool last_enabled = false;   // "终局"
    bool slider_enabled = false;
    int slider_max = 1;  // at least 1
    friend bool operator==(const ReviewPanelView&, const ReviewPanelView&) = default;
};

// Panels laid over the game screen whose visibility the session decides (the offer
// dialog has its own calls because the session fills it).
enum class Panel {
    LEVEL_PICKER,
    RULES,
    SETTINGS,
    PRIVACY,
    CONSENT,
    DUEL,
    ENERGY_PROMPT,
    ENGINE_REPORT,
};

class GameView {
  public:
    virtual ~GameView() = default;

    // --- Board and pieces --------------------------------------------------------------
    virtual void set_flipped(bool flipped) = 0;
    // Removes every piece view and places one per occupied point of `position`
    // (also used by review to show another position). Forgets the highlight.
    virtual void set_pieces(const BoardState& position) = 0;
    // Piece views after an executed move or a take-back, placed at once.
    virtual void remove_piece(Point at) = 0;
    virtual void move_piece(Point from, Point to) = 0;  // re-index the view on `from`
    virtual void add_piece(Point at, int code) = 0;
    // Highlights the piece view on `at` and un-highlights the previous one; an invalid
    // point only un-highlights.
    virtual void set_selected(Point at, bool animate) = 0;

    // --- Move animation ----------------------------------------------------------------
    // Fades out the view on `to` (if any) over `fade_ms` and slides the view on `from`
    // to `to` over `slide_ms`. Visual only: the session keeps its own time and executes
    // (or drops) the move after its wait; the views stay indexed as before until then.
    virtual void animate_move(Point from, Point to, int slide_ms, int fade_ms) = 0;
    // Stops slides and fades; every view back on its indexed point, fully opaque.
    virtual void stop_animations() = 0;

    // --- Markers and effects -----------------------------------------------------------
    virtual void set_targets(const std::vector<Point>& moves,
                             const std::vector<Point>& captures) = 0;
    virtual void clear_targets() = 0;
    virtual void begin_move(Point from, int side) = 0;
    // `position` is the position after the move (trail marks go on its empty path points).
    virtual void set_last_move(Point from, Point to, const BoardState& position, int side) = 0;
    virtual void clear_last_move() = 0;
    virtual void set_hint(Point from, Point to) = 0;
    virtual void clear_hint() = 0;
    virtual void show_water_ripple(Point at, double scale, int side) = 0;
    virtual void play_move_sound() = 0;

    // --- Header texts and check notice -------------------------------------------------
    virtual void set_mode_text(const std::string& text) = 0;
    virtual void set_turn_text(const std::string& text, TextInk ink) = 0;
    // One line; the view cuts it with an ellipsis when too long.
    virtual void set_status_text(const std::string& text, TextInk ink) = 0;
    virtual void set_restart_caption(
        const std::string& text) = 0;  // "新开局" / "重开对局" / "再来一局"
    // Fades in, stays, fades out and hides; a new notice cancels a running one.
    virtual void show_check_notice(const std::string& text) = 0;
    virtual void hide_check_notice() = 0;
    virtual void set_energy_display_visible(bool visible) = 0;

    // --- Result overlay ----------------------------------------------------------------
    virtual void show_result_overlay(const ResultOverlayView& overlay) = 0;
    virtual void hide_result_overlay() = 0;
    virtual void set_history_buttons(const HistoryButtonsView& buttons) = 0;

    // --- Trays -------------------------------------------------------------------------
    // `top` is the side at the top of the board (Black unless flipped).
    virtual void set_trays(const TrayView& top, const TrayView& bottom) = 0;
    virtual void set_trays_visible(bool visible) = 0;

    // --- Bottom bar and badges ---------------------------------------------------------
    virtual void set_bottom_bar(const BottomBarView& bar) = 0;
    virtual void set_badges(const BadgesView& badges) = 0;

    // --- Review panel ------------------------------------------------------------------
    virtual void show_review_panel(const ReviewPanelView& panel) = 0;  // also updates it
    virtual void hide_review_panel() = 0;

    // --- Menu and panels ---------------------------------------------------------------
    // The menu over the game screen; while it is shown the game view (background, board,
    // trays) is switched off.
    virtual void set_menu_visible(bool visible) = 0;
    virtual void set_continue_visible(bool visible) = 0;  // "继续上次棋局"
    virtual void set_level_highlight(int level) = 0;      // level picker's apply_difficulty
    virtual void set_player_side(int side) = 0;           // level picker's side choice
    virtual void set_panel_visible(Panel panel, bool visible) = 0;
    // Recomputes the layout from what is visible now (compact width, header height,
    // review panel in place of the bottom bar, board scale).
    virtual void relayout() = 0;

    // --- Dialogs -----------------------------------------------------------------------
    virtual void show_offer_dialog(const OfferDialogView& dialog) = 0;
    virtual void hide_offer_dialog() = 0;
    // Contents of the rules text and the engine report; shown and hidden as panels.
    virtual void set_rules_text(const std::string& title, const std::string& text,
                                const std::string& button) = 0;
    virtual void set_engine_report(const std::string& report) = 0;
    // Leaves the program (the menu's exit button, after the game was saved).
    virtual void quit_program() = 0;
};

}  // namespace xq
