/*
 * Makes the board follow the room revision by revision. Committed moves wait in _queue; _play_next
 * takes the front one, checks that it is the next revision and starts its animation, and
 * _after_animation compares the fen, advances _revision and calls _play_next again. A move that
 * does not fit leads to _start_resync, which empties the queue and asks the room for a snapshot,
 * and _apply_snapshot makes that the new starting point. _generation ties an animation to the
 * stretch of play it began in. The pending flags and the open dialog together decide whether the
 * player may move or ask for something.
 */
#include "session/lan_board_controller.h"

#include <utility>

#include "session/main_screen.h"

namespace xq {

namespace {

std::string operation_label(const std::string& kind) {
    if (kind == "undo") return "悔棋";
    if (kind == "restart") return "重开对局";
    if (kind == "draw") return "和棋";
    return "操作";
}

// Chains `fn` after whatever handler the event already has (the duel screens listen to
// some of the same events).
template <typename Arg>
void chain(std::function<void(Arg)>& slot, std::function<void(Arg)> fn) {
    // The earlier handler moves into the new one and runs before it, with the same argument. An
    // empty slot is fine, since `before` is tested on each call.
    auto before = std::move(slot);
    slot = [before = std::move(before), fn = std::move(fn)](Arg a) {
        if (before) before(a);
        fn(a);
    };
}

}  // namespace

LanBoardController::LanBoardController(LanSession& session) : _session(session) {}

void LanBoardController::setup(MainScreen& main, Hooks hooks) {
    _main = &main;
    _hooks = std::move(hooks);
    auto& ev = _session.events;
    // The argument type is spelled out because a lambda cannot be matched to std::function by
    // deduction. The handlers hold `this` and nothing here removes them, so the controller must
    // outlive the session's use of its events.
    chain<const Json&>(ev.match_started, [this](const Json& s) { _on_match_started(s); });
    chain<const Json&>(ev.move_committed, [this](const Json& e) { _on_move_committed(e); });
    chain<const Json&>(ev.snapshot_received, [this](const Json& s) { _on_snapshot(s); });
    chain<const Json&>(ev.operation_requested,
                       [this](const Json& op) { _on_operation_requested(op); });
    chain<const Json&>(ev.operation_finished,
                       [this](const Json& op) { _on_operation_finished(op); });
    chain<const std::string&>(ev.connection_lost,
                              [this](const std::string& m) { _on_connection_lost(m); });
    chain<const std::string&>(ev.status_changed, [this](const std::string& m) { _on_status(m); });
}

// ---- state --------------------------------------------------------------------------------

bool LanBoardController::is_active() const {
    // leave_room() empties the id, so moves and status messages arriving afterwards are ignored
    // even while the mode is still LAN.
    return _main && _main->mode == MainScreen::MODE_LAN && !_round_id.empty();
}

bool LanBoardController::can_move() const {
    return is_active() && connected() && _session.is_playing() && !_main->game_over() &&
           !_applying_move && !_input_pending && !_operation_pending &&
           _dialog.kind == LanDialogView::Kind::NONE && _main->game().side_to_move() == _local_side;
}

LanActionsView LanBoardController::actions() const {
    LanActionsView v;
    v.visible = is_active() && !_main->game_over();
    // Much the same conditions as can_move(), but without the turn: a draw or resignation may also
    // be chosen while the opponent is to move.
    const bool enabled = v.visible && connected() && _session.is_playing() && !_input_pending &&
                         !_operation_pending && !_applying_move &&
                         _dialog.kind == LanDialogView::Kind::NONE;
    v.draw_enabled = v.resign_enabled = enabled;
    return v;
}

void LanBoardController::refresh_buttons() {
    const LanActionsView now = actions();
    if (now == _shown_actions) return;
    // Stored before the hook runs, so a hook that leads back here finds no change and returns
    // instead of recursing.
    _shown_actions = now;
    if (_hooks.actions_changed) _hooks.actions_changed(now);
}

// ---- the player's moves and requests ---------------------------------------------------

void LanBoardController::send_move(Point from, Point to) {
    if (!can_move()) return;
    // Raised before the request because the commit may be handled inside the call and lower it
    // again; raised afterwards, it could stay up with nothing left to clear it.
    _input_pending = true;
    // On the host the commit (and its animation) starts inside this call.
    if (!_session.request_move(Move{from.x, from.y, to.x, to.y})) _input_pending = false;
    _refresh_main();
}

void LanBoardController::request_operation(const std::string& kind) {
    if (!connected()) return _set_notice(NOT_CONNECTED);
    if (_applying_move || _input_pending || _operation_pending) return _set_notice(BUSY);
    if (_dialog.kind != LanDialogView::Kind::NONE) return _set_notice(DIALOG_OPEN);
    // Success does not raise _operation_pending here; that happens when the room reports
    // operation_requested.
    if (!_session.request_operation(kind)) return _set_notice(REFUSED);
    _refresh_main();
}

void LanBoardController::request_resign() {
    if (!actions().resign_enabled) return;
    _open_dialog({LanDialogView::Kind::RESIGN, "确认认输", "认输后本局结束，是否确认？", "认输",
                  "继续下棋"});
}

void LanBoardController::request_exit() {
    if (connected() && _session.is_playing()) {
        _open_dialog({LanDialogView::Kind::LEAVE, "离开房间",
                      "离开会断开本次局域网对局，是否确认？", "离开", "继续下棋"});
        return;
    }
    leave_room();
    if (_main) _main->leave_network_game();
}

void LanBoardController::answer_dialog(bool accept) {
    const LanDialogView::Kind kind = _dialog.kind;
    if (kind == LanDialogView::Kind::NONE) return;
    // Closed before acting, with the kind already copied, so a dialog opened by an event during
    // the action below is not closed by mistake.
    _close_dialog();
    switch (kind) {
        case LanDialogView::Kind::REQUEST: {
            // The answer goes out once; the outcome arrives as operation_finished.
            const std::string id = std::exchange(_operation_id, std::string());
            // _operation_pending stays up until operation_finished, so no new request can start
            // while this answer is on its way.
            if (!id.empty()) _session.respond_operation(id, accept);
            break;
        }
        case LanDialogView::Kind::LEAVE:
            if (accept) {
                leave_room();
                if (_main) _main->leave_network_game();
            }
            break;
        case LanDialogView::Kind::RESIGN:
            if (accept) _session.resign();
            break;
        case LanDialogView::Kind::NONE:
            break;
    }
}

bool LanBoardController::handle_back() {
    // Back on an opponent's request counts as a refusal, because the other side is waiting for an
    // answer. The other two dialogs have sent nothing yet and simply close. False tells the caller
    // that no dialog used the key.
    switch (_dialog.kind) {
        case LanDialogView::Kind::REQUEST:
            answer_dialog(false);
            return true;
        case LanDialogView::Kind::LEAVE:
        case LanDialogView::Kind::RESIGN:
            _close_dialog();
            return true;
        case LanDialogView::Kind::NONE:
            return false;
    }
    return false;
}

void LanBoardController::leave_room() {
    // The round id is emptied before the session leaves, so events raised by leaving find no
    // active round and do not load the old position again.
    pause_rendering();
    _clear_operation();
    _round_id.clear();
    _revision = -1;
    _close_dialog();
    _session.leave_room();
    refresh_buttons();
}

// ---- rendering ----------------------------------------------------------------------------

void LanBoardController::pause_rendering() {
    // An animation still running ends with an outdated number and its callback returns early:
    // started under 4, it finds 5. That callback would have lowered the two flags, so they are
    // lowered here.
    ++_generation;
    _queue.clear();
    _applying_move = false;
    _input_pending = false;
}

void LanBoardController::resync() {
    pause_rendering();
    // Reloads from the snapshot the session already holds; _start_resync() is the one that asks
    // the room.
    const Json snapshot = _session.get_snapshot();
    if (!snapshot.empty()) _apply_snapshot(snapshot);
    _refresh_main();
}

void LanBoardController::_apply_snapshot(const Json& snapshot) {
    if (!_main || !snapshot.is_object()) return;
    const std::string round = snapshot.value("round_id", "");
    if (round.empty()) return;
    _local_side = _session.local_side();
    // A position that fails to load leaves _round_id and _revision at their earlier values.
    if (!_main->load_lan_position(snapshot, _local_side == BoardState::BLACK)) {
        _set_notice(SYNC_FAILED);
        return;
    }
    _round_id = round;
    _revision = snapshot.value("revision", std::int64_t{-1});
    _render_snapshot = snapshot;
    _refresh_main();
    check_game_end();
    if (_hooks.board_shown) _hooks.board_shown();
}

void LanBoardController::check_game_end() {
    // With moves still queued the board is behind the room, so the end waits until the last of
    // them has been played.
    if (!is_active() || _main->game_over() || !_queue.empty()) return;
    const auto result = _render_snapshot.find("result");
    if (result == _render_snapshot.end() || !result->is_object() || result->empty()) return;
    // _render_snapshot is replaced when an animation starts, so it can be ahead of the board; the
    // result counts only once the positions match.
    if (_render_snapshot.value("fen", "") != _main->game().fen()) return;
    const int winner = result->value("winner", 0);
    // Winner 0, also used when the field is absent, is passed as a draw: end_game(0, true,
    // reason).
    _main->end_game(winner, winner == 0, result->value("reason", ""));
    refresh_buttons();
}

void LanBoardController::_play_next() {
    if (_applying_move || _queue.empty() || !is_active()) return;
    const Json event = std::move(_queue.front());
    _queue.pop_front();
    const Move move = BoardState::ucci_to_move(event.value("move", ""));
    // With revision 7 on the board only 8 may follow; a 9 means a move was missed, and playing it
    // would put the board out of step.
    if (event.value("revision", std::int64_t{-1}) != _revision + 1 || move.is_none() ||
        !_main->game().is_legal(move))
        return _start_resync();
    _applying_move = true;
    _notice.clear();
    _render_snapshot = event.value("snapshot", Json::object());
    const std::uint64_t generation = _generation;
    std::weak_ptr<bool> alive = _alive;
    // The callback keeps its own copy of the event, since the local one is gone by the time the
    // animation ends.
    _main->apply_move(move.from(), move.to(), [this, alive, generation, event] {
        if (!alive.expired()) _after_animation(generation, event);
    });
}

void LanBoardController::_after_animation(std::uint64_t generation, const Json& event) {
    if (generation != _generation || !is_active()) return;
    // The move was legal here, yet the resulting position differs from the room's, so only a fresh
    // snapshot can bring the two together.
    if (_main->game().fen() != event.value("fen", "")) return _start_resync();
    _revision = event.value("revision", _revision);
    // Must be lowered before the _play_next() below, which returns at once while a move is being
    // applied.
    _applying_move = false;
    _input_pending = false;
    _refresh_main();
    check_game_end();
    if (_hooks.board_shown) _hooks.board_shown();
    _play_next();
}

void LanBoardController::_start_resync() {
    pause_rendering();
    // Raised after pause_rendering(), which lowers it, and before the request. It keeps the player
    // from moving until a snapshot arrives and _on_snapshot pauses again.
    _input_pending = true;
    _notice = RESYNCING;
    _refresh_main();
    _session.request_sync();
}

// ---- the room's events --------------------------------------------------------------------

void LanBoardController::_on_match_started(const Json& snapshot) {
    pause_rendering();
    _clear_operation();
    // Cleared before the snapshot is applied, so that a SYNC_FAILED notice set there stays
    // visible.
    _notice.clear();
    _close_dialog();
    _apply_snapshot(snapshot);
    if (_hooks.hide_duel_panel) _hooks.hide_duel_panel();
    refresh_buttons();
}

void LanBoardController::_on_move_committed(const Json& event) {
    if (!is_active() || event.value("round_id", "") != _round_id) return;
    const std::int64_t revision = event.value("revision", std::int64_t{-1});
    // Commits may repeat: one already on the board is dropped here, and one still waiting is
    // dropped by the loop below.
    if (revision <= _revision) return;
    for (const Json& queued : _queue)
        if (queued.value("revision", std::int64_t{-1}) == revision) return;
    // With 64 moves waiting, the next one is not queued; the whole backlog is given up for one
    // snapshot.
    if (_queue.size() >= MAX_QUEUED_MOVES) return _start_resync();
    _queue.push_back(event);
    _play_next();
}

void LanBoardController::_on_snapshot(const Json& snapshot) {
    if (!_main || snapshot.value("round_id", "") != _round_id || _round_id.empty()) return;
    // An equal revision is accepted, because a resync may be needed on the very revision the board
    // already claims to show.
    if (snapshot.value("revision", std::int64_t{-1}) < _revision) return;
    pause_rendering();
    _apply_snapshot(snapshot);
}

void LanBoardController::_on_operation_requested(const Json& op) {
    _operation_pending = true;
    _operation_id = op.value("id", "");
    const std::string label = operation_label(op.value("kind", ""));
    if (op.value("can_respond", false)) {
        _open_dialog({LanDialogView::Kind::REQUEST, "对方申请", "对方申请" + label + "，是否同意？",
                      "同意", "拒绝"});
        _set_notice("请确认对方的申请");
    } else {
        _set_notice("已申请" + label + "，等待对方确认");
    }
}

void LanBoardController::_on_operation_finished(const Json& op) {
    _clear_operation();
    // Only the request dialog belongs to the finished operation; a leave or resign question the
    // player opened stays.
    if (_dialog.kind == LanDialogView::Kind::REQUEST) _close_dialog();
    const std::string message = op.value("message", "");
    _set_notice(message.empty() ? "申请已处理" : message);
}

void LanBoardController::_on_connection_lost(const std::string& message) {
    pause_rendering();
    _clear_operation();
    if (_dialog.kind == LanDialogView::Kind::REQUEST) _close_dialog();
    const Json snapshot = _session.get_snapshot();
    if (!_round_id.empty() && !snapshot.empty()) _apply_snapshot(snapshot);
    // Set after the snapshot, whose loading may write a notice of its own, so the reason for the
    // lost connection is what remains.
    _notice = message;
    _refresh_main();
    if (is_active()) _main->show_network_status(message);
}

void LanBoardController::_on_status(const std::string& message) {
    if (!is_active()) return;
    _notice = message;
    _refresh_main();
    _main->show_network_status(message);
}

// ---- helpers ------------------------------------------------------------------------------

void LanBoardController::_clear_operation() {
    _operation_pending = false;
    _operation_id.clear();
}

void LanBoardController::_open_dialog(LanDialogView dialog) {
    _dialog = std::move(dialog);
    if (_hooks.dialog_changed) _hooks.dialog_changed(_dialog);
    _refresh_main();
}

void LanBoardController::_close_dialog() {
    // Without this test, closing when nothing is open would still report a dialog change.
    if (_dialog.kind == LanDialogView::Kind::NONE) return;
    _dialog = LanDialogView{};
    if (_hooks.dialog_changed) _hooks.dialog_changed(_dialog);
    _refresh_main();
}

void LanBoardController::_refresh_main() {
    if (_main && _main->mode == MainScreen::MODE_LAN) _main->refresh_network_view();
    // Outside the mode test, so the buttons are also hidden once the board has left network mode.
    refresh_buttons();
}

void LanBoardController::_set_notice(const std::string& text) {
    _notice = text;
    _refresh_main();
}

}  // namespace xq
