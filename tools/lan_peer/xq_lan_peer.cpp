// xq-lan-peer: one device of a LAN game without a window, over the real network. It runs
// the game's own parts — the two-player pages' logic, the game session with its board and
// the network game's board controller — and plays a fixed script through them the way a
// player presses, so that two copies in two network namespaces can be checked against
// each other. Each line it prints is one event:
//   STATE <revision> <playing|finished> <position text>   the board after every step
//   STATUS <text>     a status line the board showed (network texts only)
//   LOST <text>       the board's status line once the connection is gone
//   MENU              the menu came back after the loss (the screen still answers)
//   DONE              the script's game has ended on this board
// Script: the guest finds the room by broadcast and joins from the list; both press ready;
// the host starts; the two sides play the given moves in turn by pressing their points;
// the guest then asks to take its last move back and the host agrees in its dialog; the
// host offers a draw and the guest agrees; DONE. After that the peer waits (answering
// nothing) until the connection is lost, goes back to the menu, or --timeout passes.
//
//   xq-lan-peer host|guest [--moves a,b,...] [--port N] [--timeout SECONDS]
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "duel/duel_panel_model.h"
#include "duel/lan_session.h"
#include "persistence/storage.h"
#include "platform/net/system_network.h"
#include "platform/virtual_scheduler.h"
#include "session/lan_board_controller.h"
#include "session/main_screen.h"

namespace {

using Json = nlohmann::json;
using Clock = std::chrono::steady_clock;

void print(const std::string& line) {
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

std::vector<std::string> split(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream in(text);
    for (std::string item; std::getline(in, item, ',');)
        if (!item.empty()) out.push_back(item);
    return out;
}

// The screen: only the latest model matters here.
struct LastModel : xq::GameScreenSink {
    xq::GameScreenModel model;
    void show(const xq::GameScreenModel& m) override { model = m; }
    void play(const xq::ScreenEffect&) override {}
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || (std::strcmp(argv[1], "host") != 0 && std::strcmp(argv[1], "guest") != 0)) {
        std::fprintf(stderr, "usage: %s host|guest [--moves a,b,...] [--port N] [--timeout S]\n",
                     argv[0]);
        return 2;
    }
    const bool is_host = std::strcmp(argv[1], "host") == 0;
    std::vector<std::string> moves = split("h2e2,h9g7,h0g2,i9h9,i0h0,b9c7,b0c2,a9b9,a0b0,c6c5");
    xq::LanSession::Settings settings;
    double timeout_s = 60;
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string key = argv[i], value = argv[i + 1];
        if (key == "--moves")
            moves = split(value);
        else if (key == "--port")
            settings.game_port = std::stoi(value), settings.discovery_port = std::stoi(value) + 1;
        else if (key == "--timeout")
            timeout_s = std::stod(value);
    }
    // A save store of its own (the nickname and the session's records).
    std::string data = (std::filesystem::temp_directory_path() / "xq-lan-peer-XXXXXX").string();
    if (!mkdtemp(data.data())) return 3;
    xq::Storage::set_data_dir(data);

    // Virtual time driven by the real clock: the session sees steady frames.
    xq::VirtualScheduler scheduler(16);
    xq::SystemWallClock wall;
    xq::net::SystemNetwork network;
    xq::LanSession room(scheduler, wall, network, settings);
    xq::LanBoardController controller(room);
    xq::DuelPanelModel pages(room);
    LastModel view;
    xq::MainScreen::Services services;
    services.view = &view;
    services.scheduler = &scheduler;
    services.lan = &controller;
    services.leave_room = [&] { controller.leave_room(); };
    xq::MainScreen screen(std::move(services));
    // Every board step: a new revision shown (or the game ended on it).
    std::string last_step;
    // How far the script's moves got on this board. Counted when each board is shown, not
    // by sampling in the loop below: a take-back asked for right after the last move can
    // arrive in the same frame as that move, and a sampled count would then never see it
    // and wait for a move nobody plays.
    std::size_t played = 0;
    xq::LanBoardController::Hooks hooks;
    hooks.board_shown = [&] {
        played = std::max(played, screen.game().size());
        const std::string step = "STATE " + std::to_string(controller.revision()) + " " +
                                 (screen.game_over() ? "finished" : "playing");
        if (step == last_step) return;
        last_step = step;
        print(step + " " + screen.game().fen());
    };
    hooks.hide_duel_panel = [&] {
        pages.hide_panel();
        screen.panel_closed(xq::Panel::DUEL);
    };
    controller.setup(screen, hooks);
    pages.setup({});
    screen.start_up();

