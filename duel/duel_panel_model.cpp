/*
 * Turns the player's input and the room's events into page switches, status lines and calls on the
 * LanSession. An input method checks what it was given, then asks the session; a joined, changed
 * or lost room comes back through the handlers that setup() chains, so setup() must run before a
 * room is used. _lobby holds the room's latest state and _lobby_editor the rules as edited here;
 * lobby_view() compares the two, and its flags guard the toggle, save, ready and start actions.
 * _show() switches the page and clears the status, so a message for the new page is set after it.
 * Changes reach the widgets through _changed().
 */
#include "duel/duel_panel_model.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "duel/duel_setup.h"
#include "duel/lan_protocol.h"
#include "persistence/storage.h"

namespace xq {

namespace {

// Moves the earlier handler into a new one that runs it first, then `fn`. Arg is named at the call
// because it can't be deduced from a lambda; with a reference type both handlers see the same
// object.
template <typename Arg>
void chain(std::function<void(Arg)>& slot, std::function<void(Arg)> fn) {
    auto before = std::move(slot);
    slot = [before = std::move(before), fn = std::move(fn)](Arg a) {
        if (before) before(a);
        fn(a);
    };
}

// Keeps empty parts: "a::b" gives "a", "" and "b", and empty text gives one empty part. The result
// therefore has at least one element, which lets address_error() read parts[0] unchecked.
std::vector<std::string> split(const std::string& text, char sep) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : text) {
        if (c == sep) {
            parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    parts.push_back(part);
    return parts;
}

// The length limits do two jobs for the callers: a minimum of 1 refuses an empty part, and the
// maximum keeps the number small enough for std::stoi. The unsigned char matters because isdigit
// is undefined for negative values, which UTF-8 bytes can be as plain char.
bool all_digits(const std::string& s, std::size_t min, std::size_t max) {
    return s.size() >= min && s.size() <= max &&
           std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

// Four dot-separated parts of one to three digits, each at most 255, the first 1..223.
bool entry_host(const std::string& host) {
    const auto parts = split(host, '.');
    if (parts.size() != 4) return false;
    for (std::size_t i = 0; i < 4; ++i) {
        if (!all_digits(parts[i], 1, 3)) return false;
        // Three digits at most, so stoi can neither throw nor overflow here. It reads base ten, so
        // "010" is 10.
        const int v = std::stoi(parts[i]);
        if (v > 255 || (i == 0 && (v < 1 || v > 223))) return false;
    }
    return true;
}

// The first `max` characters of UTF-8 text (never cutting a character).
std::string first_chars(const std::string& text, int max) {
    int count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a character and are skipped without counting. With
        // max 2 and three characters of three bytes each, the starts are at 0, 3 and 6; at 6 the
        // count is already 2, so the first 6 bytes are returned.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && count++ == max)
            return text.substr(0, i);
    }
    return text;
}

std::string side_name(int side) {
    return side == -1 ? "黑方" : "红方";
}

// Walks the table of choices rather than the list, so names come out in table order, an id given
// twice is named once and an unknown id is left out. Anything but an array reads as nothing
// removed.
std::string removed_names(const nlohmann::json& list) {
    std::string out;
    if (list.is_array())
        for (const auto& c : DuelSetup::HANDICAP_CHOICES)
            if (std::find(list.begin(), list.end(), std::string(c.id)) != list.end())
                out += (out.empty() ? "" : "、") + std::string(c.name);
    return out.empty() ? "无" : out;
}

}  // namespace

DuelPanelModel::DuelPanelModel(LanSession& session) : _session(session) {}

// A stored name that is blank or not a string leaves the default nickname in place. The handlers
// capture `this` and are not taken out again here, so the model must outlive the session's events;
// a second call would chain them twice.
void DuelPanelModel::setup(Hooks hooks) {
    _hooks = std::move(hooks);
    const Json stored = Storage::get_value(NAME_KEY, DEFAULT_NAME);
    if (stored.is_string() && !lan::trim(stored.get<std::string>()).empty())
        _nickname = first_chars(stored.get<std::string>(), NAME_MAX_CHARS);
    auto& ev = _session.events;
    chain<const Json&>(ev.lobby_changed, [this](const Json& l) { _on_lobby(l); });
    chain<const std::vector<Json>&>(ev.rooms_changed,
                                    [this](const std::vector<Json>& r) { _on_rooms(r); });
    chain<const std::string&>(ev.connection_lost, [this](const std::string& m) { _on_lost(m); });
}

// ---- the panel ----------------------------------------------------------------------------

void DuelPanelModel::open() {
    _open = true;
    if (has_lobby()) return _show(Page::LOBBY);
    _session.stop_discovery();
    _show(Page::CHOICE);
}

// The configuration is stored before _show(), so that it is already there when the changed hook
// makes the widgets read local_config().
void DuelPanelModel::open_local(const DuelConfig& config) {
    _session.stop_discovery();
    _local_config = config;
    _open = true;
    _show(Page::LOCAL);
}

void DuelPanelModel::open_lan() {
    _open = true;
    _show(has_lobby() ? Page::LOBBY : Page::LAN);
}

void DuelPanelModel::hide_panel() {
    _session.stop_discovery();
    _open = false;
    _changed();
}

// The panel is hidden first: with _open false, a lobby or loss event caused by leaving only clears
// _lobby and can't switch pages. An unset network_game_shown hook counts as no game on the board,
// so the room is left.
void DuelPanelModel::close() {
    hide_panel();
    if (!(_hooks.network_game_shown && _hooks.network_game_shown()) &&
        _session.phase() != "disconnected")
        _session.leave_room();
    if (_hooks.closed) _hooks.closed();
}

// Goes one level up from the current page. The join and create pages return to the LAN page and
// stop discovery on the way; leaving the lobby also leaves the room. The result is true on every
// page, so the caller can treat the key as used.
bool DuelPanelModel::handle_back() {
    switch (_page) {
        case Page::CHOICE:
            close();
            break;
        case Page::LOBBY:
            leave_room();
            break;
        case Page::JOIN:
        case Page::CREATE:
            _session.stop_discovery();
            _show(Page::LAN);
            break;
        case Page::LAN:
        case Page::LOCAL:
            _show(Page::CHOICE);
            break;
    }
    return true;
}

void DuelPanelModel::_show(Page page) {
    _page = page;
    _status.clear();
    if (page == Page::LOBBY) {
        _session.stop_discovery();
        // Entering the lobby starts the editor from the room's rules, dropping earlier edits. A
        // null editor means there is nothing to compare, and _lobby_dirty() reports it as
        // unchanged.
        _lobby_editor = _lobby.is_object() ? _lobby.value("config", Json::object()) : Json();
    }
    _changed();
}

void DuelPanelModel::_set_status(const std::string& text) {
    // At most three lines; a longer message is cut after its third.
    std::string out;
    // Counting starts at 1, so the third line break makes it 4, above the limit of 3, and the loop
    // ends before that break is added.
    int lines = 1;
    for (char c : text) {
        if (c == '\n' && ++lines > STATUS_MAX_LINES) break;
        out += c;
    }
    _status = out;
    _changed();
}

void DuelPanelModel::_changed() {
    if (_hooks.changed) _hooks.changed();
}

// ---- texts --------------------------------------------------------------------------------

const char* DuelPanelModel::page_title(Page page) {
    switch (page) {
        case Page::CHOICE:
            return "双人对弈";
        case Page::LOCAL:
            return "本机对弈";
        case Page::LAN:
            return "局域网对弈";
        case Page::JOIN:
            return "加入房间";
        case Page::CREATE:
            return "创建房间";
        case Page::LOBBY:
            return "对弈大厅";
    }
    return "";
}

std::string DuelPanelModel::title() const {
    if (_page == Page::LOBBY && _lobby.is_object()) {
        const std::string name = _lobby.value("room_name", "");
        if (!name.empty()) return name;
    }
    return page_title(_page);
}

std::string DuelPanelModel::rules_summary(const Json& config) {
    // Normalizing first is needed, not cosmetic: `c` is const, and operator[] on a const json
    // requires the key to exist, so both removed lists must be present by the time they are read
    // below.
    const Json c = DuelSetup::normalize(config);
    const int host = c.value("host_side", 1), first = c.value("first_side", 1);
    return std::string("房主执") + (host == -1 ? "黑" : "红") + " · " + side_name(first) +
           "先行\n红方让子：" + removed_names(c["red_removed"]) + "\u3000黑方让子：" +
           removed_names(c["black_removed"]);
}

std::string DuelPanelModel::result_name(LanSession::Result result) {
    switch (result) {
        case LanSession::Result::OK:
            return "OK";
        case LanSession::Result::INVALID_PARAMETER:
            return "ERR_INVALID_PARAMETER";
        case LanSession::Result::INVALID_DATA:
            return "ERR_INVALID_DATA";
        case LanSession::Result::CANT_CREATE:
            return "ERR_CANT_CREATE";
        case LanSession::Result::CANT_CONNECT:
            return "ERR_CANT_CONNECT";
    }
    return "ERR_UNKNOWN";
}

// Cards keep the order of _rooms, because join_listed() takes a card's position as its index
// there. The joinable test must stay the same as the one in join_listed().
std::vector<DuelPanelModel::RoomCard> DuelPanelModel::room_cards() const {
    std::vector<RoomCard> out;
    for (const Json& room : _rooms) {
        RoomCard card;
        const std::string name = room.value("room_name", "");
        card.title = name.empty() ? "棋室" : name;
        card.line = "房主：" + room.value("host_name", "") + "\n" + room.value("ip", "") + " : " +
                    std::to_string(room.value("port", 0));
        card.joinable = room.value("available", false) && room.value("phase", "") == "waiting";
        card.button = card.joinable ? "加入房间" : "对弈中或已满员";
        out.push_back(std::move(card));
    }
    return out;
}

// ---- local page, nickname, joining, creating ---------------------------------------------

void DuelPanelModel::start_local(const Json& config) {
    const std::string error = DuelSetup::validation_error(config);
    if (!error.empty()) return _set_status(error);
    hide_panel();
    if (_hooks.local_game_requested) _hooks.local_game_requested(config);
}

// The field keeps the text as typed, cut to 32 characters, while the store gets the trimmed form.
// Blank text is not stored, so the last usable name survives for the next start.
void DuelPanelModel::commit_nickname(const std::string& text) {
    _nickname = first_chars(text, NAME_MAX_CHARS);
    const std::string trimmed = lan::trim(_nickname);
    if (!trimmed.empty()) Storage::set_value(NAME_KEY, trimmed);
    _changed();
}

bool DuelPanelModel::_check_nickname() {
    if (!lan::trim(_nickname).empty()) {
        commit_nickname(_nickname);
        return true;
    }
    _set_status("请先填写你的昵称。");
    if (_hooks.focus_nickname) _hooks.focus_nickname();
    return false;
}

void DuelPanelModel::go_join() {
    // The page is shown first because _show() clears the status and would wipe the discovery
    // message. A failed discovery leaves the page usable, since joining by address doesn't depend
    // on the list.
    _show(Page::JOIN);
    if (_session.begin_discovery() != LanSession::Result::OK)
        _set_status("无法发现附近房间，可刷新重试或通过 IP 加入。");
}

void DuelPanelModel::refresh_rooms() {
    _status.clear();
    _session.refresh_rooms();
    _changed();
}

std::string DuelPanelModel::address_error(const std::string& text, std::string& ip, int& port) {
    const std::string t = lan::trim(text);
    // The text is trimmed already, so a space or line break found here lies between two pieces of
    // input. The separators are strings because the full-width comma and semicolon take several
    // bytes in UTF-8.
    for (const char* sep : {"\n", "\r", "\t", " ", ",", "，", ";", "；"})
        if (t.find(sep) != std::string::npos) return "一次只输入一个房间地址。";
    const auto parts = split(t, ':');
    if (parts.size() > 2 || !entry_host(parts[0]))
        return "地址格式不对，请输入房主提供的 IPv4 地址，例如 192.168.1.8:28765。";
    int p = lan::GAME_PORT;
    if (parts.size() == 2) {
        // At most five digits, so stoi stays within int (99999 at most) and the range test
        // decides: 70000 passes the digit test but is refused here. A trailing colon gives an
        // empty second part, which fails the minimum of one digit.
        if (!all_digits(parts[1], 1, 5) || std::stoi(parts[1]) < 1 || std::stoi(parts[1]) > 65535)
            return "地址中的端口必须是 1 到 65535 的数字。";
        p = std::stoi(parts[1]);
    }
    // The outputs are written only once everything has passed; on an error the caller's values are
    // untouched.
    ip = parts[0];
    port = p;
    return "";
}

void DuelPanelModel::join_listed(std::size_t index) {
    if (index >= _rooms.size()) return;
    const Json& room = _rooms[index];
    // Checked again here because _on_rooms() may have replaced the list since the card was drawn.
    // A room that is full or playing by now is ignored without a message.
    if (!(room.value("available", false) && room.value("phase", "") == "waiting")) return;
    _join(room.value("ip", ""), room.value("port", 0));
}

void DuelPanelModel::join_address(const std::string& text) {
    std::string ip;
    int port = 0;
    const std::string error = address_error(text, ip, port);
    if (!error.empty()) return _set_status(error);
    _join(ip, port);
}

void DuelPanelModel::_join(const std::string& ip, int port) {
    if (!_check_nickname()) return;
    // Listed rooms come here without passing address_error(), so address and port are checked for
    // both ways in.
    if (!lan::is_ipv4(ip) || !lan::is_port(port))
        return _set_status("房间地址无效，请刷新列表或核对房主发来的地址。");
    // Set before the call so that _report() can replace it on failure. On OK it stays until a
    // lobby event switches to the lobby page, which clears it.
    _set_status("正在加入房间…失败后可再次点击加入。");
    _report(_session.join_room(ip, port, lan::trim(_nickname)));
}

void DuelPanelModel::_report(LanSession::Result result) {
    if (result == LanSession::Result::OK) return;
    _set_status("连接未成功（" + result_name(result) + "），请检查网络后重试。");
}

void DuelPanelModel::toggle_create_rules() {
    _create_rules_shown = !_create_rules_shown;
    _changed();
}

// Nickname, room name and rules are checked in that order, and the first problem is the one shown.
// The room name is trimmed before it is cut, so leading spaces don't use up its 32 characters.
void DuelPanelModel::create_room(const Json& config) {
    if (!_check_nickname()) return;
    if (lan::trim(_room_name).empty()) return _set_status("请填写房间名字。");
    const std::string error = DuelSetup::validation_error(config);
    if (!error.empty()) return _set_status(error);
    _set_status("正在创建房间…");
    _report(_session.host_room(first_chars(lan::trim(_room_name), NAME_MAX_CHARS),
                               lan::trim(_nickname), config));
}

// ---- the lobby ----------------------------------------------------------------------------

bool DuelPanelModel::_lobby_host() const {
    // With both keys missing this compares 0 with 1, so an incomplete lobby counts as a guest's
    // and gets no host controls.
    return _lobby.is_object() && _lobby.value("local_side", 0) == _lobby.value("host_side", 1);
}

// Both sides are normalized, so configurations that differ only in form don't count as an edit.
bool DuelPanelModel::_lobby_dirty() const {
    if (!_lobby.is_object() || _lobby_editor.is_null()) return false;
    return DuelSetup::normalize(_lobby_editor) !=
           DuelSetup::normalize(_lobby.value("config", Json::object()));
}

std::vector<std::string> DuelPanelModel::_lobby_addresses() const {
    std::vector<std::string> out;
    if (!_lobby.is_object()) return out;
    const int port = _lobby.value("port", lan::GAME_PORT);
    const auto it = _lobby.find("addresses");
    if (it != _lobby.end() && it->is_array())
        for (const auto& a : *it)
            if (a.is_string()) out.push_back(a.get<std::string>() + ":" + std::to_string(port));
    return out;
}

// Without a room the default view is returned, with every flag false, so the actions that test
// these flags do nothing.
DuelPanelModel::LobbyView DuelPanelModel::lobby_view() const {
    LobbyView v;
    if (!_lobby.is_object()) return v;
    const std::string phase = _lobby.value("phase", "");
    const bool waiting = phase == "waiting";
    const int host_side = _lobby.value("host_side", 1);
    const std::string guest = _lobby.value("guest_name", "");
    const bool host_ready = _lobby.value("host_ready", false);
    const bool guest_ready = _lobby.value("guest_ready", false);
    auto ready = [](bool r) { return r ? "已准备" : "未准备"; };
    v.title = title();
    v.is_host = _lobby_host();
    v.players = "房主 · " + side_name(host_side) + "：" + _lobby.value("host_name", "") + "（" +
                ready(host_ready) + "）\n棋友 · " + side_name(-host_side) + "：" +
                (guest.empty() ? "等待入席" : guest) + "（" + ready(guest_ready) + "）";
    const auto addresses = _lobby_addresses();
    if (addresses.empty()) {
        // The room's addresses are known once it is made: none now means no local network
        // (or a room bound to the loopback), and only a player on this device can join.
        v.addresses = "未找到局域网地址，只有本机能加入：\n127.0.0.1:" +
                      std::to_string(_lobby.value("port", lan::GAME_PORT));
    } else {
        v.addresses = "房间地址：";
        for (std::size_t i = 0; i < addresses.size(); ++i)
            v.addresses += (i ? "\n" : "") + addresses[i];
    }
    v.copy_enabled = !addresses.empty();
    // These are the room's saved rules, not the editor's: while the host has unsaved edits the
    // summary still describes what the guest sees.
    v.config = _lobby.value("config", Json::object());
    v.summary = rules_summary(v.config);
    const bool dirty = _lobby_dirty();
    v.rules_editable = v.is_host && waiting;
    v.save_enabled = v.rules_editable && dirty;
    const bool mine_ready = v.is_host ? host_ready : guest_ready;
    v.ready_caption = mine_ready ? "取消准备" : "准备就绪";
    // A host with unsaved edits can't change readiness, so nobody agrees to rules about to be
    // replaced. The guest is not held back by this.
    v.ready_enabled = waiting && !(v.is_host && dirty);
    v.start_visible = v.is_host;
    // Example: both are ready and the guest is seated, so start is enabled; the host then edits a
    // rule, `dirty` turns true, start and ready are disabled and the tip asks to save first.
    v.start_enabled = v.is_host && waiting && !dirty && host_ready && guest_ready && !guest.empty();
    if (!waiting)
        v.tip = "对局已开始，由棋盘继续处理。";
    else if (v.is_host && dirty)
        v.tip = "先保存已修改的规则，再双方点击“准备就绪”；准备完成后由房主开始。";
    else if (v.is_host && guest.empty())
        v.tip = addresses.empty() ? "连接 Wi-Fi 或手机热点后重新创建房间，别的设备才能加入。"
                                  : "先复制房间地址发给棋友；双方准备就绪后，由房主开始对弈。";
    else if (v.is_host)
        v.tip = "双方点击“准备就绪”后，房主点击“开始局域网对弈”。";
    else
        v.tip = "核对房主设置的规则，点击“准备就绪”，等待房主开始。";
    return v;
}

void DuelPanelModel::edit_lobby_rules(const Json& config) {
    _lobby_editor = config;
    _changed();
}

void DuelPanelModel::toggle_lobby_rules() {
    if (!lobby_view().rules_editable) return;
    _lobby_rules_shown = !_lobby_rules_shown;
    _changed();
}

// Success sets nothing here. The editor stops being dirty when _on_lobby() brings a lobby whose
// rules match it.
void DuelPanelModel::save_lobby_rules() {
    if (!lobby_view().save_enabled) return;
    const std::string error = DuelSetup::validation_error(_lobby_editor);
    if (!error.empty()) return _set_status(error);
    if (!_session.update_config(_lobby_editor)) _set_status("操作未成功，请检查房间状态后重试。");
}

// Sends the opposite of the player's own flag as the room last reported it. _lobby isn't changed
// here; the caption follows the next lobby event.
void DuelPanelModel::toggle_ready() {
    const LobbyView v = lobby_view();
    if (!v.ready_enabled) return;
    const bool mine =
        v.is_host ? _lobby.value("host_ready", false) : _lobby.value("guest_ready", false);
    _session.set_ready(!mine);
}

void DuelPanelModel::start_match() {
    if (!lobby_view().start_enabled) return;
    if (!_session.start_match()) _set_status("操作未成功，请检查房间状态后重试。");
}

void DuelPanelModel::copy_address() {
    const auto addresses = _lobby_addresses();
    if (addresses.empty()) return;
    // Repeated presses walk through the addresses. With two of them the presses copy 1/2, 2/2 and
    // then 1/2 again, as 2 % 2 is 0. A changed list starts over at its first address.
    if (addresses != _copy_list) {
        _copy_list = addresses;
        _copy_next = 0;
    }
    const std::size_t at = _copy_next % _copy_list.size();
    _copy_next = at + 1;
    if (_hooks.copy_text) _hooks.copy_text(_copy_list[at]);
    std::string text = "已复制地址 " + std::to_string(at + 1) + "/" +
                       std::to_string(_copy_list.size()) + "，请发给对方。";
    if (_copy_list.size() > 1) text += "连接失败时，再点一次复制下一条。";
    _set_status(text);
}

void DuelPanelModel::leave_room() {
    _session.leave_room();
    // Cleared before _show(), so has_lobby() is already false when the changed hook runs.
    _lobby = nullptr;
    _show(Page::LAN);
}

// ---- the room's events --------------------------------------------------------------------

void DuelPanelModel::_on_lobby(const Json& lobby) {
    // A lobby without a phase counts as disconnected. The page moves to LAN only if the lobby is
    // on view; other pages stay where they are.
    if (!lobby.is_object() || lobby.value("phase", "disconnected") == "disconnected") {
        _lobby = nullptr;
        _lobby_rules_shown = false;
        if (_open && _page == Page::LOBBY) return _show(Page::LAN);
        return _changed();
    }
    // Compared before _lobby is overwritten. A lobby that differs only in, say, a ready flag
    // leaves the host's unsaved edits alone. A connected lobby must carry "config", as operator[]
    // on a const json needs the key.
    const bool config_changed =
        !_lobby.is_object() || _lobby.value("config", Json::object()) != lobby["config"];
    _lobby = lobby;
    // While the panel is closed the lobby is only remembered; open() finds it through has_lobby()
    // and goes straight to the lobby page.
    if (!_open) return;
    // This is how a successful join or creation reaches the lobby. _show() fills the editor
    // itself, so the step below isn't needed on this path.
    if (_page != Page::LOBBY) return _show(Page::LOBBY);
    // A new configuration from the room replaces the editor's contents.
    if (config_changed) _lobby_editor = _lobby.value("config", Json::object());
    _changed();
}

void DuelPanelModel::_on_rooms(const std::vector<Json>& rooms) {
    _rooms = rooms;
    _changed();
}

void DuelPanelModel::_on_lost(const std::string& message) {
    _lobby = nullptr;
    if (!_open) return _changed();
    if (message == LanSession::HOST_LEFT) {
        // Nothing to retry: back to where a room is found or made.
        _session.stop_discovery();
        _show(Page::LAN);
        return _set_status(message + "。\n可重新查找房间，或创建自己的房间。");
    }
    // go_join() restarts the search for rooms and may set a status of its own; the loss message
    // comes after it so that it is the one that remains.
    go_join();
    _set_status(message + "\n请刷新房间或输入房主地址重试。");
}

}  // namespace xq
