// Writes the seed corpus of every fuzz target: `make_seeds DIR` fills DIR/NAME/ with inputs
// the game itself produces (positions and moves from its own move generator, a store and a
// saved game written by its own writers, model files in the shapes its readers accept).
// Every seed is checked against the reader it is meant for, so a seed the game would refuse
// fails here instead of quietly shrinking the corpus.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>

#include "ai/engine_dialect.h"
#include "ai/model_files.h"
#include "duel/duel_setup.h"
#include "duel/lan_session.h"
#include "endgames/custom_endgames.h"
#include "endgames/endgame_data.h"
#include "persistence/storage.h"
#include "platform/net/loopback_network.h"
#include "platform/virtual_scheduler.h"
#include "rules/board_state.h"
#include "session/game_resume.h"
#include "session/game_text.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using xq::BoardState;

// Set once in main before the first seed is written. seed() joins each target folder to it, so a
// call made earlier would write relative to the working directory.
fs::path g_root;

// Arguments often do the work as well as test it (from_fen, play, set_values, request_move), so
// this has to stay a plain function: an assert-like macro that can be compiled out would drop
// those calls too. The first failure ends the program with status 1, and seeds already written
// stay on disk. Code after a call may therefore dereference what was just checked.
void expect(bool ok, const std::string& what) {
    if (ok) return;
    std::cerr << "make_seeds: seed refused by its reader: " << what << '\n';
    std::exit(1);
}

// The number is the whole file name, so a second call with the same target and n replaces the
// first file. Callers keep a separate counter for each target. Binary mode matters because several
// seeds contain NUL bytes and exact line endings.
void seed(const std::string& target, int n, const std::string& bytes) {
    const fs::path dir = g_root / target;
    fs::create_directories(dir);
    std::ofstream(dir / ("seed-" + std::to_string(n)), std::ios::binary) << bytes;
}

// A game from the start: at each ply the legal move chosen by a fixed stride, so the lines
// differ from one another and reach captures and checks.
struct Line {
    std::string start;
    // Runs parallel to fens: fens[i] is the position after codes[i], and so the position in which
    // codes[i + 1] is played. The position before codes[0] is start, which is not in fens.
    std::vector<std::string> codes;
    std::vector<std::string> fens;  // after each move
    BoardState end;
    int turn = BoardState::RED;
};

// Plays up to the given number of plies and stops early when the side to move has no legal move,
// so a line may be shorter than asked or even empty. On return, end and turn describe the position
// after the last move.
Line play(const std::string& start, int plies, int stride) {
    Line line;
    line.start = start;
    expect(line.end.from_fen(start) >= 0, start);
    // The side to move is read from the text itself: " b " needs a space on both sides, and a FEN
    // without it counts as red to move.
    line.turn = start.find(" b ") != std::string::npos ? BoardState::BLACK : BoardState::RED;
    for (int i = 0; i < plies; ++i) {
        const auto legal = line.end.generate_moves(line.turn);
        if (legal.empty()) break;
        // With stride 3, ply 2 asks for index 7; if only 5 moves are legal, that wraps to 2. Ply 0
        // gives index 1 for every stride, so lines from the same start share their first move and
        // part at the second, where strides 1, 3 and 7 ask for indexes 2, 4 and 8.
        const xq::Move m = legal[static_cast<std::size_t>(i * stride + 1) % legal.size()];
        line.end.make_move(m.from(), m.to());
        line.codes.push_back(BoardState::move_to_ucci(m));
        line.turn = -line.turn;
        // The side is flipped before the FEN is written, so the text names the player who moves
        // next. Swapping these two steps would store positions with the wrong side to move.
        line.fens.push_back(line.end.to_fen(line.turn));
    }
    return line;
}

// The order matters to callers: stores() saves the first line, and snapshots() picks the mode from
// the position in this list. The first three lines share the default start and run to at most 12,
// 36 and 84 plies; then come a handicap game and a position with only three pieces.
std::vector<Line> lines() {
    const Json handicap = xq::DuelSetup::normalize(
        {{"first_side", -1}, {"host_side", 1}, {"red_removed", {"chariot_left"}}});
    const std::string start = xq::DuelSetup::starting_fen(xq::DuelSetup::default_config());
    expect(!start.empty(), "default duel configuration");
    std::vector<Line> out;
    for (int stride : {1, 3, 7}) out.push_back(play(start, 12 * stride, stride));
    out.push_back(play(xq::DuelSetup::starting_fen(handicap), 10, 5));
    out.push_back(play("3k5/9/9/9/9/9/9/9/4R4/4K4 w - - 0 1", 3, 1));
    return out;
}

