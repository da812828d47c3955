#pragma once
// GameScreenModel: everything the game screen shows, as one value that the game session
// (the midend behind the screen) publishes after each change, plus ScreenEffect, the
// short one-shot events that are not state (a move's slide, a capture's fade, a ripple,
// the move sound, the check notice, leaving the program). The session owns all game
// state and decides every text, caption and enabled state; a screen only draws the
// latest model, plays the effects in order and reports presses back through the
// session's public commands. Screens know no rules: they are given legal targets and
// report board points (already converted through the board's flip).
//
// The Qt window renders these; tests record the models and effects. Everything happens
// on the main thread.
//
// Index: colours and small records · the model · effects · the sink a screen implements.
#include <optional>
#include <set>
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
    // The reviewed game's analysis of the player's moves (mistakes, blunders, accuracy);
    // "" until a review has analysed the whole game.
    std::string analysis;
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
    std::string hint_text;  // what each badge shows (use_badge_text of the count)
    std::string undo_text;
    friend bool operator==(const BadgesView&, const BadgesView&) = default;
};

// A badge's text for a count of uses: the count up to 99, "99+" above (a round badge has
// room for three characters), "0" for a negative count.
std::string use_badge_text(int uses);

// The offer dialog (top up hints or take-backs by watching an advertisement).
struct OfferDialogView {
    std::string kind;  // "hint" or "undo"
    std::string title;
    std::string description;
    std::string watch_caption;
    bool watch_enabled = true;
    bool watch_visible = true;  // false where no video can be watched in this version
    friend bool operator==(const OfferDialogView&, const OfferDialogView&) = default;
};

// A question before the game on the board (or the unfinished one kept for 继续上次棋局)
// is thrown away: title, text and two buttons, the left one going ahead.
struct ConfirmView {
    std::string title, text;
    std::string accept_caption, reject_caption;
    friend bool operator==(const ConfirmView&, const ConfirmView&) = default;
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

// The review's analysis under the board: how far it got, Red's winning chance in every
// analysed position (0..1, from the start), the marks of the judged moves (marks[i] is
// the move that led to position i + 1) and the position shown. A click on the curve
// seeks through the session's seek_review.
struct ReviewCurveView {
    int analysed = 0;
    int total = 0;                    // positions: moves + 1
    std::string progress_text;        // "分析中  12 / 101" while it runs, "" when done
    std::vector<double> red_chances;  // 0..1, one per analysed position
    std::vector<int> marks;           // per move: 0 fine, 1 mistake, 2 blunder
    int index = 0;
    std::string note;  // the shown move's mark and better move ("失误  更佳：…"), or ""
    friend bool operator==(const ReviewCurveView&, const ReviewCurveView&) = default;
};

// An arrow on the board from one point to another (the review's better move).
struct MoveArrowView {
    Point from, to;
    friend bool operator==(const MoveArrowView&, const MoveArrowView&) = default;
};

// Panels laid over the game screen whose visibility the session decides (the offer
// dialog is a field of its own because the session fills it).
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

// One line of text and its colour.
struct ScreenText {
    std::string text;
    TextInk ink = TextInk::NORMAL;
    friend bool operator==(const ScreenText&, const ScreenText&) = default;
};

// The last move's ink marks (the trail goes on the empty path points of the shown board).
struct LastMoveView {
    Point from, to;
    int side = 0;
    friend bool operator==(const LastMoveView&, const LastMoveView&) = default;
};

// The hint's two rings.
struct HintView {
    Point from, to;
    friend bool operator==(const HintView&, const HintView&) = default;
};

// The energy display in the header while an endgame is played: a bar from 0 to
// `maximum` filled to `current`, the count and the time until the refill.
struct EnergyDisplayView {
    std::string caption;  // "精力"
    int current = 0;
    int maximum = 0;
    std::string count_text;  // "%d / %d"
    std::string countdown;   // "恢复  HH:MM:SS", or "精力已满"
    friend bool operator==(const EnergyDisplayView&, const EnergyDisplayView&) = default;
};

// The notice over the top of the board when a puzzle's entry cost a point. The screen
// plays it from the moment it appears: it fades in while growing and rising, holds, and
// fades out; the session takes it away when the whole run is over. `serial` grows with
// every notice, so a new one restarts a running one even with the same text.
struct EnergyNoticeView {
    static constexpr int FADE_IN_MS = 160;
    static constexpr int GROW_MS = 200;
    static constexpr double GROW_FROM = 0.82;  // of full size
    static constexpr int RISE_MS = 420;
    static constexpr double RISE_FROM = 10.0;  // design units below its place
    static constexpr double RISE_TO = -8.0;    // ... and above it at the end of the rise
    static constexpr int HOLD_MS = 620;        // after the rise
    static constexpr int FADE_OUT_MS = 300;
    static constexpr int TOTAL_MS = RISE_MS + HOLD_MS + FADE_OUT_MS;

