// Copying the position or the whole game to the clipboard, and pasting a position (a new
// game from it, against the computer or for two players) or a game (opened in review).
// A paste is read completely before anything changes, so a text that is no position or
// game leaves the game as it was and only says so on the status line. A pasted position
// that would replace an unfinished game is asked about first; a pasted game is only
// reviewed, and the unfinished game stays kept for "继续上次棋局".
#include "ai/difficulty_levels.h"
#include "session/game_resume.h"
#include "session/game_text.h"
#include "session/main_screen.h"

namespace xq {

namespace {

const char* const NO_CLIPBOARD = "无法访问剪贴板";
const char* const NOTHING_TO_COPY = "这一页没有可复制的棋局";

}  // namespace

GameTextHeader MainScreen::_game_text_header() const {
    GameTextHeader h;
    if (_s.clock) h.date = _s.clock->local_now().date_text();
    std::string red = "棋手", black = "棋手";
    if (mode == MODE_AI) {
        const std::string computer =
            std::string("电脑 · ") + DIFFICULTY[static_cast<std::size_t>(difficulty)].name;
        const bool human_red = _human_side_for_game() == BoardState::RED;
        red = human_red ? "玩家" : computer;
        black = human_red ? computer : "玩家";
    } else if (mode == MODE_LAN) {
        const bool local_red = !_s.lan || _s.lan->local_side() == BoardState::RED;
        red = local_red ? "本机" : "对手";
        black = local_red ? "对手" : "本机";
    }
    h.red = red;
    h.black = black;
    const ResultOverlayView& result = _moves.result();
    if (game_over())
        h.result = result.subtitle.empty() ? result.title : result.title + " · " + result.subtitle;
    else
        h.result = "对局未完";
    return h;
}

void MainScreen::copy_position() {
    auto batch = _view.batch();
    // The menu hides the game behind it: a copy there would take what is not in sight.
    if (_flow.menu_shown()) return _flow.set_notice(NOTHING_TO_COPY);
    _flow.set_panel(Panel::SETTINGS, false);
    if (!_game_started) return _set_status("还没有可复制的棋局");
    const std::string& fen = _review.active() ? _review.fen() : _game.fen();
    const bool ok = _s.write_clipboard && _s.write_clipboard(fen);
    _set_status(ok ? "局面已复制到剪贴板" : NO_CLIPBOARD);
}

void MainScreen::copy_game() {
    auto batch = _view.batch();
    if (_flow.menu_shown()) return _flow.set_notice(NOTHING_TO_COPY);
    _flow.set_panel(Panel::SETTINGS, false);
    if (!_game_started) return _set_status("还没有可复制的棋局");
    const std::string text = format_game_text(_game, _game_text_header());
    const bool ok = _s.write_clipboard && _s.write_clipboard(text);
    _set_status(ok ? "棋谱已复制到剪贴板" : NO_CLIPBOARD);
}

void MainScreen::paste(PasteTarget target) {
    auto batch = _view.batch();
    const bool in_game = _has_active_game && !_flow.menu_shown();
    if (mode == MODE_LAN && in_game) return _set_status("局域网对局中不能粘贴局面或棋谱");
    if (!_s.read_clipboard) return _set_status(NO_CLIPBOARD);
    PastedText pasted = read_pasted_text(_s.read_clipboard());
    if (pasted.kind == PastedText::Kind::NONE) return _set_status(pasted.error);
    if (target == PasteTarget::CURRENT)
        target = mode == MODE_AI && in_game && pasted.kind == PastedText::Kind::POSITION
                     ? PasteTarget::COMPUTER
                     : PasteTarget::TWO_PLAYER;
    if (pasted.kind != PastedText::Kind::POSITION || !_unfinished_game_at_stake())
        return _paste_now(pasted, target);
    _flow.set_panel(Panel::SETTINGS, false);  // the question is asked over the game
    const char* text = _flow.menu_shown()
                           ? "上次的棋局还没有下完，从粘贴的局面开局后就不能再继续了。"
                           : "这盘棋还没有下完，从粘贴的局面开局后就不能再继续了。";
    _question.ask({"粘贴局面？", text, "粘贴", "取消"},
                  [this, pasted = std::move(pasted), target] { _paste_now(pasted, target); });
}

bool MainScreen::_unfinished_game_at_stake() const {
    if (_flow.menu_shown()) {
        const std::optional<SavedGame> saved = GameResume::load_validated();
        return saved && !saved->game.empty();
    }
    return _has_active_game && !game_over() && mode != MODE_LAN && !_game.empty();
}

void MainScreen::_paste_now(const PastedText& pasted, PasteTarget target) {
    const Game& game = *pasted.game;
    Json moves = Json::array();
    for (const std::string& code : game.codes()) moves.push_back(code);
    const Json snapshot = {
        {"initial_fen", game.initial_fen()}, {"fen", game.fen()}, {"moves", moves}};
    _flow.set_panel(Panel::SETTINGS, false);
    _hotseat_config.reset();
    if (!_load_human_duel_snapshot(snapshot, MODE_HOTSEAT, false))
        return _set_status("棋盘数据无效。");
    // Pasted on the two-player page, the game shows in front, as its own start button does.
    _flow.set_panel(Panel::DUEL, false);

    if (pasted.kind == PastedText::Kind::GAME) {
        // A finished record: shown in review; a take-back afterwards plays on from it.
        _moves.set_game_over(true);
        ResultOverlayView overlay;
        if (auto result = _game.outcome()) {
            overlay.title =
                result->winner == 0 ? "和棋" : BoardState::side_name(result->winner) + "获胜";
            overlay.title_ink = result->winner == 0                 ? TextInk::DIM
                                : result->winner == BoardState::RED ? TextInk::CINNABAR
                                                                    : TextInk::BLACK;
            overlay.subtitle = end_reason_text(result->reason);
        } else {
            overlay.title = "棋谱";
            overlay.subtitle = pasted.result.empty() ? "粘贴的棋谱" : pasted.result;
        }
        _moves.result() = overlay;
        _view.set_turn_text("对局结束", TextInk::NORMAL);
        _update_history_btn();
        _start_review();
        return;
    }

    if (target == PasteTarget::COMPUTER) {
        // The player moves first from the pasted position, with the side to move.
        mode = MODE_AI;
        _player_side = _turn();
        _view.set_player_side(_player_side);
        _flipped = _player_side == BoardState::BLACK;
        _view.set_flipped(_flipped);
        _computer.reset_label();
        _badges_visible = true;
        _reset_use_counts();
        _update_mode_label();
        _update_ui();
        _update_history_btn();
    }
    _save_current_game();
    _set_status(target == PasteTarget::COMPUTER ? "已从粘贴的局面开始人机对战"
                                                : "已从粘贴的局面开始双人对弈");
}

}  // namespace xq