// The fields have to agree with each other: fen is the position reached by playing moves from
// initial_fen, and for a line without moves it is the start itself.
Json snapshot_of(const Line& line, int mode) {
    return {{"schema", 1},
            {"mode", mode},
            {"difficulty", 2},
            {"player_side", 1},
            {"hint_uses", 1},
            {"undo_uses", 0},
            {"hints_used", 2},
            {"initial_fen", line.start},
            {"moves", line.codes},
            {"fen", line.fens.empty() ? line.start : line.fens.back()},
            {"duel_config", Json::object()},
            {"puzzle", Json::object()}};
}

// Integers in the quantised range of the trained files.
Json ints(std::size_t n, int salt) {
    // Values run from -5 to 5. With salt 1 the first three are 1 - 5 = -4, 8 - 5 = 3 and 15 % 11 -
    // 5 = -1. The salt shifts the pattern so that tables in one file differ, and the result is the
    // same on every run.
    Json a = Json::array();
    for (std::size_t i = 0; i < n; ++i) a.push_back(static_cast<int>((i * 7 + salt) % 11) - 5);
    return a;
}

void positions_and_moves(const std::vector<Line>& all) {
    // Two counters, because the two targets have separate folders. A 12-ply line adds four
    // positions (the start and those after moves 1, 6 and 11) and six move texts (moves 1, 5 and 9
    // in both notations).
    int n = 0, m = 0;
    for (const Line& line : all) {
        seed("fen", n++, line.start);
        for (std::size_t i = 0; i < line.fens.size(); i += 5) seed("fen", n++, line.fens[i]);
        for (std::size_t i = 0; i < line.codes.size(); i += 4) {
            seed("move_code", m++, line.codes[i]);
            auto other = xq::code_to_ranks_1_10(line.codes[i]);
            expect(other.has_value(), line.codes[i]);
            seed("move_code", m++, *other);
        }
    }
}

void duel_configs() {
    int n = 0;
    seed("duel_config", n++, xq::DuelSetup::default_config().dump());
    const Json lists[] = {Json::array({"chariot_left", "horse_right"}),
                          Json::array({"cannon_left", "soldier_3"}), Json::array()};
    for (const Json& red : lists) {
        // The host takes the opposite side of whoever moves first, so both values of each field
        // occur. Three removal lists times two first sides, plus the default above, make seven
        // seeds.
        for (int first : {1, -1}) {
            Json c = xq::DuelSetup::normalize({{"first_side", first},
                                               {"host_side", -first},
                                               {"red_removed", red},
                                               {"black_removed", Json::array({"advisor_left"})}});
            // An empty error text means the configuration is accepted. The check runs on the
            // normalized form, which is also what gets written.
            expect(xq::DuelSetup::validation_error(c).empty(), c.dump());
            seed("duel_config", n++, c.dump());
        }
    }
}

void snapshots(const std::vector<Line>& all) {
    int n = 0;
    for (const Line& line : all) {
        // n grows only when a seed is written, so the lines alternate between mode 0 and mode 1,
        // starting with 0.
        const Json s = snapshot_of(line, n % 2);
        expect(xq::GameResume::decode_snapshot(s).has_value(), s.dump());
        seed("snapshot", n++, s.dump());
    }
}

