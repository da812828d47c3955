#pragma once
// The game screen's layout as a pure function of the window size and what is shown, so
// the rules that carry meaning can be tested without widgets:
//   - under 600 units wide the compact layout (title centred, smaller texts, the header
//     buttons on their own row);
//   - a taller header while the energy display is shown;
//   - the menu button reads "菜单" when the header buttons are narrower than 120 units,
//     else "返回菜单";
//   - the board fits between the header and the bottom bar (or the review panel), with a
//     captured-piece tray above and below, never above 1.75 times its design size; the
//     trays scale with it but never overflow the window;
//   - the move list: a one-row strip under the header in the stacked layouts (it unfolds
//     over the board by itself), the space between the buttons and the bar in the side
//     column;
//   - a landscape window whose board would grow by moving the header and the bar aside
//     gets the side layout: header, buttons and bar (or review panel) in a column left of
//     the board, so the board and its trays take the window's whole height; in review
//     the move list, the curve and the panel share the column's foot, each shown.
#include <QRectF>
#include <QSizeF>
#include <array>

namespace xq::ui {

struct GameLayoutInput {
    bool energy_visible = false;  // an endgame is being played
    bool review_visible = false;  // the review panel replaces the bottom bar
    bool bar_visible = true;
    bool trays = true;  // room for the captured-piece trays (the layout may drop them)
};

struct GameLayout {
    static constexpr double COMPACT_WIDTH = 600.0;
    static constexpr double MAX_BOARD_SCALE = 1.75;
    static constexpr double MENU_CAPTION_WIDTH = 120.0;
    static constexpr double BOARD_DESIGN_W = 656.0;  // the board picture
    static constexpr double BOARD_DESIGN_H = 720.0;
    static constexpr double TRAY_DESIGN_W = 648.0;
    static constexpr double TRAY_DESIGN_H = 88.0;
    static constexpr double TRAY_GAP = 6.0;             // design units between tray and board
    static constexpr double BAR_H = 56.0;               // units, the bottom bar...
    static constexpr double REVIEW_COMPACT_H = 76.0;    // ...and the stacked review panel
    static constexpr double CURVE_H = 66.0;             // the review's curve, stacked...
    static constexpr double MIN_CURVE_H = 30.0;         // ...where at least this is left...
    static constexpr double REVIEW_BOARD_SHARE = 0.90;  // ...with the board at this share
    static constexpr double SIDE_CURVE_H = 120.0;       // ...and in the side column,
    static constexpr double SIDE_MIN_CURVE_H = 64.0;    // ...never under this there,
    static constexpr double SIDE_REVIEW_H = 150.0;      // ...under it the roomy panel

    static constexpr double SIDE_WIDTH = 384.0;      // units, the side layout's column...
    static constexpr double SIDE_MIN_WIDTH = 300.0;  // ...and how far it may narrow
    static constexpr double SIDE_GAP = 28.0;         // units between that column and the board
    static constexpr double MOVE_ROW_H = 32.0;       // units, one row of the move list
    static constexpr double MOVE_LIST_MIN_H = 3 * MOVE_ROW_H;  // the side column's list
    static constexpr double PIECE_GLYPH_UNITS = 34.0;          // a piece's character, board units

    double unit = 1.0;
    bool compact = false;
    bool side_column = false;        // the landscape layout: texts and buttons beside the board
    bool long_menu_caption = false;  // "返回菜单" rather than "菜单"
    QRectF header;
    QRectF title;
    QRectF mode;
    QRectF turn;
    QRectF status;
    QRectF energy;                  // empty unless shown
    std::array<QRectF, 3> buttons;  // settings, restart, menu
    QRectF tray_top;
    QRectF board;
    QRectF tray_bottom;
    QRectF bar;        // empty unless shown
    QRectF review;     // empty unless shown
    QRectF curve;      // the review's winning-chance curve above its panel; empty unless shown
    QRectF move_list;  // the strip (stacked) or the column's list (side); empty when no room
    bool move_list_foldable = false;   // the stacked strip unfolds over the board
    bool move_list_on_status = false;  // the strip stands in the status line's place
    QRectF notice;  // the check notice banner, on the header's turn and status row
    double board_scale = 1.0;
    bool trays_shown = true;  // false: the window is too small to give the trays room
    // Font pixel sizes.
    int title_font = 40;
    int text_font = 18;
    int status_font = 18;  // the status line's; a little smaller in the side column
    int button_font = 20;
    int mode_font = 15;  // the mode line under the title
    int note_font = 15;  // the window's note size (TextRoles), the floor of every text
};

GameLayout compute_game_layout(QSizeF view, const GameLayoutInput& input);

}  // namespace xq::ui
