// Sections: command dispatch, position, go and the search thread, options.
#include "tools/qinglan-engine/uci_server.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>
#include <vector>

namespace xq::engine {

namespace {

// Turns UCI command lines into a game, limits and searches for the level player, and the results
// back into UCI text. handle runs on the caller's thread; _go reads the limits, then starts a
// thread that chooses a move and prints bestmove. That thread works on copies of the game and
// limits, so a new position does not disturb it, but it shares the player, the hold flags and the
// search clock. It must be joined before the player is reset or replaced and before the next
// search starts.
constexpr int MAX_DEPTH = 32;
constexpr int UNLIMITED_MS = 1000000000;  // about eleven days
// Clock mode without the mover's own time: think briefly rather than on the level's time.
constexpr int UNKNOWN_CLOCK_MS = 100;
// The search scores a side that is mated at ply p as -(MATE_VALUE - MATE_PLY_STEP * p).
constexpr double MATE_VALUE = 100000.0;
constexpr double MATE_PLY_STEP = 100.0;
constexpr double MATE_BOUND = MATE_VALUE - MATE_PLY_STEP * 200;

// "cp N", or "mate N" for a mate score: N moves of the side to move, negative when it is
// the one mated.
std::string score_text(double score) {
    // Mate scores are 80000 or more in size. 99700 is a mate at ply 3, the mover's second move, so
    // (3 + 1) / 2 gives mate 2; -99600 is ply 4, so mate -2. A side already mated scores -100000,
    // ply 0, and the two max calls still give mate -1.
    if (std::abs(score) < MATE_BOUND) {
        return "cp " + std::to_string(static_cast<long long>(std::lround(score)));
    }
    const long long plies =
        std::max<long long>(1, std::llround((MATE_VALUE - std::abs(score)) / MATE_PLY_STEP));
    const long long moves = score > 0 ? (plies + 1) / 2 : -std::max<long long>(1, plies / 2);
    return "mate " + std::to_string(moves);
}

bool is_go_keyword(const std::string& word) {
    for (const char* k : {"searchmoves", "ponder", "wtime", "btime", "winc", "binc", "movestogo",
                          "depth", "nodes", "mate", "movetime", "infinite"}) {
        if (word == k) return true;
    }
    return false;
}

// The text must be a number from first to last character: from_chars takes no leading space or
// plus sign, empty text fails, and p != end refuses a tail as in "12x". out is written on success
// alone.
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
    _stop_search();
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
        // The thread must be gone first, since new_game acts on the player it is using. With no
        // player yet, the raised seed waits for the next go.
        _stop_search();
        _game = play::GameTrack();
        ++_game_seed;
        if (_player) _player->new_game(_game_seed);
    } else if (cmd == "position") {
        _position(args);
    } else if (cmd == "go") {
        _go(args);
    } else if (cmd == "stop") {
        _stop_search();
    } else if (cmd == "ponderhit") {
        // The predicted move was played: the ponder search becomes the real one, its time
        // counted from now, and answers as soon as it is done.
        std::lock_guard<std::mutex> g(_hold_mutex);
        // Outside pondering this does nothing, so a stray ponderhit cannot release an infinite
        // search. _start_clock takes _clock_mutex while _hold_mutex is held; nothing here locks
        // them the other way round, which would risk a deadlock.
        if (_pondering) {
            _pondering = false;
            _start_clock();
            _hold = false;
            _hold_cv.notify_all();
        }
    } else if (cmd == "setoption") {
        _setoption(args);
    } else if (cmd == "quit") {
        _stop_search();
        return false;
    } else {
        _out("info string unknown command: " + cmd.substr(0, 32));
    }
    return true;
}

void UciServer::end_of_input() {
    _stop_search();
}

void UciServer::_join() {
    if (_search.joinable()) _search.join();
}

void UciServer::_stop_search() {
    // The order matters: the request asks the search to end, the release lets the thread past its
    // wait on _hold, and the join waits until bestmove is out. Without the release, joining a held
    // search would block for good.
    if (_player && _searching.load()) _player->ai().request_stop();
    _release();
    _join();
}

void UciServer::_release() {
    // The flags change under the mutex the waiting thread checks them with, so the wake-up cannot
    // fall between its check and its sleep.
    std::lock_guard<std::mutex> g(_hold_mutex);
    _hold = false;
    _pondering = false;
    _hold_cv.notify_all();
}

std::int64_t UciServer::_search_now() {
    std::lock_guard<std::mutex> g(_clock_mutex);
    if (_frozen_at) return *_frozen_at;
    return _clock() - _clock_offset;
}

