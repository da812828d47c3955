// Sections: command dispatch, position, go and the search thread, options.
#include "tools/qinglan-engine/uci_server.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>
#include <vector>

namespace xq::engine {

namespace {

constexpr int MAX_DEPTH = 32;
constexpr int UNLIMITED_MS = 1000000000;  // about eleven days

bool read_int64(const std::string& text, std::int64_t lo, std::int64_t hi, std::int64_t& out) {
    std::int64_t v = 0;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, v);
    if (ec != std::errc() || p != end || v < lo || v > hi) return false;
    out = v;
    return true;
}

std::string lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

}  // namespace

UciServer::UciServer(Output out, MonotonicClock clock, std::string asset_dir)
    : _out(std::move(out)), _clock(std::move(clock)), _asset_dir(std::move(asset_dir)) {}

UciServer::~UciServer() {
    if (_player) _player->ai().request_stop();
    _join();
}

// ---- command dispatch ------------------------------------------------------------------

bool UciServer::handle(const std::string& line) {
    std::istringstream words(line);
    std::string cmd;
    words >> cmd;
    std::string args;
    std::getline(words, args);
    if (cmd.empty()) return true;
    if (cmd == "uci") {
        _out(std::string("id name ") + ENGINE_NAME);
        _out("id author the qinglan developers");
        _out("option name Level type spin default " + std::to_string(DEFAULT_LEVEL) +
             " min 0 max 5");
        _out("uciok");
    } else if (cmd == "isready") {
        _out("readyok");
    } else if (cmd == "ucinewgame") {
        if (_searching.load()) {
            _player->ai().request_stop();
            _join();
        }
        _game = play::GameTrack();
        ++_game_seed;
        if (_player) _player->new_game(_game_seed);
    } else if (cmd == "position") {
        _position(args);
    } else if (cmd == "go") {
        _go(args);
    } else if (cmd == "stop") {
        if (_player && _searching.load()) _player->ai().request_stop();
    } else if (cmd == "setoption") {
        _setoption(args);
    } else if (cmd == "quit") {
        if (_player) _player->ai().request_stop();
        _join();
        return false;
    } else {
        _out("info string unknown command: " + cmd.substr(0, 32));
    }
    return true;
}

void UciServer::wait() {
    _join();
}

void UciServer::_join() {
    if (_search.joinable()) _search.join();
}

// ---- position ----------------------------------------------------------------------------

void UciServer::_position(const std::string& args) {
    std::istringstream words(args);
    std::string kind;
    words >> kind;
    std::optional<play::GameTrack> game;
    std::string word;
    if (kind == "startpos") {
        game = play::GameTrack();
        words >> word;
    } else if (kind == "fen") {
        std::string fen;
        while (words >> word && word != "moves") fen += (fen.empty() ? "" : " ") + word;
        if (word != "moves") word.clear();
        game = play::GameTrack::from_fen(fen);
        if (!game) {
            _out("info string bad position text, position unchanged");
            return;
        }
    } else {
        _out("info string position needs startpos or fen");
        return;
    }
    if (!word.empty() && word != "moves") {
        _out("info string unexpected '" + word.substr(0, 16) + "', position unchanged");
        return;
    }
    while (words >> word) {
        if (!game->play(word)) {
            _out("info string illegal move " + word.substr(0, 16) + ", position unchanged");
            return;
        }
    }
    _game = std::move(*game);
}

// ---- go and the search thread -----------------------------------------------------------

void UciServer::_go(const std::string& args) {
    if (_searching.load()) {
        _out("info string already searching");
        return;
    }
    _join();
    play::SearchLimits limits;
    bool infinite = false, unlimited_time = false;
    std::int64_t wtime = -1, btime = -1, winc = 0, binc = 0;
    std::istringstream words(args);
    std::string key, value;
    while (words >> key) {
        if (key == "infinite") {
            infinite = true;
            continue;
        }
        if (!(words >> value)) break;
        std::int64_t n = 0;
        const bool ok = read_int64(value, 0, UNLIMITED_MS, n);
        if (!ok) {
            _out("info string bad value for " + key.substr(0, 16) + ", go ignored");
            return;
        }
        if (key == "movetime") {
            limits.time_ms = static_cast<int>(std::max<std::int64_t>(1, n));
        } else if (key == "depth") {
            limits.depth = static_cast<int>(std::clamp<std::int64_t>(n, 1, MAX_DEPTH));
            unlimited_time = true;
        } else if (key == "nodes") {
            limits.nodes = std::max<std::int64_t>(1, n);
            unlimited_time = true;
        } else if (key == "wtime") {
            wtime = n;
        } else if (key == "btime") {
            btime = n;
        } else if (key == "winc") {
            winc = n;
        } else if (key == "binc") {
            binc = n;
        }
    }
    const bool red = _game.side_to_move() == BoardState::RED;
    const std::int64_t own = red ? wtime : btime;
    if (limits.time_ms == 0 && own >= 0) {
        // A clock game: a thirtieth of the time left plus the increment, never all of it.
        const std::int64_t inc = red ? winc : binc;
        limits.time_ms = static_cast<int>(
            std::clamp<std::int64_t>(own / 30 + inc, 1, std::max<std::int64_t>(1, own - 50)));
    }
    if (infinite) {
        limits.depth = MAX_DEPTH;
        unlimited_time = true;
    }
    if (unlimited_time && limits.time_ms == 0) limits.time_ms = UNLIMITED_MS;

    if (!_player || _player->level() != _level) {
        _player = std::make_unique<play::LevelPlayer>(_level, _clock, _asset_dir, _game_seed);
        _player->new_game(_game_seed);
    }
    _player->ai().clear_stop();
    _searching.store(true);
    _search = std::thread([this, limits, game = _game] {
        bool reported = false;
        BookAI& ai = _player->ai();
        ai.set_iteration_callback([this, &reported](const SearchIteration& it) {
            reported = true;
            std::string line = "info depth " + std::to_string(it.depth) + " score cp " +
                               std::to_string(static_cast<long long>(std::lround(it.score))) +
                               " nodes " + std::to_string(it.nodes) + " time " +
                               std::to_string(it.elapsed_ms);
            if (it.elapsed_ms > 0)
                line += " nps " + std::to_string(it.nodes * 1000 / it.elapsed_ms);
            if (!it.pv.empty()) {
                line += " pv";
                for (const Move& m : it.pv) line += " " + BoardState::move_to_ucci(m);
            }
            _out(line);
        });
        const Move best = _player->choose(game, limits);
        ai.set_iteration_callback(nullptr);
        if (!reported && !best.is_none()) _out("info string chosen without search");
        _searching.store(false);
        _out("bestmove " +
             (best.is_none() ? std::string("(none)") : BoardState::move_to_ucci(best)));
    });
}

// ---- options -----------------------------------------------------------------------------

void UciServer::_setoption(const std::string& args) {
    // "name <name words> value <value>"
    std::istringstream words(args);
    std::string w, name, value;
    words >> w;
    if (w != "name") {
        _out("info string setoption needs a name");
        return;
    }
    bool in_value = false;
    while (words >> w) {
        if (!in_value && w == "value") {
            in_value = true;
            continue;
        }
        std::string& target = in_value ? value : name;
        target += (target.empty() ? "" : " ") + w;
    }
    if (lower(name) != "level") {
        _out("info string unknown option " + name.substr(0, 32));
        return;
    }
    std::int64_t level = 0;
    if (!read_int64(value, 0, 5, level)) {
        _out("info string Level takes 0..5");
        return;
    }
    _level = static_cast<int>(level);
}

}  // namespace xq::engine
