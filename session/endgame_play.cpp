/*
 * Surrounds a puzzle game with its record, its energy cost and its result. The static functions
 * turn the puzzle's JSON into a title, a starting game and a mode line. Energy changes, rewards
 * and a repeating timer all lead to refresh_display, which publishes to the screen, and
 * _display_visible holds back the signal-driven refreshes while the display is hidden. An attempt
 * is bounded by the _recorded flag: begin_attempt or resume_attempt clears it, and judge sets it
 * after storing a success.
 */
#include "session/endgame_play.h"

#include <string_view>

#include "endgames/endgame_data.h"
#include "endgames/endgame_progress.h"
#include "endgames/endgame_target.h"
#include "energy/energy_system.h"
#include "energy/rewarded_ads.h"

namespace xq {

namespace {
constexpr std::string_view FULL_COUNTDOWN_PREFIX = "恢复倒计时  ";
constexpr std::string_view SHORT_COUNTDOWN_PREFIX = "恢复  ";
}  // namespace

EndgamePlay::EndgamePlay(ScreenPublisher& view, Scheduler& scheduler, EnergySystem* energy,
                         RewardedAds* ads, SolutionFn solution_moves,
                         std::function<void(bool open)> set_prompt)
    : _view(view),
      _scheduler(scheduler),
      _energy(energy),
      _ads(ads),
      _solution_moves(std::move(solution_moves)),
      _set_prompt(std::move(set_prompt)) {
    if (_energy)
        _energy_conn = _energy->energy_changed.connect([this](int, int) {
            if (_display_visible) refresh_display();
        });
    if (_ads) _reward_conn = _ads->energy_reward_granted.connect([this] { _on_reward(); });
}

// The timers and both signal handlers capture this, so they must be detached here or they would
// call into a destroyed object. The energy and ads objects must therefore outlive this one.
EndgamePlay::~EndgamePlay() {
    _scheduler.cancel(_display_timer);
    _scheduler.cancel(_notice_timer);
    if (_energy) _energy->energy_changed.disconnect(_energy_conn);
    if (_ads) _ads->energy_reward_granted.disconnect(_reward_conn);
}

// ---- the puzzle record ----------------------------------------------------------------------

std::string EndgamePlay::title_of(const Json& puzzle) {
    const std::string title = endgame_text::text_member(puzzle, "title");
    return title.empty() ? DEFAULT_TITLE : title;
}

std::optional<Game> EndgamePlay::starting_game(const Json& puzzle) {
    const std::string fen = endgame_text::text_member(puzzle, "fen");
    // Keeps the text before the first space. Without a space, find gives npos and substr keeps the
    // whole string, so a bare placement works too.
    const std::string placement = fen.substr(0, fen.find(' '));
    if (placement.empty()) return std::nullopt;
    BoardState board;
    if (board.from_fen(placement) < 0) return std::nullopt;
    // A puzzle must be a game the rules can judge: one king a side, and the side that is
    // not to move not already in check (its king could simply be taken).
    int red_kings = 0, black_kings = 0;
    // Piece codes carry the side in their sign: positive is Red, negative Black.
    for (const auto& row : board.board)
        for (int code : row) {
            if (code == BoardState::KING) ++red_kings;
            if (code == -BoardState::KING) ++black_kings;
        }
    if (red_kings != 1 || black_kings != 1) return std::nullopt;
    const int side = endgame_target::side_to_move(puzzle);
    if (board.is_in_check(-side)) return std::nullopt;
    return Game(board, side);
}

std::string EndgamePlay::mode_text(const Json& puzzle, const std::string& title,
                                   const std::string& backend) {
    const std::string note = endgame_target::note(endgame_target::target_of(puzzle));
    return "残局 · " + title + note + " · " + backend;
}

// ---- energy -----------------------------------------------------------------------------------

bool EndgamePlay::spend() {
    // Without an energy system each entry is free and no prompt opens.
    if (!_energy) return true;
    if (_energy->try_spend(1)) {
        refresh_display();
        return true;
    }
    if (_set_prompt) _set_prompt(true);
    return false;
}

void EndgamePlay::show_notice() {
    _scheduler.cancel(_notice_timer);
    // The serial rises with each notice, so two in a row with the same text still differ in the
    // view.
    _view.set_energy_notice(EnergyNoticeView{NOTICE_TEXT, ++_notice_serial});
    _notice_timer = _scheduler.call_later(EnergyNoticeView::TOTAL_MS, [this] {
        _notice_timer = 0;
        _view.set_energy_notice(std::nullopt);
    });
}

bool EndgamePlay::notice_shown() const {
    return _view.model().energy_notice.has_value();
}

void EndgamePlay::set_display_visible(bool visible) {
    _display_visible = visible;
    // The old timer is cancelled even when the display is being shown, so calling this twice with
    // true does not leave two refresh timers running.
    _scheduler.cancel(_display_timer);
    _display_timer = 0;
    if (visible) {
        refresh_display();
        _display_timer = _scheduler.call_every(DISPLAY_REFRESH_MS, [this] { refresh_display(); });
    } else {
        _scheduler.cancel(_notice_timer);
        _notice_timer = 0;
        _view.set_energy_notice(std::nullopt);
    }
    _view.set_energy_display_visible(visible);
}

void EndgamePlay::refresh_display() {
    EnergyDisplayView display;
    display.caption = DISPLAY_CAPTION;
    if (_energy) {
        display.current = _energy->get_current();
        display.maximum = _energy->max_energy();
        display.count_text =
            std::to_string(display.current) + " / " + std::to_string(display.maximum);
        display.countdown = _energy->get_countdown_text();
        // Shortens only the label and keeps what follows: "恢复倒计时  X" becomes "恢复  X". The prefix
        // size and substr both count bytes, so the cut falls exactly after the Chinese text.
        if (display.countdown.starts_with(FULL_COUNTDOWN_PREFIX))
            display.countdown = std::string(SHORT_COUNTDOWN_PREFIX) +
                                display.countdown.substr(FULL_COUNTDOWN_PREFIX.size());
    }
    _view.set_energy_display(display);
}

void EndgamePlay::_on_reward() {
    // The prompt has done its work; the panel closes itself too, the session's record of
    // what is open follows.
    if (_set_prompt) _set_prompt(false);
    if (_display_visible) refresh_display();
}

// ---- an attempt -------------------------------------------------------------------------------

bool EndgamePlay::judge(const Json& puzzle, int winner, int plies, int hints_used) {
    // An empty result means that this winner does not meet the puzzle's target.
    const std::string result = endgame_target::achieved(endgame_target::target_of(puzzle), winner);
    // The progress store keeps nothing for a puzzle without a key or a game without a
    // move; the overlay must not claim otherwise.
    if (result.empty() || plies <= 0 || EndgameProgress::puzzle_key(puzzle).empty()) return false;
    // A second success in the same attempt skips the store but still returns true.
    if (!_recorded) {
        EndgameProgress::record_result(puzzle, plies, hints_used, result);
        _recorded = true;
    }
    return true;
}

Move EndgamePlay::solution_hint(const Json& puzzle, const Game& game) const {
    if (!_solution_moves) return NO_MOVE;
    const std::vector<std::string> solution = _solution_moves(puzzle);
    const std::vector<std::string>& played = game.codes();
    // Also guards the index below: with 5 stored moves and 2 played, the hint is solution[2]; with
    // 5 played there is none left.
    if (played.size() >= solution.size()) return NO_MOVE;
    // Compared from the first move on, so one deviation ends the hints until the moves match
    // again, for example after a take-back.
    for (std::size_t i = 0; i < played.size(); ++i)
        if (played[i] != solution[i]) return NO_MOVE;
    const Move next = BoardState::ucci_to_move(solution[played.size()]);
    // The stored solution is plain text and may not fit the position, so its move is checked
    // against the rules before it is offered.
    if (next.is_none() || !game.is_legal(next)) return NO_MOVE;
    return next;
}

}  // namespace xq
