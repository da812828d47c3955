#pragma once
// ScreenPublisher: the session's side of the screen. The session's parts change what the
// screen shows through these small edits. Outside a batch an edit that changes the model
// sends the new model at once; inside one (each command and each timer or background
// answer the session handles opens one) the changes gather and the model goes out once,
// when the outermost batch ends. An effect first sends the model as it stands, so the
// screen still sees every effect between the states it belongs between.
#include <functional>
#include <utility>

#include "session/game_screen_model.h"

namespace xq {

class ScreenPublisher {
  public:
    explicit ScreenPublisher(GameScreenSink& sink) : _sink(sink) {}

    const GameScreenModel& model() const { return _model; }

    // While one lives, edits only mark the model changed; the last one to end sends it.
    class Batch {
      public:
        explicit Batch(ScreenPublisher& publisher) : _p(publisher) { ++_p._depth; }
        ~Batch() {
            if (--_p._depth == 0) _p._publish();
        }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

      private:
        ScreenPublisher& _p;
    };
    [[nodiscard]] Batch batch() { return Batch(*this); }
    // Fills in the parts of the model that follow from the session's state as a whole
    // (the move list) just before each model is compared and sent.
    void set_derived(std::function<void(GameScreenModel&)> fill) { _derived = std::move(fill); }

    // --- Board and markers ---------------------------------------------------------------
    void set_flipped(bool flipped);
    void set_pieces(const BoardState& position);  // also forgets the highlight
    void set_selected(Point at);
    void set_targets(const std::vector<Point>& moves, const std::vector<Point>& captures);
    void clear_targets();
    void set_last_move(Point from, Point to, int side);
    void clear_last_move();
    void set_hint(Point from, Point to);
    void clear_hint();

    // --- Header --------------------------------------------------------------------------
    void set_mode_text(const std::string& text);
    void set_turn_text(const std::string& text, TextInk ink);
    void set_status_text(const std::string& text, TextInk ink);
    void set_restart_caption(const std::string& text);
    void set_energy_display_visible(bool visible);
    void set_energy_display(const EnergyDisplayView& display);
    void set_energy_notice(const std::optional<EnergyNoticeView>& notice);

    // --- Overlay, trays, bar, review -----------------------------------------------------
    void show_result_overlay(const ResultOverlayView& overlay);
    void hide_result_overlay();
    void set_history_buttons(const HistoryButtonsView& buttons);
    void set_trays(const TrayView& top, const TrayView& bottom);
    void set_trays_visible(bool visible);
    void set_bottom_bar(const BottomBarView& bar);
    void set_badges(const BadgesView& badges);
    void show_review_panel(const ReviewPanelView& panel);
    void hide_review_panel();
    void set_review_curve(const std::optional<ReviewCurveView>& curve);
    void set_better_move(const std::optional<MoveArrowView>& arrow);

    // --- Menu, panels, dialogs -----------------------------------------------------------
    void set_menu_visible(bool visible);
    void set_continue_visible(bool visible);
    void set_menu_notice(const std::string& text);
    void set_level_highlight(int level);
    void set_player_side(int side);
    void set_panel_visible(Panel panel, bool visible);
    void show_offer_dialog(const OfferDialogView& dialog);
    void hide_offer_dialog();
    void set_confirm(const std::optional<ConfirmView>& confirm);

    // --- Effects -------------------------------------------------------------------------
    // Fades the piece on `to` (when one stands there), then lifts and slides `side`'s piece.
    void animate_move(Point from, Point to, int side, int slide_ms, int fade_ms);
    void stop_animations();
    void show_water_ripple(Point at, double scale, int side);
    void play_move_sound();
    void show_check_notice(const std::string& text);
    void hide_check_notice();
    void quit_program();

  private:
    // Sets one field; a value equal to the current one changes nothing.
    template <class T, class V>
    void _set(T& field, V&& value) {
        if (field == value) return;
        field = std::forward<V>(value);
        _changed();
    }
    void _changed();
    // Sends the model when it changed since it was last sent.
    void _publish();
    void _play(ScreenEffect effect);

    GameScreenSink& _sink;
    std::function<void(GameScreenModel&)> _derived;
    GameScreenModel _model;
    GameScreenModel _sent;  // what the screen has
    bool _sent_once = false;
    bool _dirty = false;
    int _depth = 0;
};

}  // namespace xq
