// Player texts, and the three kinds of player: BookPlayer (the level driver), ChessPlayer
// and UciPlayer (an engine child process spoken to over UCI, with the rank dialect).
#include "tools/match/players.h"

#include <charconv>
#include <chrono>
#include <sstream>

#include "ai/chess_ai.h"
#include "platform/child_process.h"
#include "tools/play/level_player.h"

namespace xq::match {

namespace {

using namespace std::chrono_literals;

// Accepts the text only when all of it is a number within lo..hi. "12x" fails because parsing
// stops before the end, and an empty text fails in from_chars. On failure `out` keeps its old
// value, so a default in the spec survives.
bool read_int(const std::string& text, int lo, int hi, int& out) {
    int v = 0;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, v);
    if (ec != std::errc() || p != end || v < lo || v > hi) return false;
    out = v;
    return true;
}

// ---- players --------------------------------------------------------------------------------

class BookPlayer final : public Player {
  public:
    // The spec's own asset folder wins over the match's. The seed 0 is only a start value, since
    // new_game reseeds before play. Limits left at 0 are passed on as they are, because
    // LevelPlayer reads 0 as "use the level's value" or "no limit".
    BookPlayer(const PlayerSpec& spec, const std::string& assets, MonotonicClock clock)
        : _name(player_name(spec)),
          _player(spec.level, std::move(clock), spec.assets.empty() ? assets : spec.assets, 0) {
        _limits.depth = spec.depth;
        _limits.time_ms = spec.time_ms;
        _limits.time_cap_ms = spec.cap_ms;
        _limits.nodes = spec.nodes;
    }
    std::string name() const override { return _name; }
    bool new_game(std::uint64_t seed) override {
        _player.new_game(seed);
        return true;
    }
    std::string choose(const play::GameTrack& game) override {
        const Move m = _player.choose(game, _limits);
        // A none move becomes an empty text, which the referee scores as no answer.
        return m.is_none() ? std::string() : BoardState::move_to_ucci(m);
    }

  private:
    std::string _name;
    play::LevelPlayer _player;
    play::SearchLimits _limits;
};

// The plain search opponent. A depth or time of 0 in the spec is replaced here by 3 and 1000, and
// player_name repeats the same 3, so the two places must change together.
class ChessPlayer final : public Player {
  public:
    ChessPlayer(const PlayerSpec& spec, MonotonicClock clock)
        : _name(player_name(spec)),
          _ai(std::move(clock)),
          _depth(spec.depth > 0 ? spec.depth : 3),
          _time(spec.time_ms > 0 ? spec.time_ms : 1000) {}
    std::string name() const override { return _name; }
    bool new_game(std::uint64_t seed) override {
        _ai.set_seed(seed);
        return true;
    }
    std::string choose(const play::GameTrack& game) override {
        // The search gets a local copy, so the referee's game stays as it was whatever happens to
        // this board.
        BoardState board = game.board();
        const Move m =
            _ai.best_move(board, game.side_to_move(), ChessAI::MODE_SEARCH, _depth, _time);
        return m.is_none() ? std::string() : BoardState::move_to_ucci(m);
    }

  private:
    std::string _name;
    ChessAI _ai;
    int _depth;
    int _time;
};

// Keeps one engine process across games. The process is started by the first new_game, not by the
// constructor, and is dropped by _fail when it stops answering properly. _child is therefore null
// before the first game and after a failure, and each entry point tests it before use.
class UciPlayer final : public Player {
  public:
    explicit UciPlayer(const PlayerSpec& spec) : _spec(spec), _name(player_name(spec)) {}
    ~UciPlayer() override {
        if (!_child) return;
        // The engine is asked to leave by itself first; stop then ends the wait after its 500
        // limit. A child already dropped by _fail needs neither.
        _child->write_line("quit");
        _child->stop(500);
    }
    std::string name() const override { return _name; }
    std::string last_error() const override { return _error; }

