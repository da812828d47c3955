#include "ui/game_layout.h"

#include <algorithm>
#include <cmath>

#include "ui/ink_ui.h"

namespace xq::ui {

namespace {
// Width of the title "青岚弈苑" in brush-font ems, with a little room for the side bearings.
constexpr double TITLE_EMS = 4.2;
}  // namespace

GameLayout compute_game_layout(QSizeF view, const GameLayoutInput& in) {
    GameLayout L;
    const double w = std::max(1.0, view.width());
    const double h = std::max(1.0, view.height());
    // The page unit follows the width; a short, wide window (a landscape desktop) would
    // then spend its height on chrome, so the unit also stays within the height's share.
    const double u = std::min(InkUI::unit(QSizeF(w, h)), std::max(0.8, h / 560.0));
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
        L.text_font = int(std::lround(15 * u));
        L.button_font = int(std::lround(17 * u));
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
        L.title_font = int(std::lround(38 * u));
        L.text_font = int(std::lround(18 * u));
        L.button_font = int(std::lround(20 * u));
        const double title_h = 54 * u, line_h = 26 * u, button_h = 46 * u;
        const double bw = std::min(150.0 * u, (cw * 0.62 - 2 * gap) / 3.0);
        const double buttons_w = 3 * bw + 2 * gap;
        L.title = QRectF(x0, y, cw - buttons_w - gap, title_h);
        // The buttons keep their share of a narrow header; the four-character title
        // then gives up size rather than being cut under them.
        L.title_font = std::min(L.title_font, int(std::floor(L.title.width() / TITLE_EMS)));
        for (int i = 0; i < 3; ++i) {
            L.buttons[i] = QRectF(x0 + cw - buttons_w + i * (bw + gap),
                                  y + (title_h - button_h) / 2, bw, button_h);
        }
        y += title_h;
        L.mode = QRectF(x0, y, cw, line_h);
        y += line_h;
        const double turn_w = std::min(cw * 0.3, 140.0 * u);
        L.turn = QRectF(x0, y, turn_w, line_h + 4 * u);
        L.status = QRectF(x0 + turn_w + gap, y, cw - turn_w - gap, line_h + 4 * u);
        y += line_h + 4 * u;
        if (in.energy_visible) {
            y += gap;
            L.energy = QRectF(x0, y, cw, 40 * u);
            y += 40 * u;
        }
    }
    L.header = QRectF(0, 0, w, y + gap);
    L.long_menu_caption = L.buttons[2].width() >= GameLayout::MENU_CAPTION_WIDTH;
    // The longest header caption has four characters; keep it inside its frame (the
    // frame's side margins are 14 each).
    const int fit =
        int(std::floor((L.buttons[2].width() - 30.0) / (L.long_menu_caption ? 4.3 : 3.3)));
    L.button_font = std::max(10, std::min(L.button_font, fit));

    // 2. Bottom bar or review panel.
    const double bottom_margin = std::min(content.top(), 14.0 * u);
    double bottom = h - bottom_margin;
    if (in.review_visible) {
        const double rh = 150 * u;
        L.review = QRectF(x0, bottom - rh, cw, rh);
        bottom = L.review.top();
    } else if (in.bar_visible) {
        const double bh = 56 * u;
        L.bar = QRectF(x0, bottom - bh, cw, bh);
        bottom = L.bar.top();
    }

    // 3. Board with its two trays, centred in what is left.
    const double area_top = L.header.bottom();
    const double area_h = std::max(1.0, bottom - gap - area_top);
    const double area_w = std::max(1.0, w - 8 * u);
    const double column_h =
        GameLayout::BOARD_DESIGN_H + 2 * (GameLayout::TRAY_DESIGN_H + GameLayout::TRAY_GAP);
    double s = std::min(
        {GameLayout::MAX_BOARD_SCALE, area_w / GameLayout::BOARD_DESIGN_W, area_h / column_h});
    s = std::max(s, 0.05);
    L.board_scale = s;
    const double bw = GameLayout::BOARD_DESIGN_W * s, bh = GameLayout::BOARD_DESIGN_H * s;
    const double tw = std::min(GameLayout::TRAY_DESIGN_W * s, w - 2 * 4 * u);
    const double th = GameLayout::TRAY_DESIGN_H * s * (tw / (GameLayout::TRAY_DESIGN_W * s));
    const double total = bh + 2 * (th + GameLayout::TRAY_GAP * s);
    double cy = area_top + std::max(0.0, (area_h - total) / 2.0);
    const double cx = w / 2.0;
    L.tray_top = QRectF(cx - tw / 2, cy, tw, th);
    cy += th + GameLayout::TRAY_GAP * s;
    L.board = QRectF(cx - bw / 2, cy, bw, bh);
    cy += bh + GameLayout::TRAY_GAP * s;
    L.tray_bottom = QRectF(cx - tw / 2, cy, tw, th);

    // 4. The check notice: a banner over the top part of the board.
    const double nw = std::min(bw * 0.62, 420.0 * u), nh = std::max(40.0 * u, 64.0 * s);
    L.notice = QRectF(cx - nw / 2, L.board.top() + 88.0 * s, nw, nh);
    return L;
}

}  // namespace xq::ui
