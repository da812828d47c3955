/*
 * Shows a game from a model and reports the player's presses as signals, without applying them to
 * the game itself. render compares the new model with the last one, kept in _shown, and passes on
 * the differences, while play runs one-off effects such as a sliding piece. Setters that change
 * how much room is needed store their value and call relayout, which computes _layout from the
 * window size and places the widgets; _apply_bar and _place_move_list work from that stored
 * layout. handle_key sends keys down the same signal paths as the buttons.
 */
#include "ui/screens/game_screen.h"

#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <algorithm>

#include "ui/board/board_view.h"
#include "ui/board/captured_tray.h"
#include "ui/board/check_notice.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/fonts.h"
#include "ui/kit/ink_ui.h"
#include "ui/kit/palette.h"
#include "ui/kit/panel_host.h"
#include "ui/kit/text_roles.h"
#include "ui/panels/result_overlay.h"
#include "ui/screens/energy_notice_banner.h"
#include "ui/screens/game_background.h"
#include "ui/screens/game_energy_band.h"
#include "ui/screens/game_review_panel.h"
#include "ui/screens/move_list_panel.h"
#include "ui/screens/review_curve.h"

namespace xq::ui {

namespace {

QString q(const std::string& s) {
    return QString::fromStdString(s);
}

// The window's theme sheet colours every widget's text, which overrides a palette; a
// label's own sheet wins over the inherited one.
void set_text_colour(QLabel* l, const QColor& c) {
    // QColor::name gives #rrggbb without alpha, so the text is opaque whatever alpha the colour
    // carries.
    l->setStyleSheet(
        QStringLiteral("QLabel { color: %1; background: transparent; }").arg(c.name()));
}

const char* bar_caption(BarButton b) {
    switch (b) {
        case BarButton::HINT:
            return "提示";
        case BarButton::UNDO:
            return "悔棋";
        case BarButton::REVIEW:
            return "复盘";
        case BarButton::DRAW:
            return "求和";
        case BarButton::RESIGN:
            return "认输";
    }
    return "";
}

}  // namespace

// ---- construction ---------------------------------------------------------------------

GameScreen::GameScreen(Scheduler& scheduler, QWidget* parent)
    : QWidget(parent), _scheduler(scheduler) {
    setObjectName("game_screen");
    // Qt stacks later siblings above earlier ones, so the background is made first, then the
    // content, and the result overlay's host last.
    _background = new GameBackground(this);
    _content = new QWidget(this);
    _content->setObjectName("game_content");

    _title = new QLabel(QString::fromUtf8("青岚弈苑"), _content);
    _title->setObjectName("game_title");
    set_text_colour(_title, Palette::INK);
    _mode = new QLabel(_content);
    _mode->setObjectName("game_mode");
    set_text_colour(_mode, Palette::INK_SOFT);
    _turn = new QLabel(_content);
    _turn->setObjectName("game_turn");
    _status = new ElidedLabel(_content);
    _status->setObjectName("game_status");
    _settings_btn = new QPushButton(QString::fromUtf8("设置"), _content);
    _settings_btn->setObjectName("settings_btn");
    _restart_btn = new QPushButton(QString::fromUtf8("新开局"), _content);
    _restart_btn->setObjectName("restart_btn");
    _menu_btn = new QPushButton(QString::fromUtf8("返回菜单"), _content);
    _menu_btn->setObjectName("menu_btn");
    for (QPushButton* b : {_settings_btn, _restart_btn, _menu_btn})
        TextRoles::tag(b, TextRole::BUTTON);
    // The keys that press them (handle_key, the window's back key), where a desktop
    // player looks for them.
    _restart_btn->setToolTip(QString::fromUtf8("新开局（N）"));
    _menu_btn->setToolTip(QString::fromUtf8("返回菜单（Esc）"));
    _energy = new GameEnergyBand(_content);
    _energy->setObjectName("energy_area");
    _energy->hide();

    _tray_top = new CapturedBambooTray(_content);
    _tray_top->setObjectName("tray_top");
    _tray_bottom = new CapturedBambooTray(_content);
    _tray_bottom->setObjectName("tray_bottom");
    _board = new BoardView(scheduler, _content);
    _board->setObjectName("board");
    _notice = new CheckNotice(scheduler, _content);
    _notice->setObjectName("check_notice");
    _energy_notice = new EnergyNoticeBanner(scheduler, _content);
    _energy_notice->setObjectName("energy_notice");

    const BarButton roles[5] = {BarButton::HINT, BarButton::UNDO, BarButton::REVIEW,
                                BarButton::DRAW, BarButton::RESIGN};
    // The role's number is both the button's index in _bar_buttons and the end of its object name.
    // The buttons start hidden because _apply_bar decides which are shown and where.
    for (BarButton r : roles) {
        auto* b = new QPushButton(QString::fromUtf8(bar_caption(r)), _content);
        b->setObjectName(QStringLiteral("bar_%1").arg(int(r)));
        TextRoles::tag(b, TextRole::BUTTON);
        b->hide();
        _bar_buttons[std::size_t(r)] = b;
    }
    bar_button(BarButton::HINT)->setToolTip(QString::fromUtf8("提示（H）"));
    bar_button(BarButton::UNDO)->setToolTip(QString::fromUtf8("悔棋（U）"));
    _hint_badge = new QLabel(_content);
    _undo_badge = new QLabel(_content);
    for (QLabel* badge : {_hint_badge, _undo_badge}) {
        badge->setAlignment(Qt::AlignCenter);
        // A badge overlaps its button's corner, so mouse events must pass through it or that
        // corner would not press.
        badge->setAttribute(Qt::WA_TransparentForMouseEvents);
        badge->setProperty("overlay_badge", true);
        badge->hide();
    }
    _review = new GameReviewPanel(_content);
    _review->hide();
    _curve = new ReviewCurve(_content);
    _curve->hide();
    _moves = new MoveListPanel(_content);
    _announcer = new QWidget(_content);
    _announcer->setObjectName("move_announcer");
    _announcer->setAttribute(Qt::WA_TransparentForMouseEvents);
    _announcer->setGeometry(0, 0, 1, 1);
    _status->setAccessibleDescription(QString::fromUtf8("状态"));

    _overlay = new ResultOverlay();
    // The host hangs on the screen and not on _content, so hiding _content for the menu does not
    // hide it; set_menu_visible does that separately.
    _overlay_host = new PanelHost(
        this, _overlay, QSizeF(ResultOverlay::DESIGN_WIDTH, ResultOverlay::DESIGN_HEIGHT));
    _overlay_host->hide();

    // Presses out.
    connect(_board, &BoardView::point_pressed, this, &GameScreen::board_pressed);
    connect(_settings_btn, &QPushButton::clicked, this, &GameScreen::settings_requested);
    connect(_restart_btn, &QPushButton::clicked, this, &GameScreen::restart_requested);
    connect(_menu_btn, &QPushButton::clicked, this, &GameScreen::menu_requested);
    connect(bar_button(BarButton::HINT), &QPushButton::clicked, this, &GameScreen::hint_requested);
    connect(bar_button(BarButton::UNDO), &QPushButton::clicked, this, &GameScreen::undo_requested);
    connect(bar_button(BarButton::REVIEW), &QPushButton::clicked, this,
            &GameScreen::review_requested);
    connect(bar_button(BarButton::DRAW), &QPushButton::clicked, this, &GameScreen::draw_requested);
    connect(bar_button(BarButton::RESIGN), &QPushButton::clicked, this,
            &GameScreen::resign_requested);
    connect(_overlay, &ResultOverlay::review_requested, this,
            &GameScreen::overlay_review_requested);
    connect(_overlay, &ResultOverlay::undo_requested, this, &GameScreen::overlay_undo_requested);
    connect(_overlay, &ResultOverlay::again_requested, this, &GameScreen::overlay_again_requested);
    connect(_overlay, &ResultOverlay::menu_requested, this, &GameScreen::overlay_menu_requested);
    connect(_overlay, &ResultOverlay::close_requested, this, &GameScreen::overlay_close_requested);
    connect(_review, &GameReviewPanel::seek_requested, this, &GameScreen::review_seek_requested);
    connect(_review, &GameReviewPanel::exit_requested, this, &GameScreen::review_exit_requested);
    connect(_moves, &MoveListPanel::seek_requested, this, &GameScreen::review_seek_requested);
    connect(_curve, &ReviewCurve::seek_requested, this, &GameScreen::review_seek_requested);
    // Folding or unfolding changes the list's own rectangle and no other, so a full relayout is
    // not needed.
    connect(_moves, &MoveListPanel::unfolded_changed, this, [this] { _place_move_list(); });

    // _shown starts out with the same tray texts the widgets are given here. render compares
    // against it, so a first model with equal trays is skipped and the widgets must already show
    // them.
    _shown.top_tray = TrayView{-1, "黑方所吃", TextInk::INK, {}, "尚未吃子"};
    _shown.bottom_tray = TrayView{1, "红方所吃", TextInk::CINNABAR, {}, "尚未吃子"};
    set_trays(_shown.top_tray, _shown.bottom_tray);
    relayout();
}

GameScreen::~GameScreen() = default;

// ---- the model and the effects ---------------------------------------------------------

void GameScreen::render(const GameScreenModel& m) {
    // The old model is copied and _shown replaced before any setter runs, because relayout reads
    // _shown to learn whether there is a review curve. The comparisons need the copy, as _shown
    // itself would no longer differ from the new model.
    const GameScreenModel before = _shown;
    _shown = m;
    if (m.flipped != before.flipped) set_flipped(m.flipped);
    _show_pieces(before.pieces, m.pieces);
    // The board's own selection is checked too, so one that went out of step with the model is put
    // right even when the model did not change. An invalid point is passed on without animation.
    if (m.selected != before.selected || _board->selected() != m.selected)
        set_selected(m.selected, m.selected.valid());
    if (m.move_targets != before.move_targets || m.capture_targets != before.capture_targets) {
        if (m.move_targets.empty() && m.capture_targets.empty())
            _board->markers().clear();
        else
            set_targets(m.move_targets, m.capture_targets);
    }
    if (m.last_move != before.last_move) {
        // In play each side's latest mark stays until that side moves again; a review
        // step (and leaving review) shows only the mark of the move it names.
        if (!m.last_move || m.review_panel || before.review_panel)
            _board->markers().clear_last_move();
        if (m.last_move)
            _board->markers().set_last_move(m.last_move->from, m.last_move->to, &m.pieces.board,
                                            m.last_move->side);
    }
    if (m.hint != before.hint) {
        if (m.hint)
            _board->markers().set_hint(m.hint->from, m.hint->to);
        else
            _board->markers().clear_hint();
    }
    if (m.mode_text != before.mode_text) set_mode_text(m.mode_text);
    if (m.turn != before.turn) set_turn_text(m.turn.text, m.turn.ink);
    if (m.status != before.status) set_status_text(m.status.text, m.status.ink);
    if (m.restart_caption != before.restart_caption) {
        _restart_btn->setText(q(m.restart_caption));
        _restart_btn->setToolTip(q(m.restart_caption) + QString::fromUtf8("（N）"));
    }
    if (m.energy_display_visible != before.energy_display_visible)
        set_energy_display_visible(m.energy_display_visible);
    if (m.energy_display != before.energy_display) _energy->set_view(m.energy_display);
    if (m.energy_notice != before.energy_notice) {
        if (m.energy_notice)
            _energy_notice->play(q(m.energy_notice->text), _layout.unit);
        else
            _energy_notice->stop();
    }
    if (m.overlay != before.overlay) {
        if (m.overlay)
            show_result_overlay(*m.overlay);
        else
            _overlay_host->hide();
    }
    if (m.history != before.history) set_history_buttons(m.history);
    if (m.top_tray != before.top_tray || m.bottom_tray != before.bottom_tray)
        set_trays(m.top_tray, m.bottom_tray);
    if (m.trays_visible != before.trays_visible) set_trays_visible(m.trays_visible);
    // set_bottom_bar lays the bar out with the old badges, although the hint button depends on
    // _badges.visible. When both change, set_badges runs after it and applies the bar again with
    // the new ones.
    if (m.bar != before.bar) set_bottom_bar(m.bar);
    if (m.badges != before.badges) set_badges(m.badges);
    if (m.review_panel != before.review_panel) {
        if (m.review_panel)
            show_review_panel(*m.review_panel);
        else
            hide_review_panel();
    }
    // The panel was shown or hidden just above, so _layout already says whether the curve has
    // room. An empty rectangle keeps the curve hidden even when there is data for it.
    if (m.review_curve != before.review_curve) {
        if (m.review_curve) _curve->apply(*m.review_curve);
        _curve->setVisible(m.review_curve.has_value() && !_layout.curve.isEmpty());
    }
    if (m.better_move != before.better_move) {
        if (m.better_move)
            _board->markers().set_arrow(m.better_move->from, m.better_move->to);
        else
            _board->markers().clear_arrow();
    }
    if (m.menu_visible != before.menu_visible) set_menu_visible(m.menu_visible);
    if (m.move_list != before.move_list) {
        _announce_move(before.move_list, m.move_list);
        _moves->apply(m.move_list);
        // The unfolded height is asked for again because the new list may have more rows; the
        // folded strip keeps the height the layout gave it.
        if (_moves->unfolded()) _place_move_list();
    }
}

// Finds the points where two positions differ and, when exactly two differ and fit a single move,
// moves that one piece instead of resetting the board. That covers a plain move, a capture and the
// undoing of either. Other differences, such as a jump that changes three points or more, fall
// through to set_pieces. Equal positions return early and leave the board alone.
void GameScreen::_show_pieces(const BoardState& before, const BoardState& now) {
    std::vector<Point> changed;
    for (int y = 0; y < BoardState::ROWS; ++y)
        for (int x = 0; x < BoardState::COLS; ++x)
            if (before.board[y][x] != now.board[y][x]) changed.push_back({x, y});
    if (changed.empty()) return;
    if (changed.size() == 2) {
        // The scan runs row by row, so either point may be the origin and both orders are tried.
        // Say a piece on (1,7) takes one on (1,0): the points come as (1,0), (1,7). The first try
        // fails because the taken piece is not on (1,7) afterwards; the second finds the mover on
        // (1,0), removes the taken piece and moves the other there.
        for (int k = 0; k < 2; ++k) {
            const Point from = changed[k], to = changed[1 - k];
            const int moved = before.get_piece(from);
            if (moved == 0 || now.get_piece(to) != moved || now.get_piece(from) == moved) continue;
            if (before.get_piece(to) != 0) _board->remove_piece(to);
            _board->move_piece(from, to);
            // Undoing that capture runs the other way: the mover leaves (1,0), where the new
            // position has the taken piece again, so it is added back once the point is free.
            if (const int back = now.get_piece(from); back != 0)
                _board->add_piece(BoardState::type_of(back), BoardState::side_of(back), from);
            return;
        }
    }
    _board->set_pieces(now.board);
}

void GameScreen::play(const ScreenEffect& e) {
    using Kind = ScreenEffect::Kind;
    switch (e.kind) {
        case Kind::ANIMATE_MOVE:
            _board->markers().begin_move(e.from, e.side);
            // Effect durations are in milliseconds and are handed on in seconds: 250 becomes 0.25.
            // The decimal divisor keeps the fraction from being dropped.
            _board->slide_piece(e.from, e.to, e.duration_ms / 1000.0);
            break;
        case Kind::FADE_CAPTURE:
            // An effect names a point, not a piece, so the point is checked first; on an empty one
            // nothing fades.
            if (_board->piece_at(e.at)) _board->fade_piece(e.at, e.duration_ms / 1000.0);
            break;
        case Kind::STOP_ANIMATIONS:
            _board->stop_animations();
            break;
        case Kind::RIPPLE:
            _board->markers().show_water_ripple(e.at, e.scale, e.side);
            break;
        case Kind::CHECK_NOTICE:
            _notice->show_notice(q(e.text));
            break;
        case Kind::HIDE_CHECK_NOTICE:
            _notice->hide_notice();
            break;
        case Kind::MOVE_SOUND:
        case Kind::QUIT:
            break;
    }
}

// ---- board and pieces -----------------------------------------------------------------

void GameScreen::set_flipped(bool flipped) {
    _board->set_flipped(flipped);
}

void GameScreen::set_selected(Point at, bool animate) {
    _board->set_selected(at, animate);
}

// ---- markers and effects --------------------------------------------------------------

void GameScreen::set_targets(const std::vector<Point>& moves, const std::vector<Point>& captures) {
    _board->markers().set_targets(moves, captures);
}

// ---- header and check notice ----------------------------------------------------------

void GameScreen::set_mode_text(const std::string& text) {
    _mode->setText(q(text));
}

void GameScreen::set_turn_text(const std::string& text, TextInk ink) {
    _turn->setText(q(text));
    set_text_colour(_turn, ink_colour(ink));
}

void GameScreen::set_status_text(const std::string& text, TextInk ink) {
    _status->set_text(q(text));
    _status->set_colour(ink == TextInk::NORMAL ? Palette::INK_SOFT : ink_colour(ink));
}

void GameScreen::set_energy_display_visible(bool visible) {
    if (_energy_visible == visible) return;
    // The flag must be set before relayout, which reads it for the layout and for the band's
    // visibility. An unchanged value has already returned, which saves the whole pass.
    _energy_visible = visible;
    relayout();
}

// ---- result overlay -------------------------------------------------------------------

void GameScreen::show_result_overlay(const ResultOverlayView& overlay) {
    // The result goes in first because the card's minimum size depends on it, and the host is
    // given that size before it opens.
    _overlay->set_result(overlay);
    // The card grows by a row when it sums up a review; the host scales the whole of it.
    _overlay_host->set_design_size(QSizeF(_overlay->minimumSize()));
    _overlay_host->open();
}

bool GameScreen::result_overlay_shown() const {
    return _overlay_host->isVisibleTo(this);
}

void GameScreen::set_history_buttons(const HistoryButtonsView& buttons) {
    _overlay->set_history(buttons);
    QPushButton* undo = bar_button(BarButton::UNDO);
    undo->setEnabled(buttons.undo_enabled);
    if (!buttons.undo_caption.empty()) undo->setText(q(buttons.undo_caption));
    // The bar's review button needs a starting position, like the overlay's.
    bar_button(BarButton::REVIEW)->setEnabled(buttons.overlay_review_enabled);
}

// ---- trays ----------------------------------------------------------------------------

void GameScreen::set_trays(const TrayView& top, const TrayView& bottom) {
    _tray_top->refresh(q(top.caption), ink_colour(top.caption_ink), top.codes, q(top.placeholder));
    _tray_bottom->refresh(q(bottom.caption), ink_colour(bottom.caption_ink), bottom.codes,
                          q(bottom.placeholder));
}

void GameScreen::set_trays_visible(bool visible) {
    _trays_visible = visible;
    // A tray needs both the model's wish and room in the layout. relayout repeats the same test,
    // since either side can change without the other.
    _tray_top->setVisible(visible && _layout.trays_shown);
    _tray_bottom->setVisible(visible && _layout.trays_shown);
}

// ---- bottom bar and badges ------------------------------------------------------------

QPushButton* GameScreen::bar_button(BarButton role) const {
    return _bar_buttons[std::size_t(role)];
}

void GameScreen::set_bottom_bar(const BottomBarView& bar) {
    _bar = bar;
    // The bar's visibility feeds the layout, so the board may change size as well; relayout also
    // runs _apply_bar, which shows the new buttons.
    relayout();
}

void GameScreen::set_badges(const BadgesView& badges) {
    _badges = badges;
    // Badges take no room in the layout, so applying the bar again is enough. It is needed because
    // _badges.visible also decides whether the hint button is shown, which shifts its neighbours.
    _apply_bar();
}

QString GameScreen::hint_badge_text() const {
    return _hint_badge->text();
}

void GameScreen::_place_badge(QLabel* badge, QPushButton* owner, const std::string& text,
                              TextInk ink) {
    // isHidden looks at the button's own flag, which _apply_bar has just set, and not at whether a
    // parent is hidden. The button must have its geometry by now, because the badge is placed from
    // it.
    if (owner->isHidden() || !_badges.visible) {
        badge->hide();
        return;
    }
    const double u = _layout.unit;
    const int font = std::max(int(std::lround(14 * u)), _layout.note_font);
    // The disc must hold the text: with unit 1 and a note size of 15 the font is 15, and 1.5 times
    // that rounds to 23, which beats 22.
    const int d = std::max(int(std::lround(22 * u)), int(std::lround(font * 1.5)));
    badge->setText(QString::fromStdString(text));
    badge->setFont(Fonts::chinese(font));
    const QColor c = ink_colour(ink);
    badge->setStyleSheet(
        QStringLiteral("QLabel { background: %1; color: %2; border-radius: %3px; }")
            .arg(c.name(), Palette::PAPER.name())
            .arg(d / 2));
    const QRect r = owner->geometry();
    // The badge straddles the corner, with about a third of its size sticking out above and to the
    // right. For d = 23 the integer division gives 7.
    badge->setGeometry(r.right() - d + d / 3, r.top() - d / 3, d, d);
    badge->show();
    badge->raise();
}

void GameScreen::_apply_bar() {
    for (QPushButton* b : _bar_buttons) b->hide();
    const bool bar_shown = _bar.visible && !_review_visible && !_menu_visible;
    std::vector<QPushButton*> shown;
    if (bar_shown) {
        for (BarButton r : _bar.buttons) {
            // The hint button shows only while the use badges do (against the computer).
            if (r == BarButton::HINT && !_badges.visible) continue;
            shown.push_back(bar_button(r));
        }
    }
    const QRectF bar = _layout.bar;
    const double u = _layout.unit;
    // This also guards the arithmetic below: with no buttons the unsigned size minus one would
    // wrap round, and the width would be divided by zero.
    if (!shown.empty() && !bar.isEmpty()) {
        const double gap = 12 * u;
        // Five buttons in a bar 800 wide at unit 1 have 800 - 48 = 752 to share, or 150.4 each, so
        // the cap of 150 applies and the row of 798 is centred. At 400 wide each gets 70.4 and the
        // row fills the bar.
        const double bw =
            std::min(150.0 * u, (bar.width() - gap * (shown.size() - 1)) / shown.size());
        const double total = bw * shown.size() + gap * (shown.size() - 1);
        double x = bar.center().x() - total / 2;
        const double bh = std::max(44.0 * u, bar.height() - 8 * u);
        for (QPushButton* b : shown) {
            InkUI::button(b, false, _layout.button_font);
            b->setGeometry(QRectF(x, bar.top() + (bar.height() - bh) / 2, bw, bh).toRect());
            b->show();
            x += bw + gap;
        }
    }
    _place_badge(_hint_badge, bar_button(BarButton::HINT), _badges.hint_text, _badges.hint_ink);
    _place_badge(_undo_badge, bar_button(BarButton::UNDO), _badges.undo_text, _badges.undo_ink);
}

// ---- keyboard and screen readers -------------------------------------------------------

QString GameScreen::announcement() const {
    return _announcer->accessibleName();
}

void GameScreen::_announce_move(const MoveListView& before, const MoveListView& now) {
    if (now.played == before.played && now.pairs == before.pairs) return;
    QString text = QString::fromUtf8("开局");
    for (const MovePair& p : now.pairs) {
        // played counts the moves made, so the latest has ply played - 1. With 3 played that is
        // ply 2, the red half of the pair whose first_ply is 2; with 4 it is ply 3, the black
        // half. When no pair matches, as at 0 played, the text stays "开局", which is what a step
        // back to the start announces.
        if (now.played - 1 == p.first_ply) text = q(p.red);
        if (now.played - 1 == p.first_ply + 1) text = q(p.black);
    }
    if (now.played == 0 && before.played == 0) return;  // nothing played yet
    _announcer->setAccessibleName(text);
}

// Returns true when the key is used up, which for H, U and N includes the case where their button
// cannot be pressed at the moment. Under the menu, or with Ctrl, Alt or Meta held, keys are left
// alone; Shift is not in the mask, so it does not block a shortcut.
bool GameScreen::handle_key(int key, Qt::KeyboardModifiers modifiers) {
    if (_menu_visible || (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return false;
    if (_review_visible) return _review_key(key);
    const bool flipped = _shown.flipped;
    // Where the cursor first appears: on the selected piece, else where the last move ended, else
    // at x 4 in the row nearest the player, which is y 9 or, on a flipped board, y 0.
    auto start = [&] {
        if (_shown.selected.valid()) return _shown.selected;
        if (_shown.last_move) return _shown.last_move->to;
        return flipped ? Point{4, 0} : Point{4, 9};
    };
    // A shortcut must not do what its button would refuse, so a hidden button, like the hint
    // without its badges, or a disabled one does not count.
    auto usable = [](QPushButton* b) {
        return b->isVisibleTo(b->parentWidget()) && b->isEnabled();
    };
    Point c = _board->cursor();
    int dx = 0, dy = 0;
    switch (key) {
        case Qt::Key_Left:
            dx = -1;
            break;
        case Qt::Key_Right:
            dx = 1;
            break;
        case Qt::Key_Up:
            dy = -1;
            break;
        case Qt::Key_Down:
            dy = 1;
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            // A cursor outside the board means none is shown yet. The first press just brings it
            // up; without this test it would report a point that is not on the board.
            if (!BoardState::is_inside(c)) {
                _board->set_cursor(start());
                return true;
            }
            emit board_pressed(c);
            return true;
        case Qt::Key_H:
            if (usable(bar_button(BarButton::HINT))) emit hint_requested();
            return true;
        case Qt::Key_U:
            if (usable(bar_button(BarButton::UNDO))) emit undo_requested();
            return true;
        case Qt::Key_N:
            if (usable(_restart_btn)) emit restart_requested();
            return true;
        default:
            return false;
    }
    if (!BoardState::is_inside(c)) {
        _board->set_cursor(start());
        return true;
    }
    // Screen directions: on a board shown from Black's side "up" is towards Red.
    if (flipped) {
        dx = -dx;
        dy = -dy;
    }
    // At an edge the cursor stays put instead of leaving the board or wrapping round.
    _board->set_cursor({std::clamp(c.x + dx, 0, BoardState::COLS - 1),
                        std::clamp(c.y + dy, 0, BoardState::ROWS - 1)});
    return true;
}

// A replay's board takes no moves: the arrows step through the game as the panel's buttons
// do (Home and End to its ends), and no cursor appears on it.
bool GameScreen::_review_key(int key) {
    QPushButton* step = nullptr;
    switch (key) {
        case Qt::Key_Left:
            step = _review->prev_button();
            break;
        case Qt::Key_Right:
            step = _review->next_button();
            break;
        case Qt::Key_Home:
            step = _review->first_button();
            break;
        case Qt::Key_End:
            step = _review->last_button();
            break;
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            return true;
        default:
            return false;
    }
    // A click takes the button's own path, through the panel to review_seek_requested. When the
    // button is disabled, as at either end of the game, the key is used up without a request.
    if (step->isEnabled()) step->click();
    return true;
}

// ---- review panel ---------------------------------------------------------------------

void GameScreen::show_review_panel(const ReviewPanelView& panel) {
    // Each new position goes to the panel, but the layout changes only when the panel first
    // appears, so stepping through a game does not lay the page out again.
    _review->apply(panel);
    if (!_review_visible) {
        _review_visible = true;
        _board->set_cursor(Point{});
        relayout();
    }
}

void GameScreen::hide_review_panel() {
    if (!_review_visible) return;
    _review_visible = false;
    relayout();
}

// ---- menu, panels, dialogs ------------------------------------------------------------

void GameScreen::set_menu_visible(bool visible) {
    _menu_visible = visible;
    // The game view (background, board, trays) is switched off under the menu.
    _background->setVisible(!visible);
    _content->setVisible(!visible);
    if (visible) {
        _overlay_host->hide();
        _board->set_cursor(Point{});  // the next game starts without the last one's cursor
    }
    // The bar hides its buttons under the menu; a game that starts as the menu goes, with
    // a bar of its own set in the same batch before this, needs them shown again here.
    _apply_bar();
}

// ---- layout ---------------------------------------------------------------------------

void GameScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    relayout();
}

void GameScreen::relayout() {
    GameLayoutInput in;
    in.energy_visible = _energy_visible;
    in.review_visible = _review_visible;
    // _apply_bar also hides the bar under the menu, but here such a bar still counts, so the
    // layout does not depend on the menu.
    in.bar_visible = _bar.visible && !_review_visible;
    _layout = compute_game_layout(QSizeF(size()), in);
    const GameLayout& L = _layout;
    _background->setGeometry(rect());
    _content->setGeometry(rect());
    _background->lower();

    _title->setFont(Fonts::title(L.title_font));
    _title->setAlignment(L.compact ? Qt::AlignCenter : (Qt::AlignLeft | Qt::AlignVCenter));
    _title->setGeometry(L.title.toRect());
    _mode->setFont(Fonts::chinese(L.mode_font));
    _mode->setAlignment(L.compact ? Qt::AlignCenter : (Qt::AlignLeft | Qt::AlignVCenter));
    _mode->setGeometry(L.mode.toRect());
    _turn->setFont(Fonts::chinese(L.text_font));
    _turn->setGeometry(L.turn.toRect());
    _status->setFont(Fonts::chinese(L.status_font));
    _status->setGeometry(L.status.toRect());
    // Where the move list's strip takes the status line's place, the two would otherwise be drawn
    // over each other.
    _status->setVisible(!L.move_list_on_status);
    _energy->setVisible(_energy_visible);
    if (_energy_visible) _energy->setGeometry(L.energy.toRect());

    _menu_btn->setText(QString::fromUtf8(L.long_menu_caption ? "返回菜单" : "菜单"));
    QPushButton* header_buttons[3] = {_settings_btn, _restart_btn, _menu_btn};
    for (int i = 0; i < 3; ++i) {
        InkUI::button(header_buttons[i], false, L.button_font);
        header_buttons[i]->setGeometry(L.buttons[i].toRect());
    }

    _tray_top->setGeometry(L.tray_top.toRect());
    _tray_bottom->setGeometry(L.tray_bottom.toRect());
    _tray_top->setVisible(_trays_visible && L.trays_shown);
    _tray_bottom->setVisible(_trays_visible && L.trays_shown);
    _board->setGeometry(L.board.toRect());
    _notice->setGeometry(L.notice.toRect());
    _notice->raise();
    // The entry notice across the board's upper part, with room for its rise; the banner
    // sizes its slip within the board's width.
    const QRectF b = L.board;
    _energy_notice->setGeometry(
        QRectF(b.x(), b.y() + b.height() * 0.04, b.width(), 64 * L.unit).toRect());
    _energy_notice->raise();

    _review->setVisible(_review_visible);
    if (_review_visible) {
        // The geometry comes first because the panel's relayout picks its roomy or compact form
        // from its current height.
        _review->setGeometry(L.review.toRect());
        _review->relayout(L.unit, L.note_font);
    }
    // The same test as in render, since the data and the room for it can change separately.
    _curve->setVisible(_shown.review_curve.has_value() && !L.curve.isEmpty());
    if (!L.curve.isEmpty()) {
        _curve->setGeometry(L.curve.toRect());
        _curve->set_metrics(L.unit, TextRoles::px(TextRole::NOTE, QSizeF(size())));
    }
    _apply_bar();
    // The unit, the text size and the foldable state go in before _place_move_list, which asks the
    // list whether it is unfolded and how tall it is.
    _moves->set_unit(L.unit);
    _moves->set_text_px(TextRoles::px(TextRole::BODY, QSizeF(size())));
    _moves->set_foldable(L.move_list_foldable);
    _place_move_list();
    if (_overlay_host->isVisibleTo(this)) _overlay_host->relayout();
}

// The list in its place; unfolded, the strip grows downwards over the board.
void GameScreen::_place_move_list() {
    // A copy, so that widening and stretching it for the unfolded list leaves _layout as it was,
    // and folding finds the strip's own rectangle again.
    QRectF r = _layout.move_list;
    _moves->setVisible(!r.isEmpty());
    if (r.isEmpty()) return;
    if (_moves->unfolded()) {
        // Unfolded from the status line's place, the list takes the header's whole width.
        if (_layout.move_list_on_status) r.setLeft(_layout.turn.left());
        r.setHeight(_moves->unfolded_height());
    }
    _moves->setGeometry(r.toRect());
    if (_moves->unfolded()) _moves->raise();
}

}  // namespace xq::ui
