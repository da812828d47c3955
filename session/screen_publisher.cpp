#include "session/screen_publisher.h"

namespace xq {

void ScreenPublisher::_publish() {
    if (_sent_once && _model == _sent) return;
    _sent = _model;
    _sent_once = true;
    _sink.show(_model);
}

void ScreenPublisher::_play(ScreenEffect effect) {
    _publish();
    _sink.play(effect);
}

// ---- board and markers ---------------------------------------------------------------------

void ScreenPublisher::set_flipped(bool flipped) {
    _model.flipped = flipped;
    _publish();
}

void ScreenPublisher::set_pieces(const BoardState& position) {
    _model.pieces = position;
    _model.selected = Point{};
    _publish();
}

void ScreenPublisher::set_selected(Point at) {
    _model.selected = at;
    _publish();
}

void ScreenPublisher::set_targets(const std::vector<Point>& moves,
                                  const std::vector<Point>& captures) {
    _model.move_targets = moves;
    _model.capture_targets = captures;
    _publish();
}

void ScreenPublisher::clear_targets() {
    set_targets({}, {});
}

void ScreenPublisher::set_last_move(Point from, Point to, int side) {
    _model.last_move = LastMoveView{from, to, side};
    _publish();
}

void ScreenPublisher::clear_last_move() {
    _model.last_move.reset();
    _publish();
}

void ScreenPublisher::set_hint(Point from, Point to) {
    _model.hint = HintView{from, to};
    _publish();
}

void ScreenPublisher::clear_hint() {
    _model.hint.reset();
    _publish();
}

// ---- header ---------------------------------------------------------------------------------

void ScreenPublisher::set_mode_text(const std::string& text) {
    _model.mode_text = text;
    _publish();
}

void ScreenPublisher::set_turn_text(const std::string& text, TextInk ink) {
    _model.turn = {text, ink};
    _publish();
}

void ScreenPublisher::set_status_text(const std::string& text, TextInk ink) {
    _model.status = {text, ink};
    _publish();
}

void ScreenPublisher::set_restart_caption(const std::string& text) {
    _model.restart_caption = text;
    _publish();
}

void ScreenPublisher::set_energy_display_visible(bool visible) {
    _model.energy_display_visible = visible;
    _publish();
}

void ScreenPublisher::set_energy_display(const EnergyDisplayView& display) {
    _model.energy_display = display;
    _publish();
}

void ScreenPublisher::set_energy_notice(const std::optional<EnergyNoticeView>& notice) {
    _model.energy_notice = notice;
    _publish();
}

// ---- overlay, trays, bar, review -------------------------------------------------------------

void ScreenPublisher::show_result_overlay(const ResultOverlayView& overlay) {
    _model.overlay = overlay;
    _publish();
}

void ScreenPublisher::hide_result_overlay() {
    _model.overlay.reset();
    _publish();
}

void ScreenPublisher::set_history_buttons(const HistoryButtonsView& buttons) {
    _model.history = buttons;
    _publish();
}

void ScreenPublisher::set_trays(const TrayView& top, const TrayView& bottom) {
    _model.top_tray = top;
    _model.bottom_tray = bottom;
    _publish();
}

void ScreenPublisher::set_trays_visible(bool visible) {
    _model.trays_visible = visible;
    _publish();
}

void ScreenPublisher::set_bottom_bar(const BottomBarView& bar) {
    _model.bar = bar;
    _publish();
}

void ScreenPublisher::set_badges(const BadgesView& badges) {
    _model.badges = badges;
    _publish();
}

void ScreenPublisher::show_review_panel(const ReviewPanelView& panel) {
    _model.review_panel = panel;
    _publish();
}

void ScreenPublisher::hide_review_panel() {
    _model.review_panel.reset();
    _publish();
}

// ---- menu, panels, dialogs -------------------------------------------------------------------

void ScreenPublisher::set_menu_visible(bool visible) {
    _model.menu_visible = visible;
    _publish();
}

void ScreenPublisher::set_continue_visible(bool visible) {
    _model.continue_visible = visible;
    _publish();
}

void ScreenPublisher::set_level_highlight(int level) {
    _model.level_highlight = level;
    _publish();
}

void ScreenPublisher::set_player_side(int side) {
    _model.player_side = side;
    _publish();
}

void ScreenPublisher::set_panel_visible(Panel panel, bool visible) {
    if (visible)
        _model.panels.insert(panel);
    else
        _model.panels.erase(panel);
    _publish();
}

void ScreenPublisher::show_offer_dialog(const OfferDialogView& dialog) {
    _model.offer_dialog = dialog;
    _publish();
}

void ScreenPublisher::hide_offer_dialog() {
    _model.offer_dialog.reset();
    _publish();
}

// ---- effects ----------------------------------------------------------------------------------

namespace {
ScreenEffect effect(ScreenEffect::Kind kind) {
    ScreenEffect e;
    e.kind = kind;
    return e;
}
}  // namespace

void ScreenPublisher::animate_move(Point from, Point to, int side, int slide_ms, int fade_ms) {
    using Kind = ScreenEffect::Kind;
    if (BoardState::is_inside(to) && _model.pieces.get_piece(to) != 0) {
        ScreenEffect fade = effect(Kind::FADE_CAPTURE);
        fade.at = to;
        fade.duration_ms = fade_ms;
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

void ScreenPublisher::quit_program() {
    _play(effect(ScreenEffect::Kind::QUIT));
}

}  // namespace xq