    // The seed is not used, as the engine is given none. "isready" makes the engine confirm with
    // "readyok" that it has dealt with the options and "ucinewgame" before the first position is
    // sent.
    bool new_game(std::uint64_t) override {
        if (!_child && !_start()) return false;
        if (!_child->write_line("ucinewgame") || !_child->write_line("isready") ||
            !_wait_for("readyok", 10s)) {
            _fail("no readyok after ucinewgame");
            return false;
        }
        return true;
    }

    std::string choose(const play::GameTrack& game) override {
        _error.clear();
        if (!_child) {
            _error = "engine not running";
            return {};
        }
        // The whole game is sent for each move, as the initial position plus all codes and not
        // just the current position, so the engine can see earlier positions and judge
        // repetitions.
        std::string cmd = "position fen " + game.initial_fen();
        if (!game.codes().empty()) {
            cmd += " moves";
            for (const std::string& c : game.codes()) cmd += " " + c;
        }
        // The complete command is translated, position and moves together, because an engine of
        // this dialect numbers the ranks from 1 to 10. A failure here leaves the process running,
        // since nothing has been sent yet.
        if (_dialect == EngineDialect::RANKS_1_10) {
            const auto translated = position_to_ranks_1_10(cmd);
            if (!translated) {
                _error = "position cannot be translated";
                return {};
            }
            cmd = *translated;
        }
        if (!_child->write_line(cmd) ||
            !_child->write_line("go movetime " + std::to_string(_spec.movetime_ms))) {
            _fail("engine input closed");
            return {};
        }
        // A fair engine answers within its move time; the slack covers start-up noise on a
        // busy machine. After that it is asked to stop, then given up.
        const auto wait = std::chrono::milliseconds(_spec.movetime_ms) + 5s;
        // With movetime 1000 the first wait is 6 s. If no answer comes, "stop" asks for the best
        // move found so far and 2 s more are allowed, so about 8 s in all.
        std::optional<std::string> best = _read_bestmove(wait);
        if (!best) {
            _child->write_line("stop");
            best = _read_bestmove(2s);
        }
        if (!best) {
            // Dropping the process matters here: if it stayed, a late "bestmove" for this position
            // could be read as the answer to the next one.
            _fail("no bestmove in time");
            return {};
        }
        std::string code = *best;
        if (_dialect == EngineDialect::RANKS_1_10) {
            // The reply is brought back to this program's own rank numbering, so the referee can
            // play it like any other player's code.
            const auto ours = code_from_ranks_1_10(code);
            if (!ours) {
                _error = "untranslatable move " + code.substr(0, 16);
                return {};
            }
            code = *ours;
        }
        // The engine did reply, so its process is kept. The caller sees an empty code, with the
        // reason in last_error.
        if (code == "(none)") _error = "engine has no move";
        return code == "(none)" ? std::string() : code;
    }

