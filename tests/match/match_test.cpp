// The match runner: the opening file, the Elo estimate, player texts, and tiny matches
// (built-in levels in parallel, and the built-in engine over UCI) whose records replay.
#include "tools/match/match.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/child_process.h"

namespace xq::match {
namespace {

// Sums the piece values of one side. The absolute number means nothing here; the test below
// compares it with the same sum on a default-constructed board, so a captured piece shows up as a
// smaller total.
int material(const BoardState& b, int side) {
    int sum = 0;
    for (const auto& row : b.board)
        for (int code : row)
            if (BoardState::side_of(code) == side)
                sum += BoardState::PIECE_VALUE[BoardState::type_of(code)];
    return sum;
}

TEST(Openings, ThePackagedFileHoldsFiftyDistinctLevelPositions) {
    const OpeningsResult r = load_openings(XQ_SOURCE_DIR "/tools/match/openings.txt");
    ASSERT_EQ(r.error, "");
    EXPECT_GE(r.openings.size(), 50u);
    std::set<std::string> seen;
    for (const Opening& o : r.openings) {
        SCOPED_TRACE(o.fen);
        // insert() returns false in second when the text is already in the set, so two lines that
        // reach the same position by different move orders also count as duplicates.
        EXPECT_TRUE(seen.insert(o.fen).second) << "duplicate";
        EXPECT_GE(o.moves.size(), 4u);
        const auto game = play::GameTrack::from_fen(o.fen);
        ASSERT_TRUE(game);
        // Nothing captured, and no side left in check: a quiet, even start.
        EXPECT_EQ(material(game->board(), BoardState::RED),
                  material(BoardState(), BoardState::RED));
        // Red and Black are compared with the start separately, since an even exchange would keep
        // the two sides equal to each other and still be a capture.
        EXPECT_EQ(material(game->board(), BoardState::BLACK),
                  material(BoardState(), BoardState::BLACK));
        EXPECT_EQ(game->board().who_in_check(), 0);
    }
}

// One bad line rejects the whole text. In the first case row 1 is fine, yet no opening may come
// back. Rows count from 1, and the message names the first move that fails. The last case plays
// legally but mates: the rook on a8 holds rank 8 while i0i9 checks along rank 9, which leaves no
// game to play from there.
TEST(Openings, RejectsBadLines) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"h2e2 h9g7\nh2e2 h0h5\n", "row 2: move 'h0h5' is not legal here"},
        {"h2e2 h2e3\n", "row 1: move 'h2e3' is not legal here"},
        {"# only comments\n\n", "no opening lines"},
        {"fen 9/9/9 w\n", "row 1: bad position text"},
        {"fen 3k5/9/9/9/9/9/9/9/4R4/4K4 x\n", "row 1: bad position text"},
        {"fen 4k4/R8/9/9/9/9/9/9/9/3K4R w moves i0i9\n", "row 1: the line ends the game"},
    };
    for (const auto& c : cases) {
        const OpeningsResult r = parse_openings(c.text);
        EXPECT_EQ(r.error, c.error) << c.text;
        EXPECT_TRUE(r.openings.empty());
    }
    // Both kinds of line in one text. The fen line gets its missing fields filled in as "- - 0 1",
    // and e1e2 moves the rook up one rank and passes the turn to Black. start is the position
    // before the line's moves and fen the one after them; an empty start stands for the normal
    // starting position.
    const OpeningsResult ok = parse_openings("fen 3k5/9/9/9/9/9/9/9/4R4/4K4 w moves e1e2\nh2e2\n");
    ASSERT_EQ(ok.error, "");
    ASSERT_EQ(ok.openings.size(), 2u);
    EXPECT_EQ(ok.openings[0].start, "3k5/9/9/9/9/9/9/9/4R4/4K4 w - - 0 1");
    EXPECT_EQ(ok.openings[0].fen, "3k5/9/9/9/9/9/9/4R4/9/4K4 b - - 0 1");
    EXPECT_EQ(ok.openings[1].start, "");
}