// The store as the game writes it: the settings, counters and a saved game, then a
// second version of it, written through Storage itself in a scratch folder.
void stores(const std::vector<Line>& all) {
    std::string tmpl = (fs::temp_directory_path() / "xq-seeds-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so it needs the string's own writable
    // buffer, and tmpl holds the real folder name only after this call. Storage must be pointed at
    // it afterwards, not before.
    expect(mkdtemp(tmpl.data()) != nullptr, "scratch folder");
    xq::Storage::set_data_dir(tmpl);
    // A file that can't be opened reads as an empty string, not as an error. The text is fetched
    // afresh on each call, so the two seeds below capture the store before and after the second
    // write.
    auto text = [&](const char* name) {
        std::ifstream in(fs::path(tmpl) / name, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    };
    expect(xq::Storage::set_values(
               {{"difficulty", 3},
                {"player_side", -1},
                {"sfx_enabled", true},
                {"bgm_volume", 0.4},
                {"duel_player_name", "棋友"},
                {"endgame_energy", 4},
                {"endgame_energy_last_spent_unix", 1767000000},
                {"ads_daily_date", "2026-12-30"},
                {"ads_daily_counts_v2", {{"undo", 1}, {"energy", 0}, {"hint", 2}, {"other", 0}}}}),
           "store write");
    seed("save_store", 0, text("save.json"));
    expect(
        xq::Storage::set_values({{xq::GameResume::KEY, snapshot_of(all[0], 1)}, {"hints_used", 5}}),
        "store write");
    seed("save_store", 1, text("save.json"));
    // One input carries two files, the current store and its backup, with a NUL byte between them.
    // The byte is built as a string of length one because a "\0" literal appended as a C string
    // would add nothing.
    seed("save_store", 2, text("save.json") + std::string(1, '\0') + text("save.json.bak"));
    // The first half is JSON cut off after a key, the second a whole store, so the input pairs an
    // unreadable text with a readable one.
    seed("save_store", 3, std::string("{\"k\":") + std::string(1, '\0') + text("save.json"));
    // Storage still has this folder as its data directory, so anything that needs the store must
    // run before this line.
    fs::remove_all(tmpl);
}

void model_files() {
    // Very small layer sizes keep the files short while the arrays still have to match them: each
    // length below is a product with h or l. With h = 2, from_q needs 90 * 2 = 180 numbers, and
    // changing h without the arrays would make the shapes disagree.
    const std::size_t h = 2, l = 1;
    Json eval = {
        {"weights", {{"material_scale", 1.0}, {"guard_weight", 8.0}, {"facing_penalty", 80}}},
        {"outcome_weights", ints(xq::OUTCOME_FEATURE_COUNT, 1)},
        {"teacher_pst_weights", ints(xq::TEACHER_PST_COUNT, 2)},
        {"teacher_strategy_weights", ints(xq::TEACHER_STRATEGY_COUNT, 3)}};
    expect(xq::parse_evaluation_file(eval.dump()) != nullptr, "evaluation file");
    seed("model_evaluation", 0, eval.dump());
    // A second shape: one profile value at the top level, with no "weights" object and no tables.
    seed("model_evaluation", 1, Json({{"material_scale", 1.2}}).dump());

    Json nnue = {{"format", 1},
                 {"hidden_count", h},
                 {"embedding_q", ints(xq::PIECE_FEATURE_COUNT * h, 1)},
                 {"hidden_bias", ints(h, 2)},
                 {"value_weights", ints(h, 3)},
                 {"from_q", ints(90 * h, 4)},
                 {"from_bias", ints(90, 5)},
                 {"to_q", ints(90 * h, 6)},
                 {"to_bias", ints(90, 7)},
                 {"embedding_scale", 0.01},
                 {"value_bias", 0.0},
                 {"value_enabled", true},
                 {"from_scale", 0.02},
                 {"to_scale", 0.02},
                 {"policy_score_scale", 80}};
    expect(xq::parse_nnue_file(nnue.dump()) != nullptr, "value network");
    seed("model_nnue", 0, nnue.dump());

    Json policy = {{"format", 1},
                   {"hidden_count", h},
                   {"latent_count", l},
                   {"embedding_q", ints(xq::PIECE_FEATURE_COUNT * h, 1)},
                   {"hidden_bias", ints(h, 2)},
                   {"projection_q", ints(h * l, 3)},
                   {"move_embedding_q", ints(xq::MOVE_INDEX_COUNT * l, 4)},
                   {"move_bias", ints(xq::MOVE_INDEX_COUNT, 5)},
                   {"embedding_scale", 0.01},
                   {"projection_scale", 0.01},
                   {"move_embedding_scale", 0.01},
                   {"policy_score_scale", 70}};
    expect(xq::parse_policy_file(policy.dump()) != nullptr, "policy network");
    seed("model_policy", 0, policy.dump());
}

// Builds two things from the same lines: one move book holding positions from all of them, and for
// each line two engine transcripts that differ in how moves are written and in the opening
// handshake.
void books_and_engine_lines(const std::vector<Line>& all) {
    Json positions = Json::object();
    int n = 0;
    for (const Line& line : all) {
        for (std::size_t i = 0; i + 1 < line.codes.size() && i < 6; ++i) {
            // The move listed for a position is the one played from it, hence codes[i + 1] beside
            // fens[i]. Lines that share a position share the key, so the later line replaces the
            // earlier one's entry.
            positions[line.fens[i]] = Json::array({line.codes[i + 1]});
        }
        // Here the value is a bare text where the entries above are lists, so the book holds both
        // shapes. A line without moves gives an empty text.
        positions[line.start] = line.codes.empty() ? Json("") : Json(line.codes[0]);

        std::string ours, theirs = "id name Fairy-Stockfish 11.1\nuciok\nreadyok\n";
        for (int depth = 1; depth <= 3; ++depth) {
            for (std::size_t rank = 1; rank <= 2 && rank <= line.codes.size(); ++rank) {
                std::string pv, pv_1_10;
                // Each variation has at most four moves and starts one move later for the second
                // rank: rank 1 takes codes 0 to 3, rank 2 takes codes 1 to 4. The rank limit in
                // the loop above keeps at least one move in it. The scores come out as 25 and 10.
                for (std::size_t i = rank - 1; i < line.codes.size() && i < rank + 3; ++i) {
                    pv += " " + line.codes[i];
                    // The conversion yields an optional that is dereferenced without a test, so
                    // this relies on every code produced by play() being convertible.
                    pv_1_10 += " " + *xq::code_to_ranks_1_10(line.codes[i]);
                }
                const std::string head = "info depth " + std::to_string(depth) + " seldepth " +
                                         std::to_string(depth + 2) + " multipv " +
                                         std::to_string(rank) + " score cp " +
                                         std::to_string(40 - 15 * static_cast<int>(rank)) +
                                         " nodes 1200 nps 90000 time 13 pv";
                ours += head + pv + "\n";
                theirs += head + pv_1_10 + "\n";
            }
        }
        if (!line.codes.empty()) {
            ours += "bestmove " + line.codes[0] + "\n";
            theirs += "bestmove " + *xq::code_to_ranks_1_10(line.codes[0]) + "\n";
        }
        seed("engine_output", n++, ours);
        seed("engine_output", n++, theirs);
    }
    // A negative mate score in place of centipawns, and the engine's way of saying that it has no
    // move to offer.
    seed("engine_output", n++, "info depth 5 score mate -3 pv a0a1\nbestmove (none)\n");
    Json book = {{"positions", positions}};
    expect(!xq::parse_teacher_book_file(book.dump())->empty(), "move book");
    seed("model_book", 0, book.dump());
}

// Collections shaped like the packaged ones (the built-in puzzles, puzzle records of custom
// positions, entries the reader must drop next to ones it keeps), and share codes of the
// same positions under ASCII and Chinese names.
void endgame_inputs() {
    const std::vector<Json> builtin = xq::EndgameData::builtin();
    const std::string kept = Json(builtin).dump();
    // Comparing the counts proves that the reader dropped none of the built-in puzzles.
    expect(xq::EndgameData::parse_collection(kept).size() == builtin.size(), "built-in puzzles");
    seed("endgame_collection", 0, kept);
    Json mixed = Json::array();
    // Each built-in puzzle gives two entries: an altered copy, and the same position as a custom
    // puzzle. Odd and even indexes switch between a solution as one text and as a list, and
    // between the two results. The category varies too, including one padded with spaces.
    for (std::size_t i = 0; i < builtin.size(); ++i) {
        Json p = builtin[i];
        p["id"] = "seed-" + std::to_string(i);
        p["solution"] = i % 2 ? Json("h2e2 h9g7") : Json::array({"h2e2", "h9g7"});
        p["target_result"] = i % 2 ? "draw" : "red_win";
        p["category"] = i == 0 ? "Shi Qing Ya Qu - Volume 1" : (i == 1 ? " 烂柯神机 " : "练习");
        mixed.push_back(p);
        mixed.push_back(xq::CustomEndgames::as_puzzle(
            {{"id", "0123456789abcdef01234567"}, {"title", "自定义"}, {"fen", p["fen"]}}));
    }
    // Three entries that must be dropped: a text instead of an object, an object without a
    // position, and one whose title is a number. The expected total is therefore twice the
    // built-in count. The custom puzzles all carry the same id, so that total also requires
    // repeated ids to be kept.
    mixed.push_back("not a puzzle");
    mixed.push_back({{"title", "no position"}});
    mixed.push_back({{"title", 3}, {"fen", builtin[0]["fen"]}});
    expect(xq::EndgameData::parse_collection(mixed.dump()).size() == 2 * builtin.size(),
           "mixed collection");
    seed("endgame_collection", 1, mixed.dump());
    seed("endgame_collection", 2, "[]");

    int n = 0;
    const char* names[] = {"abc", "马后炮 练习", "", "Forty characters: the longest name kept."};
    for (std::size_t i = 0; i < builtin.size(); ++i) {
        const std::string code =
            xq::CustomEndgames::encode({{"title", names[i % 4]}, {"fen", builtin[i]["fen"]}});
        expect(!xq::CustomEndgames::decode(code).contains("error"), "share code " + code);
        seed("share_code", n++, code);
        std::string damaged = code;
        // The replacement differs from the old character whatever it was: 'A' becomes 'B' and
        // anything else becomes 'A'. One changed character has to be enough for decode to report
        // an error. The seed then also gets spaces in front and a newline behind.
        damaged[8] = damaged[8] == 'A' ? 'B' : 'A';
        expect(xq::CustomEndgames::decode(damaged).contains("error"), "damaged code");
        seed("share_code", n++, "  " + damaged + "\n");
    }
    const std::string example =
        xq::CustomEndgames::encode({{"title", "abc"}, {"fen", xq::CustomEndgames::DEFAULT_FEN}});
    seed("share_code", n++, example);
}

// Pasted texts: each line copied as the game copies it, the same copy with only its
// Chinese notation and with only its codes, a bare position, and text that is neither.
void pasted_texts(const std::vector<Line>& all) {
    int n = 0;
    for (const Line& line : all) {
        std::optional<xq::Game> game = xq::Game::from_fen(line.start);
        expect(game.has_value(), line.start);
        // Replays the line into a Game, because format_game_text works from a Game and not from a
        // list of codes. A move that is refused stops the program here.
        for (const std::string& code : line.codes) expect(game->play(code), code);
        const std::string copy =
            xq::format_game_text(*game, {"2026-12-30", "玩家", "电脑 · 进阶", "对局未完"});
        // Keeps everything before the last occurrence of the codes heading. If that heading were
        // reworded in the copied text, rfind would find nothing and notation would silently equal
        // the whole copy, so the two have to change together.
        const std::string notation = copy.substr(0, copy.rfind("着法代码："));
        // Bare codes need the start position in front of them unless it is the standard one.
        std::string codes = game->from_standard_start() ? "" : line.start + "\n";
        for (const std::string& code : line.codes) codes += code + " ";
        for (const std::string& text : {copy, notation, codes}) {
            const xq::PastedText read = xq::read_pasted_text(text);
            // All three forms must read back to exactly the same moves, which also ties the
            // Chinese notation to the codes.
            expect(read.kind == xq::PastedText::Kind::GAME && read.game->codes() == line.codes,
                   "pasted game " + text.substr(0, 60));
            seed("pasted_text", n++, text);
        }
    }
    // The second position stops after the side to move, without the counters that the first one
    // has.
    for (const char* text :
         {"3k5/9/9/9/9/9/9/9/4R4/4K4 w - - 0 1", "4k4/9/9/9/9/9/4P4/9/9/4K4 b"}) {
        expect(xq::read_pasted_text(text).kind == xq::PastedText::Kind::POSITION, text);
        seed("pasted_text", n++, text);
    }
    seed("pasted_text", n++, "1. 炮二平五  马八进七\n2. 马二进三  车九平八\n");
    seed("pasted_text", n++, "青岚弈苑棋谱\n结果：红方获胜 · 将死\n着法：\n");
}

// Custom endgame imports: a stored list, then after a NUL byte the pasted codes, one per
// line (new ones, one already stored, a damaged one).
void endgame_imports() {
    const std::vector<Json> builtin = xq::EndgameData::builtin();
    std::vector<std::string> codes;
    // Indexes 0 and 3 get an empty title, the others a numbered one. Code 1 has the same title and
    // position as the stored record below, which makes it the one already stored. The seeds below
    // use codes[2], so at least three built-in puzzles are needed.
    for (std::size_t i = 0; i < 6 && i < builtin.size(); ++i)
        codes.push_back(xq::CustomEndgames::encode(
            {{"title", i % 3 ? "残局 " + std::to_string(i) : ""}, {"fen", builtin[i]["fen"]}}));
    const Json stored = Json::array({{{"id", "0123456789abcdef01234567"},
                                      {"title", "残局 1"},
                                      {"fen", builtin[1]["fen"]},
                                      {"side", 1},
                                      {"created_at", 1767000000}},
                                     "not a record"});
    std::string batch;
    for (const std::string& code : codes) batch += code + "\n";
    int n = 0;
    seed("endgame_import", n++, batch);
    seed("endgame_import", n++, stored.dump() + std::string(1, '\0') + batch);
    // An empty stored list, then the same code twice with leading spaces, a Windows line ending, a
    // blank line and no newline at the end.
    seed("endgame_import", n++,
         "[]" + std::string(1, '\0') + "  " + codes[0] + "\r\n\n" + codes[0]);
    std::string damaged = codes[2];
    damaged[10] = damaged[10] == 'A' ? 'B' : 'A';
    seed("endgame_import", n++, stored.dump() + std::string(1, '\0') + codes[1] + "\n" + damaged);
}

// LAN rooms: a whole room recorded off the in-memory network (discovery, lobby, a game with
// a refused and an accepted take-back, a draw, a restart and a resignation); each side's
// stream of messages is one seed, and so is each prefix of it at a few points.
void lan_rooms() {
    // The hub writes to this vector through a plain pointer, so it is declared first and outlives
    // the hub and both sessions.
    std::vector<std::string> tap;
    xq::VirtualScheduler scheduler(16);
    xq::FakeWallClock wall;
    auto hub = std::make_shared<xq::net::LoopbackHub>();
    hub->tap = &tap;
    const std::string host_ip = "192.168.1.10";
    xq::net::LoopbackNetwork host_net(hub, host_ip), guest_net(hub, "192.168.1.20");
    xq::LanSession host(scheduler, wall, host_net), guest(scheduler, wall, guest_net);
    // Both sessions share one scheduler, so running it moves both devices forward. Each step below
    // is followed by this, so that its messages have arrived before the next step depends on them.
    auto settle = [&] { scheduler.run_frames(4); };
    // The id is read from the answering side's own pending operation, so the request must have
    // settled there first. With nothing pending, the id sent is empty.
    auto answer = [&](xq::LanSession& s, bool yes) {
        s.respond_operation(s.pending_operation().value("id", ""), yes);
        settle();
    };
    // The removed piece here and the single update_config below are repeated in lan_envelope.cpp,
    // which opens its host room the same way so that the recorded revision numbers fit. Change
    // both places together.
    expect(host.host_room("茶室", "房主", {{"red_removed", {"horse_left"}}}) ==
               xq::LanSession::Result::OK,
           "a LAN room opens");
    guest.begin_discovery();
    settle();
    guest.stop_discovery();
    guest.join_room(host_ip, xq::lan::GAME_PORT, "客人");
    settle();
    host.update_config({{"first_side", 1}});
    settle();
    // Both players have to be ready, and the host has to know it, before start_match is expected
    // to succeed.
    host.set_ready(true);
    guest.set_ready(true);
    settle();
    expect(host.start_match(), "a LAN game starts");
    settle();
    for (const char* code : {"h2e2", "h9g7", "h0g2", "i9h9", "i0h0", "b9c7"}) {
        // The host's copy of the game decides whose turn it is. That copy is up to date because
        // every move settles before the next one is chosen.
        xq::LanSession& mover = host.game()->side_to_move() == host.local_side() ? host : guest;
        expect(mover.request_move(xq::BoardState::ucci_to_move(code)), code);
        settle();
    }
    guest.request_operation("undo");
    settle();
    answer(host, false);
    guest.request_operation("undo");
    settle();
    answer(host, true);
    host.request_operation("draw");
    settle();
    answer(guest, true);
    guest.request_operation("restart");
    settle();
    answer(host, true);
    guest.request_sync();
    settle();
    guest.resign();
    settle();
    expect(guest.get_snapshot() == host.get_snapshot(), "both LAN devices agree");

    // The first byte tells the harness which side is under test, so what the host sent goes into
    // the "G" stream and what the guest sent into the "H" stream.
    std::string to_guest = "G", to_host = "H";
    std::vector<std::string> answers, queries;
    int n = 0;
    for (const std::string& line : tap) {
        const std::size_t space = line.find(' ', 2);
        const std::string from = line.substr(2, space - 2), body = line.substr(space + 1);
        if (line[0] == 'C') {
            std::string& stream = from == host_ip ? to_guest : to_host;
            std::string text = body;
            // Ids recorded here would not match the room a later run opens, so they become marks
            // that the harness fills in. Empty ids stay empty. The host's own messages are kept as
            // recorded, because the harness replaces these marks only when it tests the host.
            if (from != host_ip) {  // the guest's intents name session and round "@S", "@R"
                Json m = Json::parse(body);
                if (m["session"] != "") m["session"] = "@S";
                if (m["data"].contains("round_id") && m["data"]["round_id"] != "")
                    m["data"]["round_id"] = "@R";
                text = m.dump();
            }
            // The side byte makes the length 1 before the first message, so no newline goes in
            // front of that one.
            stream += (stream.size() > 1 ? "\n" : "") + text;
            // n counts only the host's messages, since the address test comes first. The 5th makes
            // n 5 and writes seed 105, the 10th writes 110, each holding the stream so far.
            // Starting at 100 keeps clear of the two full streams, 0 and 1.
            if (from == host_ip && (n++ % 5 == 4)) seed("lan_envelope", 100 + n, to_guest);
        } else {
            Json d = Json::parse(body);
            const bool is_answer = d.value("type", "") == "room";
            d["query"] = "@Q";
            (is_answer ? answers : queries).push_back(body);
            // The size is taken after the push, so answers are numbered from 1 and leave 0 for the
            // host's seed. They carry "@Q" because a guest under test picks a new query id, while
            // the lists keep the recorded text.
            if (is_answer) seed("lan_discovery", static_cast<int>(answers.size()), "G" + d.dump());
        }
    }
    // The lower limits catch a recording that broke off early, which would otherwise leave nearly
    // empty seeds.
    expect(to_guest.size() > 1000 && to_host.size() > 100, "a LAN room's messages were recorded");
    seed("lan_envelope", 0, to_guest);
    seed("lan_envelope", 1, to_host);
    expect(!queries.empty() && !answers.empty(), "discovery datagrams were recorded");
    // The query keeps its recorded id: with the host under test there is no guest session whose id
    // could stand in for "@Q".
    seed("lan_discovery", 0, "H" + queries.front());
}

}  // namespace

// Returns 2 for a wrong call, while a refused seed exits with 1 from expect(), so a script can
// tell them apart.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_seeds DIR\n";
        return 2;
    }
    g_root = argv[1];
    xq::Storage::set_log_sink([](const std::string& line) { std::cerr << line << '\n'; });
    // Played once and shared, so the position, snapshot, book and pasted-text seeds all describe
    // the same games.
    const std::vector<Line> all = lines();
    positions_and_moves(all);
    duel_configs();
    snapshots(all);
    stores(all);
    model_files();
    books_and_engine_lines(all);
    endgame_inputs();
    pasted_texts(all);
    endgame_imports();
    lan_rooms();
    std::cout << "seeds written to " << g_root.string() << '\n';
    return 0;
}
