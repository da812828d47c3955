/*
 * Walks the window to one of the two-player pages so that it can be rendered without a second
 * player or a real room. The menu's two-player button comes first, then the panel model's own
 * choices lead to the page. The join and lobby pictures also need data from the network, so the
 * room's event callbacks are called by hand with fixed samples.
 */
#include "app/screenshot_duel.h"

#include "app/main_window.h"
#include "duel/duel_panel_model.h"
#include "duel/lan_session.h"
#include "session/main_screen.h"

namespace xq {

QStringList duel_screenshot_screens() {
    return {QStringLiteral("duel_choice"), QStringLiteral("duel_local"),
            QStringLiteral("duel_lan"),    QStringLiteral("duel_join"),
            QStringLiteral("duel_create"), QStringLiteral("duel_lobby")};
}

// Returns "" or one readable line, as render_screenshot passes it on. The window must have built
// its duel, since the model and room pointers are null before that.
QString show_duel_screen(MainWindow& window, const QString& name) {
    window.session().press(MainScreen::ScreenButton::PLAY_TWO);
    DuelPanelModel& m = *window.duel_model();
    LanSession& room = *window.lan_session();
    if (name == QLatin1String("duel_local")) m.choose_local();
    if (name == QLatin1String("duel_lan")) m.choose_lan();
    if (name == QLatin1String("duel_create")) {
        m.choose_lan();
        m.go_create();
    }
    if (name == QLatin1String("duel_join")) {
        m.choose_lan();
        // Set before the join page opens, so the targets already name only this machine.
        room.settings().discovery_targets = {"127.0.0.1"};
        m.go_join();
        using Json = nlohmann::json;
        auto entry = [](const char* ip, const char* room_name, const char* host, int players,
                        const char* phase) {
            // One player and "waiting" gives true, two players and "playing" gives false. The
            // std::string makes this compare text, not pointers.
            const bool joinable = players == 1 && std::string(phase) == "waiting";
            return Json{{"ip", ip},
                        {"port", 28765},
                        {"room_name", room_name},
                        {"host_name", host},
                        {"phase", phase},
                        {"players", players},
                        {"joinable", joinable},
                        {"available", joinable}};
        };
        room.events.rooms_changed({entry("192.168.1.8", "松风棋室", "青岚", 1, "waiting"),
                                   entry("192.168.1.23", "听雨轩", "墨客", 2, "playing")});
    }
    if (name == QLatin1String("duel_lobby")) {
        m.choose_lan();
        // Both sides are 1, so the lobby is pictured as the host sees it, with the guest not yet
        // ready.
        room.events.lobby_changed({{"room_name", "松风棋室"},
                                   {"config",
                                    {{"first_side", 1},
                                     {"host_side", 1},
                                     {"red_removed", {"horse_left"}},
                                     {"black_removed", nlohmann::json::array()}}},
                                   {"host_name", "青岚"},
                                   {"guest_name", "墨客"},
                                   {"host_ready", true},
                                   {"guest_ready", false},
                                   {"phase", "waiting"},
                                   {"host_side", 1},
                                   {"local_side", 1},
                                   {"config_revision", 1},
                                   {"addresses", {"192.168.1.8", "10.0.0.5"}},
                                   {"port", 28765}});
    }
    // Staying on the choice page means the steps above had no effect, except for "duel_choice",
    // which has no branch because the button press alone reaches it.
    if (m.page() == DuelPanelModel::Page::CHOICE && name != QLatin1String("duel_choice"))
        return QStringLiteral("the page %1 did not open").arg(name);
    return {};
}

}  // namespace xq