    std::string text;
    int serial = 0;
    friend bool operator==(const EnergyNoticeView&, const EnergyNoticeView&) = default;
};

// One row of the move list: "1. 砲二平五  馬八进七". A game that starts with Black to move
// opens with "1. …  " and Black's move.
struct MovePair {
    int number = 0;
    int first_ply = 0;  // index of the pair's first move in the game (-1: Black opened)
    std::string red;    // "" for the leading gap of a game that Black opened
    std::string black;  // "" while Black has not answered
    friend bool operator==(const MovePair&, const MovePair&) = default;
};

// The move list: every move of the game in Chinese notation, in pairs. The move that led
// to the position shown (`played` - 1) is marked; during review a press on a move seeks
// to the position after it.
struct MoveListView {
    std::vector<MovePair> pairs;
    int played = 0;  // moves shown as played: the game's length, or the review's index
    bool seekable = false;
    // During review, the analysis's marks of the moves (marks[ply]: 0 fine, 1 mistake,
    // 2 blunder; 0 for a move not judged yet).
    std::vector<int> marks;
    friend bool operator==(const MoveListView&, const MoveListView&) = default;
};

// The pieces of an empty board: what the screen shows before the first game.
inline BoardState empty_board() {
    BoardState b;
    for (auto& row : b.board) row.fill(BoardState::EMPTY);
    return b;
}

struct GameScreenModel {
    // --- Board and markers ---------------------------------------------------------------
    bool flipped = false;
    BoardState pieces = empty_board();  // the position shown (the game's, or review's)
    Point selected;                     // highlighted piece, invalid for none
    std::vector<Point> move_targets, capture_targets;
    std::optional<LastMoveView> last_move;
    std::optional<HintView> hint;

    // --- Header --------------------------------------------------------------------------
    std::string mode_text;
    ScreenText turn;
    ScreenText status;            // one line; the screen cuts it with an ellipsis
    std::string restart_caption;  // "新开局" / "重开对局" / "再来一局"
    bool energy_display_visible = false;
    EnergyDisplayView energy_display;  // filled while visible
    std::optional<EnergyNoticeView> energy_notice;

    // --- Result overlay, trays, bottom bar -----------------------------------------------
    std::optional<ResultOverlayView> overlay;  // shown while set
    HistoryButtonsView history;
    TrayView top_tray, bottom_tray;  // `top`: the side at the top (Black unless flipped)
    bool trays_visible = true;
    BottomBarView bar;
    BadgesView badges;
    std::optional<ReviewPanelView> review_panel;  // shown while set, in place of the bar
    MoveListView move_list;
    std::optional<ReviewCurveView> review_curve;  // under the board while reviewing
    std::optional<MoveArrowView> better_move;     // the shown marked move's better move

    // --- Menu, panels, dialogs -----------------------------------------------------------
    // While the menu is shown the game view (background, board, trays) is switched off.
    bool menu_visible = false;
    bool continue_visible = false;  // "继续上次棋局"
    // A message the player must read on the menu (the old save could not be read, a saved
    // game could not be restored), in a small notice with "知道了"; empty for none.
    std::string menu_notice;
    int level_highlight = -1;  // the level picker's chosen level
    int player_side = 0;       // the level picker's side choice
    std::set<Panel> panels;    // the open panels
    std::optional<OfferDialogView> offer_dialog;
    std::optional<ConfirmView> confirm;  // shown while set, over every page

    bool panel_visible(Panel p) const { return panels.count(p) != 0; }
    friend bool operator==(const GameScreenModel&, const GameScreenModel&) = default;
};

// A one-shot event. Visual only: the session keeps its own time and executes (or drops) a
// move after its wait; until the next model the pieces stay where the model put them.
struct ScreenEffect {
    enum class Kind {
        // `side`'s piece on `from` lifts (its origin ink) and slides to `to` over
        // `duration_ms`.
        ANIMATE_MOVE,
        // The piece on `at` fades out over `duration_ms` (a capture in flight).
        FADE_CAPTURE,
        // Slides and fades stop; every piece back on its point, fully opaque.
        STOP_ANIMATIONS,
        // Water rings of `side` where a piece landed, `scale` times the usual size.
        RIPPLE,
        MOVE_SOUND,
        // The check banner with `text` fades in, stays and fades out; a new one cancels a
        // running one.
        CHECK_NOTICE,
        HIDE_CHECK_NOTICE,
        // Leave the program (the menu's exit, after the game was saved).
        QUIT,
    };
    Kind kind = Kind::MOVE_SOUND;
    Point from, to;  // ANIMATE_MOVE
    Point at;        // FADE_CAPTURE, RIPPLE
    int side = 0;
    int duration_ms = 0;
    double scale = 1.0;
    std::string text;
    friend bool operator==(const ScreenEffect&, const ScreenEffect&) = default;
};

// What a screen implements: the latest model, then each effect as it happens.
class GameScreenSink {
  public:
    virtual ~GameScreenSink() = default;
    virtual void show(const GameScreenModel& model) = 0;
    virtual void play(const ScreenEffect& effect) = 0;
};

}  // namespace xq