  private:
    // Starts the process and completes the UCI handshake: "uci" is sent, lines are gathered up to
    // "uciok", then the options are set. Returns true only with a running child; on a failure
    // _child is null, so the next new_game tries again.
    bool _start() {
        _error.clear();
        _child = ChildProcess::start_command(_spec.argv);
        if (!_child) {
            _error = "cannot start " + _spec.argv.front();
            return false;
        }
        std::string handshake;
        if (!_child->write_line("uci")) return _fail("engine input closed");
        for (;;) {
            // The limit of 10000 ms applies to each line, not to the handshake as a whole.
            const auto line = _child->read_line(10000);
            if (!line) return _fail("no uciok");
            handshake += *line + "\n";
            if (*line == "uciok") break;
        }
        // A dialect named in the spec is taken as given. AUTO is settled from the gathered text,
        // so this must wait until "uciok" has arrived.
        _dialect = _spec.dialect == EngineDialect::AUTO ? dialect_from_handshake(handshake)
                                                        : _spec.dialect;
        // The variant goes first and the options of the spec follow in their written order.
        if (_dialect == EngineDialect::RANKS_1_10) _child->write_line(XIANGQI_VARIANT_OPTION);
        for (const auto& [name, value] : _spec.options)
            _child->write_line("setoption name " + name + " value " + value);
        return true;
    }
    // Discards other lines until one equals `word` exactly. The end time is fixed once and each
    // read gets only what is left of it, so an engine that keeps printing cannot stretch the wait.
    bool _wait_for(const std::string& word, std::chrono::milliseconds timeout) {
        const auto end = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                end - std::chrono::steady_clock::now());
            if (left.count() <= 0) return false;
            const auto line = _child->read_line(static_cast<int>(left.count()));
            if (!line) return false;
            if (*line == word) return true;
        }
    }
    // Uses the same fixed end time as _wait_for and skips "info" and other lines. "bestmove h2e2
    // ponder h9g7" gives "h2e2". A bare "bestmove" gives an empty text, which differs from
    // nothing: nothing means that no answer was read.
    std::optional<std::string> _read_bestmove(std::chrono::milliseconds timeout) {
        const auto end = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                end - std::chrono::steady_clock::now());
            if (left.count() <= 0) return std::nullopt;
            const auto line = _child->read_line(static_cast<int>(left.count()));
            if (!line) return std::nullopt;
            std::istringstream words(*line);
            std::string first, move;
            words >> first >> move;
            if (first == "bestmove") return move;
        }
    }
    // Always false, so that failing paths can return it.
    bool _fail(const std::string& why) {
        // Needs a non-null _child. Afterwards choose reports "engine not running" until new_game
        // has started another process.
        _error = why;
        _child->stop(200);  // a confused engine is restarted at the next game
        _child.reset();
        return false;
    }

    PlayerSpec _spec;
    std::string _name;
    std::unique_ptr<ChildProcess> _child;
    // Set by _start for each new process; it holds no meaning for the engine before that.
    EngineDialect _dialect = EngineDialect::RANKS_0_9;
    std::string _error;
};

}  // namespace

// ---- player texts ---------------------------------------------------------------------------

std::optional<PlayerSpec> parse_player_spec(const std::string& text, std::string& error) {
    PlayerSpec spec;
    const std::size_t colon = text.find(':');
    // Without a colon, substr takes the whole text, so "book" alone is valid and keeps the
    // defaults, such as level 5.
    const std::string kind = text.substr(0, colon);
    if (kind == "book")
        spec.kind = PlayerSpec::Kind::BOOK;
    else if (kind == "chess")
        spec.kind = PlayerSpec::Kind::CHESS;
    else if (kind == "uci")
        spec.kind = PlayerSpec::Kind::UCI;
    else {
        error = "unknown player kind '" + kind + "' (book, chess or uci)";
        return std::nullopt;
    }
    std::string rest = colon == std::string::npos ? std::string() : text.substr(colon + 1);
    while (!rest.empty()) {
        // This test comes before the split at commas, so commas inside the command survive:
        // "cmd=./eng a,b" gives the arguments "./eng" and "a,b". Settings placed after "cmd="
        // would become arguments.
        if (rest.rfind("cmd=", 0) == 0) {
            std::istringstream words(rest.substr(4));
            std::string w;
            while (words >> w) spec.argv.push_back(w);
            break;
        }
        const std::size_t comma = rest.find(',');
        const std::string item = rest.substr(0, comma);
        rest = comma == std::string::npos ? std::string() : rest.substr(comma + 1);
        // Only the first '=' separates key and value. "option=Hash=64" gives the key "option" and
        // the value "Hash=64", which the option branch splits once more.
        const std::size_t eq = item.find('=');
        const std::string key = item.substr(0, eq);
        const std::string value = eq == std::string::npos ? std::string() : item.substr(eq + 1);
        // An item without '=' takes the empty branch below and ends in the shared error, without
        // being tried as a key.
        bool ok = eq != std::string::npos;
        if (!ok) {
        } else if (key == "name") {
            spec.label = value;
        } else if (key == "level") {
            ok = read_int(value, 0, 5, spec.level);
        } else if (key == "depth") {
            ok = read_int(value, 1, 64, spec.depth);
        } else if (key == "time") {
            ok = read_int(value, 1, 3600000, spec.time_ms);
        } else if (key == "nodes") {
            ok = read_int(value, 1, 2000000000, spec.nodes);
        } else if (key == "assets") {
            ok = !value.empty();
            spec.assets = value;
        } else if (key == "cap") {
            ok = read_int(value, 1, 3600000, spec.cap_ms);
        } else if (key == "movetime") {
            ok = read_int(value, 1, 3600000, spec.movetime_ms);
        } else if (key == "skill") {
            int skill = 0;
            ok = read_int(value, -20, 20, skill);
            // Written back from the parsed number, so "skill=07" is sent as "7".
            if (ok) spec.options.emplace_back("Skill Level", std::to_string(skill));
        } else if (key == "option") {
            const std::size_t eq2 = value.find('=');
            // The option name must not be empty, but its value may be: "option=Foo=" is accepted.
            ok = eq2 != std::string::npos && eq2 > 0;
            if (ok) spec.options.emplace_back(value.substr(0, eq2), value.substr(eq2 + 1));
        } else if (key == "dialect") {
            ok = value == "auto" || value == "ranks_1_10" || value == "ranks_0_9";
            spec.dialect = dialect_from_setting(value);
        } else {
            ok = false;
        }
        if (!ok) {
            error = "bad setting '" + item + "' in player '" + text + "'";
            return std::nullopt;
        }
    }
    // From here on an engine spec has at least one argument. _start and player_name rely on this
    // when they call argv.front().
    if (spec.kind == PlayerSpec::Kind::UCI && spec.argv.empty()) {
        error = "an engine player needs cmd=PROGRAM";
        return std::nullopt;
    }
    return spec;
}

