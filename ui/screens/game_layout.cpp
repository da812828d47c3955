#include "ui/screens/game_layout.h"

#include <algorithm>
#include <cmath>

#include "ui/kit/ink_ui.h"
#include "ui/kit/text_roles.h"

namespace xq::ui {

namespace {

constexpr double PIECE_GLYPH_UNITS = GameLayout::PIECE_GLYPH_UNITS;

// Width of the title "青岚弈苑" in brush-font ems, with a little room for the side bearings.
constexpr double TITLE_EMS = 4.2;

// The page unit follows the width; a short, wide window (a landscape desktop) would
// then spend its height on chrome, so the unit also stays within the height's share.
double page_unit(double w, double h) {
    return std::min(InkUI::unit(QSizeF(w, h)), std::max(0.8, h / 560.0));
}

double column_design_height(bool trays = true) {
    if (!trays) return GameLayout::BOARD_DESIGN_H;
    return GameLayout::BOARD_DESIGN_H + 2 * (GameLayout::TRAY_DESIGN_H + GameLayout::TRAY_GAP);
}

// The wide header's texts from `y` down in a column of width `cw`: title, mode line,
// turn and status, the energy display. Returns the y below them.
double wide_header_texts(GameLayout& L, const GameLayoutInput& in, double x0, double y, double cw,
                         double title_w, bool status_own_row = false) {
    const double u = L.unit, gap = 6.0 * u;
    L.title_font = int(std::lround(38 * u));
    L.text_font = L.status_font = int(std::lround(18 * u));
    const double title_h = 54 * u, line_h = 26 * u;
    L.title = QRectF(x0, y, title_w, title_h);
    // Next to buttons that keep their share of a narrow header the four-character title
    // gives up size rather than being cut under them.
    L.title_font = std::min(L.title_font, int(std::floor(title_w / TITLE_EMS)));
    y += title_h;
    L.mode = QRectF(x0, y, cw, line_h);
    y += line_h;
    if (status_own_row) {
        // A narrow column has the height to spare: the status line (hints, messages)
        // gets the column's whole width under the turn text instead of being cut.
        L.turn = QRectF(x0, y, cw, line_h + 4 * u);
        y += line_h + 4 * u;
        L.status = QRectF(x0, y, cw, line_h + 4 * u);
        L.status_font = int(std::lround(16 * u));
    } else {
        const double turn_w = std::min(cw * 0.3, 140.0 * u);
        L.turn = QRectF(x0, y, turn_w, line_h + 4 * u);
        L.status = QRectF(x0 + turn_w + gap, y, cw - turn_w - gap, line_h + 4 * u);
    }
    y += line_h + 4 * u;
    if (in.energy_visible) {
        y += gap;
        L.energy = QRectF(x0, y, cw, 40 * u);
        y += 40 * u;
    }
    return y;
}

// The header's and the bar's captions are in the button role's size, like every
// button of the kit. The menu caption follows the buttons' width, and the longest caption
// (four characters) stays inside its frame, whose side margins are 14 each. The long
// caption is used only where it fits at the button size: "菜单" at a readable size beats
// "返回菜单" squeezed.
void fit_button_captions(GameLayout& L, QSizeF view) {
    const int wanted = TextRoles::px(TextRole::BUTTON, view);
    const double room = L.buttons[2].width() - 30.0;
    L.long_menu_caption =
        L.buttons[2].width() >= GameLayout::MENU_CAPTION_WIDTH && room / 4.3 >= wanted;
    const int fit = int(std::floor(room / (L.long_menu_caption ? 4.3 : 3.3)));
    L.button_font = std::max(10, std::min(wanted, fit));
}

// No text of the screen below the note size of the window.
void apply_note_floor(GameLayout& L, int note_px) {
    L.text_font = std::max(L.text_font, note_px);
    L.status_font = std::max(L.status_font, note_px);
    L.mode_font = std::max(int(std::lround(L.text_font * 0.85)), note_px);
    L.note_font = note_px;
}

// The board at scale `s` with a tray above and below, horizontally centred on `cx`, from
// `top` down; trays are never wider than `max_tray_w`.
void place_board(GameLayout& L, double s, double cx, double top, double max_tray_w) {
    L.board_scale = s;
    if (!L.trays_shown) {
        L.board = QRectF(cx - GameLayout::BOARD_DESIGN_W * s / 2, top,
                         GameLayout::BOARD_DESIGN_W * s, GameLayout::BOARD_DESIGN_H * s);
        L.tray_top = L.tray_bottom = QRectF();
        return;
    }
    const double bw = GameLayout::BOARD_DESIGN_W * s, bh = GameLayout::BOARD_DESIGN_H * s;
    const double tw = std::min(GameLayout::TRAY_DESIGN_W * s, max_tray_w);
    const double th = GameLayout::TRAY_DESIGN_H * tw / GameLayout::TRAY_DESIGN_W;
    double cy = top;
    L.tray_top = QRectF(cx - tw / 2, cy, tw, th);
    cy += th + GameLayout::TRAY_GAP * s;
    L.board = QRectF(cx - bw / 2, cy, bw, bh);
    cy += bh + GameLayout::TRAY_GAP * s;
    L.tray_bottom = QRectF(cx - tw / 2, cy, tw, th);
}

// The check notice stands on the header's turn and status row, which it speaks for while
// it shows: anywhere on the board it hid pieces (over the top rows the very king and
// guards it named, over the river the soldiers and chariots that stand there).
void place_notice(GameLayout& L) {
    const QRectF row = L.turn.united(L.status);
    const double nh = std::max(row.height(), 36.0 * L.unit);
    const double nw = std::min(row.width(), 420.0 * L.unit);
    L.notice = QRectF(row.center().x() - nw / 2, row.center().y() - nh / 2, nw, nh);
}

double group_height(double s, double tray_w, bool trays = true) {
    if (!trays) return GameLayout::BOARD_DESIGN_H * s;
    return GameLayout::BOARD_DESIGN_H * s +
           2 * (GameLayout::TRAY_DESIGN_H * tray_w / GameLayout::TRAY_DESIGN_W +
                GameLayout::TRAY_GAP * s);
}

// Portrait and narrow windows: header on top, the board with its trays below it, the bar
// (or the review panel) at the bottom.
GameLayout stacked_layout(double w, double h, const GameLayoutInput& in) {
    GameLayout L;
    L.trays_shown = in.trays;
    const double u = page_unit(w, h);
    L.unit = u;
    L.compact = w < GameLayout::COMPACT_WIDTH;
    const QRectF content = InkUI::content_rect(QSizeF(w, h), 840.0);
    const double x0 = content.left(), cw = content.width();
    const double top = std::min(content.top(), 14.0 * u);  // the header sits high
    const double gap = 6.0 * u;

    // 1. Header.
    double y = top;
    if (L.compact) {
        L.title_font = int(std::lround(28 * u));
        L.text_font = L.status_font = int(std::lround(15 * u));
        const double title_h = 40 * u, line_h = 22 * u, button_h = 44 * u;
        L.title = QRectF(x0, y, cw, title_h);  // centred by the widget's alignment
        y += title_h;
        L.mode = QRectF(x0, y, cw, line_h);
        y += line_h;
        const double turn_w = std::min(cw * 0.38, 120.0 * u);
        L.turn = QRectF(x0, y, turn_w, line_h + 4 * u);
        L.status = QRectF(x0 + turn_w + gap, y, cw - turn_w - gap, line_h + 4 * u);
        y += line_h + 4 * u + gap;
        if (in.energy_visible) {
            L.energy = QRectF(x0, y, cw, 36 * u);
            y += 36 * u + gap;
        }
        const double bw = (cw - 2 * gap) / 3.0;
        for (int i = 0; i < 3; ++i) L.buttons[i] = QRectF(x0 + i * (bw + gap), y, bw, button_h);
        y += button_h;
    } else {
        const double button_h = 46 * u, title_h = 54 * u;
        // Wide enough for a three-character caption at the button size (frame margins
        // 15 each), taking from the title's share where the width unit falls behind the
        // role sizes (tall phones, 4K).
        const double caption_w = TextRoles::px(TextRole::BUTTON, QSizeF(w, h)) * 3.3 + 32.0;
        const double bw = std::max(std::min(150.0 * u, (cw * 0.62 - 2 * gap) / 3.0),
                                   std::min(caption_w, (cw * 0.8 - 2 * gap) / 3.0));
        const double buttons_w = 3 * bw + 2 * gap;
        for (int i = 0; i < 3; ++i) {
            L.buttons[i] = QRectF(x0 + cw - buttons_w + i * (bw + gap),
                                  y + (title_h - button_h) / 2, bw, button_h);
        }
        y = wide_header_texts(L, in, x0, y, cw, cw - buttons_w - gap);
    }
    L.header = QRectF(0, 0, w, y + gap);
    fit_button_captions(L, QSizeF(w, h));

    // 2. Bottom bar or review panel.
    const double bottom_margin = std::min(content.top(), 14.0 * u);
    double bottom = h - bottom_margin;
    if (in.review_visible) {
        // The compact review panel, standing lower than the bar, costs the board only a
        // few units of height.
        // Its one row of five buttons needs their captions (18-unit font) plus the
        // buttons' fixed 30 px of padding; a narrower window keeps the roomy panel.
        const bool fits = cw >= 204.0 * u + 5 * 30.0;
        const double rh = fits ? GameLayout::REVIEW_COMPACT_H * u : 124.0 * u;
        const double foot = fits ? h - std::min(bottom_margin, 6.0 * u) : bottom;
        L.review = QRectF(x0, foot - rh, cw, rh);
        bottom = L.review.top();
    } else if (in.bar_visible) {
        const double bh = GameLayout::BAR_H * u;
        L.bar = QRectF(x0, bottom - bh, cw, bh);
        bottom = L.bar.top();
    }

    // 3. Board with its two trays, centred in what is left.
    double area_top = L.header.bottom();
    double area_h = std::max(1.0, bottom - gap - area_top);
    const double area_w = std::max(1.0, w - 8 * u);
    double s = std::min({GameLayout::MAX_BOARD_SCALE, area_w / GameLayout::BOARD_DESIGN_W,
                         area_h / column_design_height(in.trays)});
    s = std::max(s, 0.05);
    const double tray_w = std::min(GameLayout::TRAY_DESIGN_W * s, w - 2 * 4 * u);
    // In review the analysis curve stands above the panel in the height the board leaves
    // at the size it has in play; the move list then shows in the status line's place.
    // Where too little height is left the curve is not shown.
    if (in.review_visible) {
        GameLayoutInput play = in;
        play.review_visible = false;
        play.bar_visible = true;
        const double playing = stacked_layout(w, h, play).board_scale;
        double sr = std::min(s, playing);
        double tr = std::min(GameLayout::TRAY_DESIGN_W * sr, w - 2 * 4 * u);
        // Without trays (a small window gives their room to the board) only the board
        // stands between the header and the curve.
        const auto room = [&](double scale, double trays_w) {
            return area_h - group_height(scale, trays_w, in.trays) - gap;
        };
        // The least curve is met within rounding: the board's size just fitted to it
        // leaves it a hair short (405x721 lost its curve so).
        const double least = GameLayout::MIN_CURVE_H * u - 1e-6;
        double ch = std::min(GameLayout::CURVE_H * u, room(sr, tr));
        if (ch < least) {
            // The board gives up a little of its size (at most what review may cost it).
            const double fit =
                (area_h - GameLayout::MIN_CURVE_H * u - gap) / column_design_height(in.trays);
            sr = std::max(GameLayout::REVIEW_BOARD_SHARE * playing, std::min(sr, fit));
            tr = std::min(GameLayout::TRAY_DESIGN_W * sr, w - 2 * 4 * u);
            ch = std::min(GameLayout::CURVE_H * u, room(sr, tr));
        }
        if (ch >= least) {
            L.curve = QRectF(x0, bottom - gap / 2 - ch, cw, ch);
            area_h -= ch + gap;
            L.move_list = L.status;
            L.move_list_on_status = true;
            L.move_list_foldable = true;
            place_board(L, sr, w / 2.0,
                        area_top + std::max(0.0, (area_h - group_height(sr, tr, in.trays)) / 2.0),
                        tr);
            return L;
        }
    }
    // The move list's strip under the header: in the height the board leaves, else taken
    // from the board. In review the board keeps the size it had in play (the panel is
    // taller than the bar), so where it would shrink the strip takes the status line's
    // place instead, whose text (the move shown) it repeats.
    const double strip_h = GameLayout::MOVE_ROW_H * u;
    double tray = tray_w;
    auto scale_for = [&](double height) {
        return std::max(0.05,
                        std::min({GameLayout::MAX_BOARD_SCALE, area_w / GameLayout::BOARD_DESIGN_W,
                                  height / column_design_height(in.trays)}));
    };
    bool under_header = area_h - group_height(s, tray_w, in.trays) >= strip_h + gap;
    if (!under_header) {
        double shrunk = scale_for(area_h - strip_h - gap);
        if (in.review_visible) {
            GameLayoutInput play = in;
            play.review_visible = false;
            play.bar_visible = true;
            const double playing = stacked_layout(w, h, play).board_scale;
            if (shrunk >= 0.97 * playing) {
                s = std::min(shrunk, playing);
                under_header = true;
            } else {
                s = std::min(s, playing);
                L.move_list = L.status;
                L.move_list_on_status = true;
            }
        } else {
            s = shrunk;
            under_header = true;
        }
        tray = std::min(GameLayout::TRAY_DESIGN_W * s, w - 2 * 4 * u);
    }
    if (under_header) {
        L.move_list = QRectF(x0, area_top, cw, strip_h);
        area_top += strip_h + gap;
        area_h -= strip_h + gap;
    }
    L.move_list_foldable = true;
    place_board(L, s, w / 2.0,
                area_top + std::max(0.0, (area_h - group_height(s, tray, in.trays)) / 2.0), tray);
    return L;
}

// Landscape windows: the board and its trays take the window's height; title, texts,
// header buttons and, at the foot, the bar or the review panel stand in a column on the
// left; the pair is centred. Board scale 0 when the column does not fit beside the board.
GameLayout side_layout(double w, double h, const GameLayoutInput& in) {
    GameLayout L;
    const double u = page_unit(w, h);
    L.unit = u;
    L.side_column = true;
    const double margin_x = 18.0 * u, margin_y = 14.0 * u, gap = 6.0 * u;
    const double side_gap = GameLayout::SIDE_GAP * u;
    const double tall =
        std::min(GameLayout::MAX_BOARD_SCALE, (h - 2 * margin_y) / column_design_height());
    // A window that is only a little wider than tall narrows the column before the board.
    const double side_w =
        std::clamp(w - 2 * margin_x - side_gap - GameLayout::BOARD_DESIGN_W * tall,
                   GameLayout::SIDE_MIN_WIDTH * u, GameLayout::SIDE_WIDTH * u);
    const double s =
        std::min(tall, (w - 2 * margin_x - side_w - side_gap) / GameLayout::BOARD_DESIGN_W);
    if (s <= 0.05) return L;
    const double bw = GameLayout::BOARD_DESIGN_W * s;
    const double tray_w = GameLayout::TRAY_DESIGN_W * s;
    const double group_h = group_height(s, tray_w);
    const double left = (w - (side_w + side_gap + bw)) / 2.0;
    const double top = (h - group_h) / 2.0, bottom = top + group_h;
    place_board(L, s, left + side_w + side_gap + bw / 2.0, top, tray_w);

    // The column: texts, then the three header buttons in a row.
    double y = wide_header_texts(L, in, left, top, side_w, side_w, true);
    y += 3 * gap;
    const double button_h = 46 * u, button_w = (side_w - 2 * gap) / 3.0;
    for (int i = 0; i < 3; ++i)
        L.buttons[i] = QRectF(left + i * (button_w + gap), y, button_w, button_h);
    y += button_h;
    L.header = QRectF(left, top, side_w, y - top);
    fit_button_captions(L, QSizeF(w, h));
    double foot = y;
    const double list_top = y + 3 * gap, list_min = GameLayout::MOVE_LIST_MIN_H * u;
    if (in.review_visible) {
        // The move list, the curve and the review panel share the column's foot. The
        // roomy panel only where the list and a full curve still fit beside it, else the
        // compact one (its row of five buttons fits any column); the curve gives up
        // height down to its least before the list would go.
        auto curve_room = [&](double panel_h) {
            return bottom - panel_h - gap - (list_top + list_min + 3 * gap);
        };
        const bool compact_fits = side_w >= 204.0 * u + 5 * 30.0;
        double rh = GameLayout::SIDE_REVIEW_H * u;
        if (curve_room(rh) < GameLayout::SIDE_CURVE_H * u && compact_fits)
            rh = GameLayout::REVIEW_COMPACT_H * u;
        L.review = QRectF(left, bottom - rh, side_w, rh);
        const double ch = std::clamp(curve_room(rh), GameLayout::SIDE_MIN_CURVE_H * u,
                                     GameLayout::SIDE_CURVE_H * u);
        L.curve = QRectF(left, L.review.top() - gap - ch, side_w, ch);
        foot = L.curve.top();
    } else if (in.bar_visible) {
        L.bar = QRectF(left, bottom - GameLayout::BAR_H * u, side_w, GameLayout::BAR_H * u);
        foot = L.bar.top();
    }
    if (foot < y + gap) L.board_scale = 0.0;  // the column is too short for the window
    // The move list fills the column between the buttons and the bar when it has room.
    const QRectF list(left, list_top, side_w, foot - 3 * gap - list_top);
    if (list.height() >= list_min - 1e-6) L.move_list = list;
    return L;
}

}  // namespace

GameLayout compute_game_layout(QSizeF view, const GameLayoutInput& in) {
    const double w = std::max(1.0, view.width());
    const double h = std::max(1.0, view.height());
    const int note_px = TextRoles::px(TextRole::NOTE, QSizeF(w, h));
    GameLayout stacked = stacked_layout(w, h, in);
    if (in.trays && PIECE_GLYPH_UNITS * stacked.board_scale + 0.5 < note_px) {
        // A board drawn so small that its pieces' characters fall below the note size
        // gives the captured-piece trays' room to the board (the move list still tells
        // every capture).
        GameLayoutInput bare = in;
        bare.trays = false;
        stacked = stacked_layout(w, h, bare);
        stacked.trays_shown = false;
    }
    place_notice(stacked);
    apply_note_floor(stacked, note_px);
    if (stacked.compact || w <= h) return stacked;
    // Moving the chrome aside pays only when it lets the board grow noticeably.
    GameLayout side = side_layout(w, h, in);
    place_notice(side);
    apply_note_floor(side, note_px);
    return side.board_scale > stacked.board_scale * 1.08 ? side : stacked;
}

}  // namespace xq::ui