void UciServer::_freeze_clock() {
    std::lock_guard<std::mutex> g(_clock_mutex);
    if (!_frozen_at) _frozen_at = _clock() - _clock_offset;
}

void UciServer::_start_clock() {
    std::lock_guard<std::mutex> g(_clock_mutex);
    if (!_frozen_at) return;
    // Frozen at 1000 and started when _clock() reads 5000, the offset becomes 4000 and the next
    // reading is 1000 again, so the search sees no jump.
    _clock_offset = _clock() - *_frozen_at;
    _frozen_at.reset();
}

// ---- position ----------------------------------------------------------------------------

void UciServer::_position(const std::string& args) {
    std::istringstream words(args);
    std::string kind;
    words >> kind;
    // The new game is built here and moved into _game after the last word is accepted, so each
    // early return leaves the old position whole.
    std::optional<play::GameTrack> game;
    std::string word;
    if (kind == "startpos") {
        game = play::GameTrack();
        words >> word;
    } else if (kind == "fen") {
        std::string fen;
        while (words >> word && word != "moves") fen += (fen.empty() ? "" : " ") + word;
        // When the text ends without moves, the failed read leaves the last FEN field in word;
        // cleared, it is not taken for an unexpected word below.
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
    // _searching stays true while a finished answer is held, so another go is refused until that
    // answer is released.
    if (_searching.load()) {
        _out("info string already searching");
        return;
    }
    // The last thread may have cleared _searching and still be printing bestmove. Assigning to a
    // joinable std::thread ends the program, so it is joined first.
    _join();
    play::SearchLimits limits;
    bool infinite = false, ponder = false, unlimited_time = false, clock_mode = false;
    std::int64_t wtime = -1, btime = -1, winc = 0, binc = 0, movestogo = 0;
    std::vector<Move> allowed;
    std::istringstream words(args);
    std::string key, value;
    bool have_key = static_cast<bool>(words >> key);
    while (have_key) {
        if (key == "infinite" || key == "ponder") {
            (key == "infinite" ? infinite : ponder) = true;
            have_key = static_cast<bool>(words >> key);
            continue;
        }
        if (key == "searchmoves") {
            // Move codes up to the next keyword; one that is not legal here is skipped.
            while ((have_key = static_cast<bool>(words >> key)) && !is_go_keyword(key)) {
                const Move m = BoardState::ucci_to_move(key);
                const auto& legal = _game.legal_moves();
                if (!m.is_none() && std::find(legal.begin(), legal.end(), m) != legal.end()) {
                    allowed.push_back(m);
                } else {
                    _out("info string searchmoves: " + key.substr(0, 16) + " is not legal here");
                }
            }
            // key already holds the next keyword, so no further word is read here.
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
            // 0 in time_ms means no time set, so movetime 0 becomes 1 ms.
            limits.time_ms = static_cast<int>(std::max<std::int64_t>(1, n));
        } else if (key == "depth") {
            limits.depth = static_cast<int>(std::clamp<std::int64_t>(n, 1, MAX_DEPTH));
            unlimited_time = true;
        } else if (key == "nodes") {
            limits.nodes = std::max<std::int64_t>(1, n);
            unlimited_time = true;
        } else if (key == "wtime" || key == "btime" || key == "winc" || key == "binc") {
            clock_mode = true;
            (key == "wtime" ? wtime : key == "btime" ? btime : key == "winc" ? winc : binc) = n;
        } else if (key == "movestogo") {
            movestogo = n;
        }
        have_key = static_cast<bool>(words >> key);
    }
    const bool red = _game.side_to_move() == BoardState::RED;
    if (limits.time_ms == 0 && clock_mode) {
        // Each side thinks on its own clock: Red's is wtime, Black's btime. A share of the
        // time left (a thirtieth, or the moves to go) plus the increment, never all of it.
        const std::int64_t own = red ? wtime : btime;
        const std::int64_t inc = red ? winc : binc;
        if (own >= 0) {
            // With own 60000 and inc 1000 the share is 2000 and the move gets 3000 ms; movestogo
            // 10 makes it 7000. The cap holds 50 ms back: own 600 with movestogo 1 gives 550. From
            // own 51 down the result is 1 ms, not 0.
            const std::int64_t share =
                own / (movestogo > 0 ? std::min<std::int64_t>(movestogo, 30) : 30);
            limits.time_ms = static_cast<int>(
                std::clamp<std::int64_t>(share + inc, 1, std::max<std::int64_t>(1, own - 50)));
        } else {
            _out(std::string("info string no ") + (red ? "wtime" : "btime") +
                 " for the side to move, thinking briefly");
            limits.time_ms = UNKNOWN_CLOCK_MS;
        }
    }
    if (infinite) {
        limits.depth = MAX_DEPTH;
        unlimited_time = true;
    }
    // A time from movetime or the clock survives a lifted limit: depth 8 alone gets UNLIMITED_MS,
    // while depth 8 with movetime 500 keeps 500.
    if (unlimited_time && limits.time_ms == 0) limits.time_ms = UNLIMITED_MS;

    // The old player can be dropped because _join above ended the thread that used it.
    if (!_player || _player->level() != _level) {
        _player = std::make_unique<play::LevelPlayer>(
            _level, [this] { return _search_now(); }, _asset_dir, _game_seed);
        _player->new_game(_game_seed);
    }
    // A ponder search ended by stop leaves the clock frozen, so it is started before each search
    // and frozen again for a ponder.
    _start_clock();
    if (ponder) _freeze_clock();
    {
        // Set before the thread starts, or a quick book move could pass the wait and be answered
        // at once.
        std::lock_guard<std::mutex> g(_hold_mutex);
        _hold = infinite || ponder;
        _pondering = ponder;
    }
    // Cleared before the thread exists, so an old stop cannot end the new search and a later one
    // is not wiped out.
    _player->ai().clear_stop();
    _searching.store(true);
    _search = std::thread([this, limits, allowed, game = _game] {
        bool reported = false;
        BookAI& ai = _player->ai();
        ai.set_iteration_callback([this, &reported](const SearchIteration& it) {
            reported = true;
            std::string line = "info depth " + std::to_string(it.depth) + " score " +
                               score_text(it.score) + " nodes " + std::to_string(it.nodes) +
                               " time " + std::to_string(it.elapsed_ms);
            if (it.elapsed_ms > 0)
                line += " nps " + std::to_string(it.nodes * 1000 / it.elapsed_ms);
            if (!it.pv.empty()) {
                line += " pv";
                for (const Move& m : it.pv) line += " " + BoardState::move_to_ucci(m);
            }
            _out(line);
        });
        const Move chosen = _player->choose(game, limits);
        // The callback refers to reported, a local of this thread, so it is removed before that
        // goes out of scope.
        ai.set_iteration_callback(nullptr);
        const Move best = allowed.empty() ? chosen : _restricted(chosen, allowed, game);
        if (!best.is_none() && (!reported || best != chosen)) {
            play::GameTrack after = game;
            // No test for check is needed: in xiangqi a side without a legal move has lost, in
            // check or not.
            if (after.play(best) && after.legal_moves().empty()) {
                // The book or the mate-in-one shortcut answered: still say it mates.
                _out("info depth 1 score mate 1 nodes 0 pv " + BoardState::move_to_ucci(best));
            } else if (!reported) {
                _out("info string chosen without search");
            }
        }
        {
            std::unique_lock<std::mutex> lock(_hold_mutex);
            _hold_cv.wait(lock, [this] { return !_hold; });
        }
        // Cleared before bestmove goes out, so a program that answers it with go is not told a
        // search is running.
        _searching.store(false);
        _out("bestmove " +
             (best.is_none() ? std::string("(none)") : BoardState::move_to_ucci(best)));
    });
}

// The search's move when searchmoves allows it; else the best allowed move of its last
// ranked list; else (the move came from a book) the allowed move whose position scores
// best for the mover.
Move UciServer::_restricted(const Move& best, const std::vector<Move>& allowed,
                            const play::GameTrack& game) {
    if (std::find(allowed.begin(), allowed.end(), best) != allowed.end()) return best;
    BookAI& ai = _player->ai();
    for (const ScoredMove& entry : ai.last_ranked()) {
        if (std::find(allowed.begin(), allowed.end(), entry.second) != allowed.end()) {
            return entry.second;
        }
    }
    const int side = game.side_to_move();
    Move choice = allowed.front();
    // This 0.0 is never compared: the first move matches front and sets top, so negative scores
    // work too.
    double top = 0.0;
    for (const Move& m : allowed) {
        BoardState board = game.board();
        board.make_move(m.from(), m.to());
        const double score = ai.evaluate(board, side, 0.0);
        if (m == allowed.front() || score > top) {
            top = score;
            choice = m;
        }
    }
    return choice;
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
    // Stored for later: a running search keeps its player, and the next go builds one for the new
    // level.
    _level = static_cast<int>(level);
}

}  // namespace xq::engine