// With s the score per game (a draw is half a point), diff is 400*log10(s/(1-s)): 75 of 100 gives
// 400*log10(3) = 190.8. The error is half the width of the 95% interval after both its ends are
// turned into Elo. For 75/0/25 the standard error is 0.0433, so s runs from 0.665 to 0.835, which
// is 119.2 to 281.5 Elo, half of which is 81.2.
TEST(Elo, EstimateFromScore) {
    const struct {
        int w, d, l;
        double diff, error;
        bool bound;
    } cases[] = {
        {50, 0, 50, 0.0, 69.0, false},    {0, 100, 0, 0.0, 0.0, false},
        {75, 0, 25, 190.8, 81.2, false},  {25, 0, 75, -190.8, 81.2, false},
        {60, 20, 20, 147.2, 66.0, false}, {10, 0, 0, 511.5, 0.0, true},
        {0, 0, 100, -919.5, 0.0, true},   {0, 0, 0, 0.0, 0.0, false},
    };
    // A perfect or zero score has no finite Elo, so the expected value is that of a score half a
    // point away from it, marked as a bound: 10/0/0 counts as 9.5 of 10, and 400*log10(19) =
    // 511.5. All draws also give error 0.0, but that is a real estimate and no bound. No games at
    // all must give zeros, not a division by zero.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "/" + std::to_string(c.d) + "/" + std::to_string(c.l));
        const EloEstimate e = elo_estimate(c.w, c.d, c.l);
        EXPECT_NEAR(e.diff, c.diff, 0.1);
        EXPECT_NEAR(e.error, c.error, 0.1);
        EXPECT_EQ(e.bound, c.bound);
    }
    // games stays empty here, so the "(100 games)" in the text has to come from the three tallies.
    MatchResult r;
    r.wins = 75;
    r.losses = 25;
    EXPECT_EQ(result_line("A", "B", r),
              "A vs B: 75 wins, 0 draws, 25 losses (100 games); Elo +190.8 +/- 81.2 (95%)");
    // With only losses the estimate is an upper bound, so the line prints "<=" in place of a plain
    // signed number.
    r.wins = 0;
    r.losses = 100;
    EXPECT_EQ(result_line("A", "B", r),
              "A vs B: 0 wins, 0 draws, 100 losses (100 games); Elo <= -919.5 +/- 0.0 (95%)");
}