    // The player's way in: the two-player button, the network choice, create or join.
    screen.press(xq::MainScreen::ScreenButton::PLAY_TWO);
    pages.open();
    pages.choose_lan();
    pages.commit_nickname(is_host ? "房主" : "客人");
    if (is_host) {
        pages.go_create();
        pages.set_room_name("命名空间房间");
        pages.create_room(Json::object());
        if (!pages.has_lobby()) return 4;
    } else {
        pages.go_join();
    }

    std::string last_status;
    bool connected_once = false, lost = false, menu = false, done = false;
    bool undo_asked = false, draw_asked = false, undo_done = false;
    const auto start = Clock::now();
    auto joined_at = start - std::chrono::hours(1);
    auto last = start;
    while (!menu && Clock::now() - start < std::chrono::duration<double>(timeout_s)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(4));
        const auto now = Clock::now();
        // Whole frames only: the virtual scheduler ticks a frame per 16 ms of one advance.
        const auto frames =
            std::chrono::duration_cast<std::chrono::milliseconds>(now - last).count() / 16;
        if (frames > 0) {
            scheduler.advance(frames * 16);
            last += std::chrono::milliseconds(frames * 16);
        }
        const xq::GameScreenModel& m = view.model;
        const bool shown = controller.is_active() && !controller.applying_move();
        if (room.is_room_connected()) connected_once = true;
        if (controller.is_active() && m.status.text != last_status) {
            last_status = m.status.text;
            if (!last_status.empty() && !lost) print("STATUS " + last_status);
        }
        if (connected_once && !lost && controller.is_active() && !controller.connected()) {
            lost = true;
            print("LOST " + m.status.text);
            // The board still answers: the menu button leaves at once.
            screen.press(xq::MainScreen::ScreenButton::MENU);
            if (view.model.menu_visible) {
                menu = true;
                print("MENU");
            }
            continue;
        }
        if (done || lost) continue;

        // The script, one step per loop, acting on what the pages and the board show.
        if (!controller.is_active()) {
            // One press of "加入房间", again only when nothing came of it for a while.
            if (!is_host && pages.page() == xq::DuelPanelModel::Page::JOIN &&
                now - joined_at > std::chrono::seconds(5)) {
                const auto cards = pages.room_cards();
                for (std::size_t i = 0; i < cards.size(); ++i)
                    if (cards[i].joinable) {
                        joined_at = now;
                        pages.join_listed(i);
                        break;
                    }
            }
            if (pages.page() == xq::DuelPanelModel::Page::LOBBY) {
                const auto v = pages.lobby_view();
                const Json lobby = room.get_lobby();
                const bool mine = lobby.value(is_host ? "host_ready" : "guest_ready", false);
                if (!mine && v.ready_enabled && !lobby.value("guest_name", "").empty())
                    pages.toggle_ready();
                if (v.start_enabled) pages.start_match();
            }
            continue;
        }
        if (!shown) continue;
        // A request of the other side: this script agrees to every one.
        if (controller.dialog().kind == xq::LanDialogView::Kind::REQUEST) {
            controller.answer_dialog(true);
            continue;
        }
        if (controller.operation_pending() || controller.input_pending()) continue;
        const std::size_t on_board = screen.game().size();
        if (!screen.game_over() && played < moves.size()) {
            if (on_board == played && controller.can_move()) {
                const xq::Move mv = xq::BoardState::ucci_to_move(moves[played]);
                screen.press(mv.from());
                screen.press(mv.to());
            }
            continue;
        }
        if (!is_host && !undo_asked && !screen.game_over()) {
            controller.request_operation("undo");
            undo_asked = controller.operation_pending() || room.intent_pending();
            continue;
        }
        if (is_host && !undo_done && on_board + 1 == moves.size()) undo_done = true;
        if (is_host && undo_done && !draw_asked && !screen.game_over()) {
            controller.request_draw();
            draw_asked = controller.operation_pending();
            continue;
        }
        if (screen.game_over()) {
            print("DONE");
            done = true;
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
    return lost && menu ? 0 : 1;
}