// Builds a name from the settings that are not 0: level 5 with depth 6 and 1000 nodes becomes
// "level5-d6-n1000". The time is not part of it, so players that differ only there need a label to
// be told apart.
std::string player_name(const PlayerSpec& spec) {
    if (!spec.label.empty()) return spec.label;
    switch (spec.kind) {
        case PlayerSpec::Kind::BOOK:
            return "level" + std::to_string(spec.level) +
                   (spec.depth ? "-d" + std::to_string(spec.depth) : "") +
                   (spec.cap_ms ? "-cap" + std::to_string(spec.cap_ms) : "") +
                   (spec.nodes ? "-n" + std::to_string(spec.nodes) : "");
        case PlayerSpec::Kind::CHESS:
            return "chess-d" + std::to_string(spec.depth ? spec.depth : 3);
        case PlayerSpec::Kind::UCI: {
            // Only the last path component is kept, followed by the strength: "bin/eng" with skill
            // 5 becomes "eng-5".
            std::string prog = spec.argv.front();
            const std::size_t slash = prog.rfind('/');
            if (slash != std::string::npos) prog = prog.substr(slash + 1);
            for (const auto& [k, v] : spec.options)
                if (k == "Skill Level" || k == "Level") prog += "-" + v;
            return prog;
        }
    }
    return "?";
}

// The clock reaches only the built-in players; an engine is timed by its movetime. No process is
// started here, so a wrong command shows up at the first new_game.
std::unique_ptr<Player> make_player(const PlayerSpec& spec, const std::string& asset_dir,
                                    MonotonicClock clock) {
    switch (spec.kind) {
        case PlayerSpec::Kind::BOOK:
            return std::make_unique<BookPlayer>(spec, asset_dir, std::move(clock));
        case PlayerSpec::Kind::CHESS:
            return std::make_unique<ChessPlayer>(spec, std::move(clock));
        case PlayerSpec::Kind::UCI:
            return std::make_unique<UciPlayer>(spec);
    }
    return nullptr;
}

}  // namespace xq::match
