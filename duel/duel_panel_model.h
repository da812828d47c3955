#pragma once
// DuelPanelModel: the logic of the two-player pages, opened from the menu's two-player
// button: "choice" (one device or two), "local" (hot-seat rules), "lan" (join or create),
// "join" (nearby rooms, entry by address), "create" (room name and rules) and "lobby"
// (players, addresses, rules, ready and start). It decides every text and enabled state
// the pages show; the widgets only draw `state()` and report the player's input here.
// The rules editor's contents stay in the widgets and are handed in as configurations.
//
// Plain C++ on the scheduler's thread; the room is a LanSession, the nickname is kept
// under "duel_player_name" in the save store.
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "duel/duel_setup.h"
#include "duel/lan_session.h"

namespace xq {

class DuelPanelModel {
  public:
    using Json = nlohmann::json;

    enum class Page { CHOICE, LOCAL, LAN, JOIN, CREATE, LOBBY };

    static constexpr const char* NAME_KEY = "duel_player_name";
    static constexpr const char* DEFAULT_NAME = "棋友";
    static constexpr const char* DEFAULT_ROOM = "松风棋室";
    static constexpr int NAME_MAX_CHARS = 32;
    static constexpr int STATUS_MAX_LINES = 3;

    // One nearby room as the join page lists it.
    struct RoomCard {
        std::string title;  // the room name ("棋室" when missing)
        std::string line;   // "房主：%s\n%s : %d"
        bool joinable = false;
        std::string button;  // "加入房间" / "对弈中或已满员"
    };

    // Everything the lobby page shows.
    struct LobbyView {
        std::string title;  // the room name
        std::string players;
        std::string addresses;
        bool copy_enabled = false;
        std::string tip;
        std::string summary;
        bool is_host = false;
        bool rules_editable = false;  // the toggle, the editor and "保存开局规则" shown
        bool save_enabled = false;
        std::string ready_caption;
        bool ready_enabled = false;
        bool start_visible = false;
        bool start_enabled = false;
        Json config = Json::object();  // what the editor shows when filled
    };

    struct Hooks {
        std::function<void(const Json& config)> local_game_requested;
        // The panel hid itself after a back on the choice page.
        std::function<void()> closed;
        // Whether a network game is on the board (closing the panel then keeps the room).
        std::function<bool()> network_game_shown;
        std::function<void(const std::string& text)> copy_text;
        std::function<void()> focus_nickname;
        // Anything shown changed.
        std::function<void()> changed;
    };

    explicit DuelPanelModel(LanSession& session);
    DuelPanelModel(const DuelPanelModel&) = delete;
    DuelPanelModel& operator=(const DuelPanelModel&) = delete;

    // Subscribes to the room's lobby, rooms and loss events (chained after any handlers
    // already set) and reads the stored nickname.
    void setup(Hooks hooks);

    // ---- the panel --------------------------------------------------------------------
    void open();
    void open_local(const DuelConfig& config = {});
    void open_lan();
    void hide_panel();
    void close();
    bool is_open() const { return _open; }
    bool handle_back();

    // ---- what the pages show ----------------------------------------------------------
    Page page() const { return _page; }
    static const char* page_title(Page page);
    std::string title() const;
    std::string back_caption() const { return _page == Page::LOBBY ? "退出房间" : "返回"; }
    const std::string& status() const { return _status; }
    const std::string& nickname() const { return _nickname; }
    const std::string& room_name() const { return _room_name; }
    // The configuration the local page's editor is filled with on opening.
    const DuelConfig& local_config() const { return _local_config; }
    std::vector<RoomCard> room_cards() const;
    bool rooms_empty() const { return _rooms.empty(); }
    bool create_rules_shown() const { return _create_rules_shown; }
    bool lobby_rules_shown() const { return _lobby_rules_shown; }
    LobbyView lobby_view() const;
    bool has_lobby() const { return !_lobby.is_null(); }

    // ---- the player's input -----------------------------------------------------------
    void choose_local() { open_local(); }
    void choose_lan() { _show(Page::LAN); }
    void go_join();
    void go_create() { _show(Page::CREATE); }
    void start_local(const Json& config);
    // The nickname field lost the focus or was submitted (both pages share it).
    void commit_nickname(const std::string& text);
    void set_room_name(const std::string& text) { _room_name = text; }
    void refresh_rooms();
    void join_listed(std::size_t index);
    void join_address(const std::string& text);
    void toggle_create_rules();
    void create_room(const Json& config);
    // The lobby editor's contents now (dirty when they differ from the room's rules).
    void edit_lobby_rules(const Json& config);
    void toggle_lobby_rules();
    void save_lobby_rules();
    void toggle_ready();
    void start_match();
    void copy_address();
    // A message of the window's own (a key with nothing to act on here) on the status line.
    void show_status(const std::string& text) { _set_status(text); }
    void leave_room();

    // ---- rules shared with the widgets and the tests ----------------------------------
    // Checks one address as typed; "" when acceptable (then `ip` and `port` are set).
    static std::string address_error(const std::string& text, std::string& ip, int& port);
    // "房主执%s · %s先行\n红方让子：%s　黑方让子：%s".
    static std::string rules_summary(const Json& config);
    static std::string result_name(LanSession::Result result);

  private:
    void _show(Page page);
    void _set_status(const std::string& text);
    void _changed();
    void _join(const std::string& ip, int port);
    bool _check_nickname();
    void _report(LanSession::Result result);
    void _on_lobby(const Json& lobby);
    void _on_rooms(const std::vector<Json>& rooms);
    void _on_lost(const std::string& message);
    bool _lobby_host() const;
    bool _lobby_dirty() const;
    std::vector<std::string> _lobby_addresses() const;

    LanSession& _session;
    Hooks _hooks;
    bool _open = false;
    Page _page = Page::CHOICE;
    std::string _status;
    std::string _nickname = DEFAULT_NAME;
    std::string _room_name = DEFAULT_ROOM;
    DuelConfig _local_config;
    std::vector<Json> _rooms;
    bool _create_rules_shown = false;
    bool _lobby_rules_shown = false;
    Json _lobby;  // null when no room is known
    Json _lobby_editor;
    std::vector<std::string> _copy_list;
    std::size_t _copy_next = 0;
};

}  // namespace xq
