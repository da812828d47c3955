#pragma once
// LanBoardController: the board side of a network game. It sits between the game session
// (MainScreen) and the room (LanSession): it sends the local player's moves and requests,
// plays the host's committed moves on the board one at a time with the normal move
// animation, resynchronises when anything disagrees, ends the game from the room's
// result, and keeps the three confirmation dialogs of a network game (a request of the
// opponent, leaving the room, resigning) and the two extra bar buttons ("求和", "认输").
//
// Plain C++ on the scheduler's thread. The controller never touches the board itself: it
// loads positions, applies moves and ends games only through MainScreen's calls for a
// network controller, and the board's own rules re-check every committed move. Screens
// read `dialog()` and `actions()` and are told when either changes.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "duel/lan_session.h"
#include "session/lan_board_hooks.h"

namespace xq {

class MainScreen;

// The confirmation dialog on screen (kind NONE: none).
struct LanDialogView {
    enum class Kind { NONE, REQUEST, LEAVE, RESIGN };
    Kind kind = Kind::NONE;
    std::string title, text;
    std::string accept_caption, reject_caption;  // left: "同意"/"离开"/"认输"
    friend bool operator==(const LanDialogView&, const LanDialogView&) = default;
};

// The two extra buttons of a network game's bottom bar.
struct LanActionsView {
    bool visible = false;  // a network game is on the board and has not ended
    bool draw_enabled = false;
    bool resign_enabled = false;
    friend bool operator==(const LanActionsView&, const LanActionsView&) = default;
};

class LanBoardController : public LanBoardHooks {
  public:
    using Json = nlohmann::json;

    static constexpr std::size_t MAX_QUEUED_MOVES = 64;

    static constexpr const char* SYNC_FAILED = "棋盘同步失败，请返回房间重试";
    static constexpr const char* RESYNCING = "正在重新同步棋盘…";
    static constexpr const char* NOT_CONNECTED = "连接已中断，请返回菜单重新建立房间";
    static constexpr const char* BUSY = "请等待当前落子或申请处理完成";
    static constexpr const char* DIALOG_OPEN = "请先处理当前确认窗口";
    static constexpr const char* REFUSED = "当前不能申请此操作，请等待对方或稍后重试";

    struct Hooks {
        // Hides the duel screens (a match has started on the board).
        std::function<void()> hide_duel_panel;
        std::function<void(const LanDialogView&)> dialog_changed;
        std::function<void(const LanActionsView&)> actions_changed;
        // A revision is now on the board (a snapshot applied or a committed move played),
        // with the game ended on it when the room says so.
        std::function<void()> board_shown;
    };

    explicit LanBoardController(LanSession& session);
    LanBoardController(const LanBoardController&) = delete;
    LanBoardController& operator=(const LanBoardController&) = delete;

    // Subscribes to the room's game events (chained after any handlers already set) and
    // binds the board. Call once, before the room is used.
    void setup(MainScreen& main, Hooks hooks);

    bool is_active() const;
    const std::string& round_id() const { return _round_id; }
    std::int64_t revision() const { return _revision; }
    const LanDialogView& dialog() const { return _dialog; }
    LanActionsView actions() const;

    // The bar's "求和" and "认输" (the latter opens the resign dialog).
    void request_draw() { request_operation("draw"); }
    void request_resign();
    // The open dialog's buttons: `accept` is the left one ("同意", "离开", "认输").
    void answer_dialog(bool accept);
    void leave_room();

    // LanBoardHooks.
    bool can_move() const override;
    void send_move(Point from, Point to) override;
    bool applying_move() const override { return _applying_move; }
    int local_side() const override { return _local_side; }
    void check_game_end() override;
    void request_operation(const std::string& kind) override;
    bool connected() const override { return _session.is_room_connected(); }
    bool operation_pending() const override { return _operation_pending; }
    bool input_pending() const override { return _input_pending; }
    std::string notice() const override { return _notice; }
    void refresh_buttons() override;
    void request_exit() override;
    bool handle_back() override;
    void pause_rendering() override;
    void resync() override;

  private:
    void _on_match_started(const Json& snapshot);
    void _on_move_committed(const Json& event);
    void _on_snapshot(const Json& snapshot);
    void _on_operation_requested(const Json& op);
    void _on_operation_finished(const Json& op);
    void _on_connection_lost(const std::string& message);
    void _on_status(const std::string& message);

    void _apply_snapshot(const Json& snapshot);
    void _play_next();
    void _after_animation(std::uint64_t generation, const Json& event);
    void _start_resync();
    void _clear_operation();
    void _open_dialog(LanDialogView dialog);
    void _close_dialog();
    void _refresh_main();
    void _set_notice(const std::string& text);

    LanSession& _session;
    MainScreen* _main = nullptr;
    Hooks _hooks;

    std::string _round_id;
    std::int64_t _revision = -1;
    int _local_side = 0;
    bool _applying_move = false;
    bool _input_pending = false;
    bool _operation_pending = false;
    std::string _notice;
    std::uint64_t _generation = 0;
    std::deque<Json> _queue;
    Json _render_snapshot = Json::object();
    std::string _operation_id;
    LanDialogView _dialog;
    LanActionsView _shown_actions;
    // Animations that end after the controller is gone do nothing.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace xq