TEST(PlayerSpec, ReadsEveryKindAndRejectsBadSettings) {
    std::string error;
    auto book = parse_player_spec("book:level=5,cap=1000", error);
    ASSERT_TRUE(book) << error;
    EXPECT_EQ(book->kind, PlayerSpec::Kind::BOOK);
    EXPECT_EQ(book->level, 5);
    EXPECT_EQ(book->cap_ms, 1000);
    EXPECT_EQ(player_name(*book), "level5-cap1000");
    // The node limit goes into the generated name, while the assets path is kept out of it.
    auto own = parse_player_spec("book:level=3,nodes=6000,assets=/tmp/models", error);
    ASSERT_TRUE(own) << error;
    EXPECT_EQ(own->nodes, 6000);
    EXPECT_EQ(own->assets, "/tmp/models");
    EXPECT_EQ(player_name(*own), "level3-n6000");

    // An explicit name= replaces the generated one.
    auto chess = parse_player_spec("chess:depth=2,time=300,name=plain", error);
    ASSERT_TRUE(chess) << error;
    EXPECT_EQ(chess->depth, 2);
    EXPECT_EQ(chess->time_ms, 300);
    EXPECT_EQ(player_name(*chess), "plain");

    // The command is split at spaces only; nothing in it means anything to a shell.
    auto uci = parse_player_spec(
        "uci:movetime=250,skill=10,option=Hash=16,dialect=ranks_1_10,cmd=/bin/eng -x a;b $(y),z",
        error);
    // cmd takes the rest of the text, commas included, which is why "$(y),z" survives as one
    // argument and why cmd has to be the last setting. An option is split at its first "=" after
    // the key, giving Hash and 16. The skill setting becomes an ordinary "Skill Level" option, and
    // the name is built from the program's base name and that skill.
    ASSERT_TRUE(uci) << error;
    EXPECT_EQ(uci->movetime_ms, 250);
    EXPECT_EQ(uci->dialect, EngineDialect::RANKS_1_10);
    EXPECT_EQ(uci->argv, (std::vector<std::string>{"/bin/eng", "-x", "a;b", "$(y),z"}));
    const std::vector<std::pair<std::string, std::string>> options = {{"Skill Level", "10"},
                                                                      {"Hash", "16"}};
    EXPECT_EQ(uci->options, options);
    EXPECT_EQ(player_name(*uci), "eng-10");

    for (const char* bad :
         {"rand:x=1", "book:level=6", "book:level=x", "book:depth=0", "chess:speed=3",
          "uci:movetime=100", "uci:movetime=0,cmd=e", "uci:dialect=other,cmd=e",
          "uci:option=novalue,cmd=e", "book:level", "book:nodes=0", "book:assets="}) {
        // Cleared for each case, or the message left by the previous one would satisfy the check
        // that this refusal explains itself.
        error.clear();
        EXPECT_FALSE(parse_player_spec(bad, error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

// Replays a record from its initial position and checks that every move was legal and
// that the recorded end is what the rules (or the cap) give.
void expect_replays(const GameRecord& rec, int max_plies) {
    auto game = play::GameTrack::from_fen(rec.initial_fen);
    ASSERT_TRUE(game);
    for (const std::string& code : rec.moves) ASSERT_TRUE(game->play(code)) << code;
    const auto outcome = game->outcome();
    // At the cap the rules must not have ended the game, and opening moves don't count towards it:
    // with a 4-ply opening and a cap of 40 the record holds 44 moves.
    if (rec.reason == REASON_PLY_CAP) {
        EXPECT_FALSE(outcome);
        EXPECT_EQ(static_cast<int>(rec.moves.size()) - rec.opening_plies, max_plies);
    } else {
        // A game lost by an illegal move or a missing answer fails here, because the rules alone
        // don't give that reason.
        ASSERT_TRUE(outcome) << rec.reason << " " << rec.detail;
        EXPECT_EQ(outcome->winner, rec.winner);
        EXPECT_EQ(end_reason_text(outcome->reason), rec.reason);
    }
}

MatchConfig tiny_match(const std::string& a, const std::string& b, int games) {
    MatchConfig config;
    std::string error;
    const auto sa = parse_player_spec(a, error);
    const auto sb = parse_player_spec(b, error);
    EXPECT_TRUE(sa && sb) << error;
    // EXPECT doesn't stop the function, and ASSERT can't be used in one that returns a value, so
    // this return keeps the lines below from dereferencing an empty spec.
    if (!sa || !sb) return config;
    // The specs are captured by copy: they are locals of this function, and the factories are
    // called later, from run_match.
    config.a = [sa] { return make_player(*sa, "/nonexistent", {}); };
    config.b = [sb] { return make_player(*sb, "/nonexistent", {}); };
    config.openings = load_openings(XQ_SOURCE_DIR "/tools/match/openings.txt").openings;
    config.games = games;
    config.max_plies = 40;
    return config;
}

TEST(Match, ParallelGamesAlternateColoursAndReplayFromTheirRecords) {
    MatchConfig config = tiny_match("book:level=0", "chess:depth=1", 6);
    config.concurrency = 3;
    // A plain int without a lock, so the count relies on run_match making its on_game calls one at
    // a time.
    int reported = 0;
    config.on_game = [&](const GameRecord&, bool) { ++reported; };
    const MatchResult r = run_match(config);
    EXPECT_EQ(reported, 6);
    EXPECT_EQ(r.wins + r.draws + r.losses, 6);
    ASSERT_EQ(r.games.size(), 6u);
    // Games may finish in any order, but the records must be in index order. Each opening is
    // played twice with colours swapped: games 2 and 3 both use opening 1, with level0 as Red in
    // game 2 and chess-d1 as Red in game 3.
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const GameRecord& rec = r.games[static_cast<std::size_t>(i)];
        EXPECT_EQ(rec.index, i);
        EXPECT_EQ(rec.opening, i / 2);
        EXPECT_EQ(rec.red, i % 2 == 0 ? "level0" : "chess-d1");
        EXPECT_EQ(
            std::vector<std::string>(rec.moves.begin(), rec.moves.begin() + rec.opening_plies),
            config.openings[static_cast<std::size_t>(i / 2)].moves);
        expect_replays(rec, config.max_plies);
        const auto j = nlohmann::json::parse(record_json(rec));
        EXPECT_EQ(j["fen"], rec.initial_fen);
        EXPECT_EQ(j["moves"].size(), rec.moves.size());
        EXPECT_EQ(j["result"], result_text(rec.winner));
    }
}

TEST(Match, DrivesTheBuiltInEngineOverUci) {
    const MatchConfig config =
        tiny_match("book:level=0", "uci:movetime=20,option=Level=0,cmd=" QINGLAN_ENGINE_PATH, 2);
    const MatchResult r = run_match(config);
    ASSERT_EQ(r.games.size(), 2u);
    for (const GameRecord& rec : r.games) {
        // Checked before the replay so that a failed engine reports its own detail text.
        EXPECT_NE(rec.reason, REASON_NO_ANSWER) << rec.detail;
        EXPECT_NE(rec.reason, REASON_ILLEGAL) << rec.detail;
        expect_replays(rec, config.max_plies);
    }
}

TEST(Match, AnEngineThatCannotStartLosesEveryGame) {
    const MatchConfig config =
        tiny_match("book:level=0", "uci:movetime=20,cmd=/nonexistent/engine", 2);
    const MatchResult r = run_match(config);
    // Wins are counted for the first player whatever its colour; the engine is Black in game 0 and
    // Red in game 1.
    EXPECT_EQ(r.wins, 2);
    for (const GameRecord& rec : r.games) {
        EXPECT_EQ(rec.reason, REASON_NO_ANSWER);
        EXPECT_EQ(rec.detail, "cannot start /nonexistent/engine");
    }
}

TEST(MatchProgram, PrintsTheResultLineAndWritesOneRecordPerGame) {
    const std::string records = testing::TempDir() + "match_program_records.jsonl";
    // Removes any file left by an earlier run, so the records read below can only come from this
    // one.
    std::remove(records.c_str());
    const auto program =
        ChildProcess::start(XQ_MATCH_PATH, {"--quiet", "--games", "3", "--concurrency", "2",
                                            "--max-plies", "20", "--records", records, "--assets",
                                            "/nonexistent", "book:level=0", "chess:depth=1"});
    ASSERT_TRUE(program);
    std::vector<std::string> out;
    while (const auto line = program->read_line(120000)) out.push_back(*line);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].rfind("result: level0 vs chess-d1: ", 0), 0u) << out[0];
    EXPECT_NE(out[0].find(" (3 games); Elo "), std::string::npos) << out[0];
    std::ifstream in(records);
    // A set, because two games run at once and their records may be written out of order.
    std::set<int> games;
    for (std::string line; std::getline(in, line);) {
        const auto j = nlohmann::json::parse(line);
        games.insert(j["game"].get<int>());
        // The recorded position is the one before the opening moves, which are part of the move
        // list.
        EXPECT_EQ(j["fen"], play::start_fen());
    }
    EXPECT_EQ(games, (std::set<int>{0, 1, 2}));

    const auto bad = ChildProcess::start(XQ_MATCH_PATH, {"book:level=9", "chess:depth=1"});
    ASSERT_TRUE(bad);
    EXPECT_FALSE(bad->read_line(30000));  // refused, nothing played
    const std::optional<int> status = bad->wait_for_exit(30000);
    ASSERT_TRUE(status);
    // The status is the raw wait value: the exit code can be read from it only if the process
    // ended by itself and not by a signal.
    EXPECT_TRUE(WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), 2);
}

}  // namespace
}  // namespace xq::match
