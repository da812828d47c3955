/*
 * Keeps the model of the whole screen and sends it to the sink when it differs from what was last
 * shown. Setters write one or more fields and end in a publish, which is put off while _depth is
 * above zero. Effects take another path: _play sends pending model changes first and then the
 * effect, whatever _depth is, so an animation starts from the state its caller has set up. State
 * lives in the model, whereas an effect is passed on once and not kept.
 */
#include "session/screen_publisher.h"

namespace xq {

// While _depth is above zero the change is only noted in _dirty, so several setters can reach the
// screen as one update.
void ScreenPublisher::_changed() {
    _dirty = true;
    if (_depth == 0) _publish();
}

void ScreenPublisher::_publish() {
    if (!_dirty) return;
    _dirty = false;
    // Runs before the comparison, so fields it works out from others count as changes too.
    if (_derived) _derived(_model);
    // A run of changes may end where it began: the screen shows that already.
    if (_sent_once && _model == _sent) return;
    // Recorded before show, so a setter called from inside show is compared with the model now
    // being shown.
    _sent = _model;
    _sent_once = true;
    _sink.show(_model);
}

// Publishes even inside a run of changes, which can split that run into two updates; put the model
// in order before playing an effect.
void ScreenPublisher::_play(ScreenEffect effect) {
    _publish();
    _sink.play(effect);
}

// ---- board and markers ---------------------------------------------------------------------

void ScreenPublisher::set_flipped(bool flipped) {
    _set(_model.flipped, flipped);
}

// The selection is reset along with the board, since it referred to the old position. Targets,
// last move and hint are left alone; callers clear those themselves.
void ScreenPublisher::set_pieces(const BoardState& position) {
    _set(_model.pieces, position);
    _set(_model.selected, Point{});
}

void ScreenPublisher::set_selected(Point at) {
    _set(_model.selected, at);
}

void ScreenPublisher::set_targets(const std::vector<Point>& moves,
                                  const std::vector<Point>& captures) {
    _set(_model.move_targets, moves);
    _set(_model.capture_targets, captures);
}

void ScreenPublisher::clear_targets() {
    if (!_model.move_targets.empty() || !_model.capture_targets.empty()) set_targets({}, {});
}

// An optional with a value shows the marker and nullopt removes it; the hint, overlay, review
// panel and offer dialog work the same way.
void ScreenPublisher::set_last_move(Point from, Point to, int side) {
    _set(_model.last_move, std::optional<LastMoveView>(LastMoveView{from, to, side}));
}

void ScreenPublisher::clear_last_move() {
    _set(_model.last_move, std::nullopt);
}

void ScreenPublisher::set_hint(Point from, Point to) {
    _set(_model.hint, std::optional<HintView>(HintView{from, to}));
}

void ScreenPublisher::clear_hint() {
    _set(_model.hint, std::nullopt);
}

// ---- header ---------------------------------------------------------------------------------

void ScreenPublisher::set_mode_text(const std::string& text) {
    _set(_model.mode_text, text);
}

void ScreenPublisher::set_turn_text(const std::string& text, TextInk ink) {
    _set(_model.turn, ScreenText{text, ink});
}

// Text and ink are stored as one ScreenText, so a new text cannot keep the ink of the old one.
void ScreenPublisher::set_status_text(const std::string& text, TextInk ink) {
    _set(_model.status, ScreenText{text, ink});
}

void ScreenPublisher::set_restart_caption(const std::string& text) {
    _set(_model.restart_caption, text);
}

void ScreenPublisher::set_energy_display_visible(bool visible) {
    _set(_model.energy_display_visible, visible);
}

void ScreenPublisher::set_energy_display(const EnergyDisplayView& display) {
    _set(_model.energy_display, display);
}

void ScreenPublisher::set_energy_notice(const std::optional<EnergyNoticeView>& notice) {
    _set(_model.energy_notice, notice);
}

// ---- overlay, trays, bar, review -------------------------------------------------------------

void ScreenPublisher::show_result_overlay(const ResultOverlayView& overlay) {
    _set(_model.overlay, std::optional<ResultOverlayView>(overlay));
}

void ScreenPublisher::hide_result_overlay() {
    _set(_model.overlay, std::nullopt);
}

void ScreenPublisher::set_history_buttons(const HistoryButtonsView& buttons) {
    _set(_model.history, buttons);
}

void ScreenPublisher::set_trays(const TrayView& top, const TrayView& bottom) {
    _set(_model.top_tray, top);
    _set(_model.bottom_tray, bottom);
}

// Separate from the trays' contents, so set_trays can go on updating them while the menu hides
// them.
void ScreenPublisher::set_trays_visible(bool visible) {
    _set(_model.trays_visible, visible);
}

void ScreenPublisher::set_bottom_bar(const BottomBarView& bar) {
    _set(_model.bar, bar);
}

void ScreenPublisher::set_badges(const BadgesView& badges) {
    _set(_model.badges, badges);
}

void ScreenPublisher::show_review_panel(const ReviewPanelView& panel) {
    _set(_model.review_panel, std::optional<ReviewPanelView>(panel));
}

// Takes away the panel only; the curve and the better-move arrow are fields of their own, cleared
// by passing nullopt to their setters.
void ScreenPublisher::hide_review_panel() {
    _set(_model.review_panel, std::nullopt);
}

void ScreenPublisher::set_review_curve(const std::optional<ReviewCurveView>& curve) {
    _set(_model.review_curve, curve);
}

void ScreenPublisher::set_better_move(const std::optional<MoveArrowView>& arrow) {
    _set(_model.better_move, arrow);
}

// ---- menu, panels, dialogs -------------------------------------------------------------------

void ScreenPublisher::set_menu_visible(bool visible) {
    _set(_model.menu_visible, visible);
}

// An empty text means no notice; ScreenFlow's back key tests for exactly that.
void ScreenPublisher::set_menu_notice(const std::string& text) {
    _set(_model.menu_notice, text);
}

void ScreenPublisher::set_confirm(const std::optional<ConfirmView>& confirm) {
    _set(_model.confirm, confirm);
}

void ScreenPublisher::set_continue_visible(bool visible) {
    _set(_model.continue_visible, visible);
}

void ScreenPublisher::set_level_highlight(int level) {
    _set(_model.level_highlight, level);
}

void ScreenPublisher::set_player_side(int side) {
    _set(_model.player_side, side);
}

void ScreenPublisher::set_panel_visible(Panel panel, bool visible) {
    // The set is edited in place and reported by hand through _changed, so a repeated call has to
    // stop here: closing a closed panel neither marks the model dirty nor publishes.
    if (_model.panel_visible(panel) == visible) return;
    if (visible)
        _model.panels.insert(panel);
    else
        _model.panels.erase(panel);
    _changed();
}

void ScreenPublisher::show_offer_dialog(const OfferDialogView& dialog) {
    _set(_model.offer_dialog, std::optional<OfferDialogView>(dialog));
}

void ScreenPublisher::hide_offer_dialog() {
    _set(_model.offer_dialog, std::nullopt);
}

// ---- effects ----------------------------------------------------------------------------------

namespace {
// Fills in the kind alone; callers add the fields their kind needs and the rest keep their
// defaults.
ScreenEffect effect(ScreenEffect::Kind kind) {
    ScreenEffect e;
    e.kind = kind;
    return e;
}
}  // namespace

// Call it before set_pieces puts the move on the board: a capture is recognised by a piece still
// standing on the target square. Afterwards the moved piece itself would be there and would be
// faded as if captured.
void ScreenPublisher::animate_move(Point from, Point to, int side, int slide_ms, int fade_ms) {
    using Kind = ScreenEffect::Kind;
    // The bounds test comes first so that get_piece is not asked about a square off the board.
    if (BoardState::is_inside(to) && _model.pieces.get_piece(to) != 0) {
        ScreenEffect fade = effect(Kind::FADE_CAPTURE);
        fade.at = to;
        fade.duration_ms = fade_ms;
        // The fade is sent ahead of the slide. This call also publishes any pending change, so the
        // slide's own publish normally finds nothing left to send.
        _play(fade);
    }
    ScreenEffect slide = effect(Kind::ANIMATE_MOVE);
    slide.from = from;
    slide.to = to;
    slide.side = side;
    slide.duration_ms = slide_ms;
    _play(slide);
}

void ScreenPublisher::stop_animations() {
    _play(effect(ScreenEffect::Kind::STOP_ANIMATIONS));
}

void ScreenPublisher::show_water_ripple(Point at, double scale, int side) {
    ScreenEffect e = effect(ScreenEffect::Kind::RIPPLE);
    e.at = at;
    e.side = side;
    e.scale = scale;
    _play(e);
}

void ScreenPublisher::play_move_sound() {
    _play(effect(ScreenEffect::Kind::MOVE_SOUND));
}

void ScreenPublisher::show_check_notice(const std::string& text) {
    ScreenEffect e = effect(ScreenEffect::Kind::CHECK_NOTICE);
    e.text = text;
    _play(e);
}

void ScreenPublisher::hide_check_notice() {
    _play(effect(ScreenEffect::Kind::HIDE_CHECK_NOTICE));
}

// Goes through _play like the rest, so the last model changes reach the sink before the request to
// quit.
void ScreenPublisher::quit_program() {
    _play(effect(ScreenEffect::Kind::QUIT));
}

}  // namespace xq
