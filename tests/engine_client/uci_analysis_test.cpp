// parse_analysis, the ranks-1..10 dialect, the bounded output buffer and the UTF-8 repair.
#include <gtest/gtest.h>

#include "ai/engine_dialect.h"
#include "ai/engine_output.h"
#include "ai/uci_engine.h"
#include "ai/utf8_text.h"

namespace xq {
namespace {

using Json = nlohmann::json;

// Builds one expected candidate. `unit` is the key of the score, "cp" or "mate", and only that key
// is set, so comparing whole objects also proves that the other kind of score is absent.
Json cand(const char* move, int depth, int rank, const char* unit, int value) {
    Json c = {{"move", move}, {"depth", depth}, {"rank", rank}};
    c[unit] = value;
    return c;
}

// Two ranks are seen in all, so a depth needs ranks 1 and 2 to be complete. Depth 3 has only rank
// 1 and falls out. Depth 2 is then the deepest complete one, and it contains the best move b0c2.
TEST(ParseAnalysis, TakesTheDeepestCompleteIterationWithTheBestMove) {
    const std::string out =
        "info depth 1 multipv 1 score cp 10 pv h2e2\n"
        "info depth 1 multipv 2 score cp 5 pv b0c2\n"
        "info depth 2 multipv 1 score cp 12 pv b0c2 h9g7\n"
        "info depth 2 multipv 2 score mate 3 pv h2e2\n"
        "info depth 2 multipv 2 score cp 11 pv h2e2\n"  // same depth and rank: replaces
        "info depth 3 multipv 1 score cp 20 pv c3c4\n"  // incomplete: rank 2 missing
        "  bestmove   b0c2   ponder h9g7  \r\n";
    // The bestmove line carries extra spaces and a carriage return, so the move has to be taken
    // word by word, not at a fixed offset.
    const Json r = UCIEngine::parse_analysis(out);
    EXPECT_EQ(r["move"], "b0c2");
    // The later cp 11 line replaces the whole mate 3 entry for depth 2, rank 2. A merge of the two
    // would leave a "mate" key behind and break this equality.
    EXPECT_EQ(r["candidates"], (Json{cand("b0c2", 2, 1, "cp", 12), cand("h2e2", 2, 2, "cp", 11)}));
}

// Checks which iteration is chosen when the deepest one cannot be used, and that the move survives
// even when the candidate list ends up empty.
TEST(ParseAnalysis, CompletenessFallbackAndEmptyResult) {
    struct Case {
        const char* name;
        const char* output;
        const char* move;
        std::size_t candidates;
        // The depth expected on every candidate; it is not looked at when `candidates` is 0.
        int depth;
    };
    // How the sets are judged: in the first case rank 3 was seen, so depth 8 with ranks 1 and 2
    // loses to depth 7. In the third, depth 7 lacks rank 2 and depth 8 lacks rank 1, so nothing is
    // left. In the second, depth 7 is complete but does not hold g3g4, so it may not stand beside
    // that move.
    const Case cases[] = {
        {"deepest lacks rank 3",
         "info depth 7 multipv 1 score cp 1 pv a3a4\ninfo depth 7 multipv 2 score cp 0 pv c3c4\n"
         "info depth 7 multipv 3 score cp -1 pv e3e4\ninfo depth 8 multipv 1 score cp 2 pv a3a4\n"
         "info depth 8 multipv 2 score cp 1 pv c3c4\nbestmove a3a4\n",
         "a3a4", 3, 7},
        {"complete sets without the best move",
         "info depth 7 multipv 1 score cp 1 pv a3a4\ninfo depth 7 multipv 2 score cp 0 pv c3c4\n"
         "bestmove g3g4\n",
         "g3g4", 0, 0},
        {"no complete set at all",
         "info depth 7 multipv 1 score cp 1 pv a3a4\ninfo depth 8 multipv 2 score cp 1 pv c3c4\n"
         "bestmove a3a4\n",
         "a3a4", 0, 0},
        {"no bestmove", "info depth 7 score cp 1 pv a3a4\n", "(none)", 0, 0},
        {"bestmove alone on its line", "info depth 7 score cp 1 pv a3a4\nbestmove\n", "(none)", 0,
         0},
        {"last bestmove wins", "bestmove c3c4\ninfo depth 7 score cp 1 pv a3a4\nbestmove a3a4\n",
         "a3a4", 1, 7},
        {"no multipv means rank 1", "info depth 4 score mate -2 pv a3a4\nbestmove a3a4\n", "a3a4",
         1, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Json r = UCIEngine::parse_analysis(c.output);
        EXPECT_EQ(r["move"], c.move);
        // Must stop the case on a mismatch, because the loop below indexes up to the expected
        // count.
        ASSERT_EQ(r["candidates"].size(), c.candidates);
        for (std::size_t i = 0; i < c.candidates; ++i) {
            EXPECT_EQ(r["candidates"][i]["depth"], c.depth);
            // Candidates come sorted by rank, starting at 1 and without gaps.
            EXPECT_EQ(r["candidates"][i]["rank"], static_cast<int>(i) + 1);
        }
    }
}

// Each bad line is put between a usable depth 1 line and the bestmove. A wrongly accepted depth 9
// line would win as the deeper iteration, so the surviving depth shows whether it was dropped.
TEST(ParseAnalysis, IgnoresLinesThatAreNotUsableScores) {
    const char* ignored[] = {
        "info depth 9 score cp 99 lowerbound pv c3c4",
        "info depth 9 score cp 99 upperbound pv c3c4",
        "info depth 9 score wdl 99 pv c3c4",
        "info depth 9 score cp 99 pv C3C4",
        "info depth 9 score cp 99 pv j0a1",
        "info depth 9 score cp pv c3c4",
        "info depth 9 score cp 99",
        "info score cp 99 pv c3c4",
        "info depth 0 score cp 99 pv c3c4",
        "info depth 9 multipv 9 score cp 99 pv c3c4",
        "info depth 9 multipv 0 score cp 99 pv c3c4",
        "info depth x score cp 99 pv c3c4",
        "info depth 9 score cp 9x pv c3c4",
        "info depth 9 score cp 99999999999999999999 pv c3c4",
        "string depth 9 score cp 99 pv c3c4",
    };
    for (const char* line : ignored) {
        SCOPED_TRACE(line);
        const Json r = UCIEngine::parse_analysis(std::string("info depth 1 score cp 5 pv c3c4\n") +
                                                 line + "\nbestmove c3c4\n");
        // Also catches a rank 9 that was counted: depth 1 would then lack ranks 2 to 9 and the
        // list would be empty.
        ASSERT_EQ(r["candidates"].size(), 1u);
        EXPECT_EQ(r["candidates"][0]["depth"], 1);
    }
    // A rank outside 1..8 is not counted as "highest rank seen" either.
    const Json r = UCIEngine::parse_analysis(
        "info depth 3 multipv 1 score cp 5 pv c3c4\ninfo depth 3 multipv 12 score cp 1 pv a3a4\n"
        "bestmove c3c4\n");
    // Had rank 12 been counted, depth 3 would be missing ranks 2 to 12 and no candidate would
    // remain.
    EXPECT_EQ(r["candidates"].size(), 1u);
}

// The two dialects differ by one in the rank: h2e2 becomes h3e3, and rank 9 becomes the two-digit
// 10, so a translated code has four to six characters.
TEST(EngineDialect, CodesTranslateBothWays) {
    EXPECT_EQ(code_to_ranks_1_10("h2e2"), "h3e3");
    EXPECT_EQ(code_to_ranks_1_10("h9g7"), "h10g8");
    EXPECT_EQ(code_to_ranks_1_10("a0i9"), "a1i10");
    // Wrong length, upper case, a file beyond i, and ':' which directly follows '9' in ASCII and
    // so tests the upper end of the digit range.
    for (const char* bad : {"h2e", "h2e2q", "H2E2", "j0a0", "a0a:", ""}) {
        EXPECT_FALSE(code_to_ranks_1_10(bad).has_value()) << bad;
    }
    EXPECT_EQ(code_from_ranks_1_10("h3e3"), "h2e2");
    EXPECT_EQ(code_from_ranks_1_10("h10g8"), "h9g7");
    EXPECT_EQ(code_from_ranks_1_10("a1i10"), "a0i9");
    // Rank 0 and rank 11 lie just outside the range. "h10g80" and "e3e4+" begin with a valid code,
    // so the whole text has to be consumed for a match.
    for (const char* bad : {"a0a1", "h11g8", "h10g", "h10g80", "j1a1", "e3e4+", "(none)", ""}) {
        EXPECT_FALSE(code_from_ranks_1_10(bad).has_value()) << bad;
    }
}

TEST(EngineDialect, PositionsAndOutputTranslate) {
    // Besides the moves, the side letter r becomes w and the double space between moves collapses
    // to one.
    EXPECT_EQ(position_to_ranks_1_10("position fen 9/9/9/9/9/9/9/9/9/9 r - - 0 1 moves h2e2  h9g7"),
              "position fen 9/9/9/9/9/9/9/9/9/9 w - - 0 1 moves h3e3 h10g8");
    EXPECT_EQ(position_to_ranks_1_10("position startpos"), "position startpos");
    // One untranslatable move rejects the whole position; leaving it out would give the engine a
    // different game.
    EXPECT_FALSE(position_to_ranks_1_10("position startpos moves h2e2 x"));
    EXPECT_FALSE(position_to_ranks_1_10("go movetime 5"));

    // In this dialect a0a1 has no rank 0, yet it would be a valid code in ranks 0..9. The leading
    // "?" keeps it from being read as a real move after translation.
    EXPECT_EQ(output_from_ranks_1_10("info depth 2 currmove h10g8 score cp 3 pv h10g8 a0a1 e3e4\r\n"
                                     "bestmove h10g8 ponder e3e4\nbestmove (none)\nid name x"),
              "info depth 2 currmove h9g7 score cp 3 pv h9g7 ?a0a1 e2e3\n"
              "bestmove h9g7 ponder e2e3\nbestmove (none)\nid name x");

    // The decision rests on the "id name" line; the second check has the same name in the banner
    // only and gets the other dialect.
    EXPECT_EQ(dialect_from_handshake("Fairy-Stockfish 11.1\nid name Fairy-Stockfish 11.1 LB 64\n"),
              EngineDialect::RANKS_1_10);
    EXPECT_EQ(dialect_from_handshake("Fairy-Stockfish banner only\nid name Pikafish\n"),
              EngineDialect::RANKS_0_9);
    EXPECT_EQ(dialect_from_setting("ranks_1_10"), EngineDialect::RANKS_1_10);
    EXPECT_EQ(dialect_from_setting("Pikafish"), EngineDialect::RANKS_0_9);
    EXPECT_EQ(dialect_from_setting("whatever"), EngineDialect::AUTO);
}

// Feeds 1000 lines of 100 bytes, about 24 times the cap, then the reply. Old text has to go, never
// the newest.
TEST(EngineOutput, KeepsTheTailWithinItsCap) {
    EngineOutput out(4096);
    std::string line(99, 'x');
    line += '\n';
    for (int i = 0; i < 1000; ++i) out.append(line);
    out.append("bestmove a3a4\n");
    EXPECT_LE(out.text().size(), 4096u);
    EXPECT_EQ(out.text().front(), 'x');  // cut at a line start
    EXPECT_TRUE(out.has_line("bestmove"));
    EngineOutput big(4096);
    // A single chunk far larger than the cap: its end must be kept, since the reply stands there.
    big.append(std::string(100000, 'y') + "\nreadyok\n");
    EXPECT_LE(big.text().size(), 4096u);
    EXPECT_TRUE(big.has_line("readyok"));
    big.clear();
    // After a clear, an earlier reply must not answer a later wait for the same word.
    EXPECT_FALSE(big.has_line("readyok"));
}

// A reply is a whole line that begins with its word, however the output was cut into
// chunks; the word inside another line is no reply.
TEST(EngineOutput, AReplyIsACompleteLineBeginningWithItsWord) {
    struct Case {
        std::vector<const char*> chunks;
        bool replied;        // once every chunk arrived
        bool replied_final;  // once the output has also closed
    };
    const Case cases[] = {
        {{"info depth 1 pv h2e2\n", "bestmove h2e2\n"}, true, true},
        {{"best", "move h2e2 ponder h9g7\n"}, true, true},
        {{"bestmove", " h2e2"}, false, true},  // the line is not ended until the output closes
        {{"info string bestmove will follow\n"}, false, false},
        {{"info string the ", "bestmove will follow\n", "  bestmove h2e2\r\n"}, true, true},
        {{"nobestmove h2e2\n", "bestmoves h2e2\n"}, false, false},
    };
    for (const Case& c : cases) {
        EngineOutput out;
        std::string all;
        for (const char* chunk : c.chunks) {
            all += chunk;
            out.append(chunk);
            // While no line break has arrived no line is complete, so a reply may not be reported
            // yet, even if the word is already there.
            if (all.find('\n') == std::string::npos) {
                EXPECT_FALSE(out.has_line("bestmove")) << all;
            }
        }
        EXPECT_EQ(out.has_line("bestmove"), c.replied) << all;
        EXPECT_EQ(out.has_line("bestmove", true), c.replied_final) << all;
        // The call above treated the output as closed; that must not be remembered, or an
        // unfinished line would count as a reply from then on.
        EXPECT_EQ(out.has_line("bestmove"), c.replied) << all;  // asking again changes nothing
    }
}

// Each byte that cannot be decoded becomes its own U+FFFD, so the cut two-byte rest gives two of
// them and the surrogate three.
TEST(Utf8Text, RepairsAndCuts) {
    EXPECT_EQ(valid_utf8("ok 象棋"), "ok 象棋");
    // The literal is split because a hex escape takes in every hex digit after it, and "b" is one.
    EXPECT_EQ(valid_utf8("a\xff"
                         "b"),
              "a\xEF\xBF\xBD"
              "b");
    EXPECT_EQ(valid_utf8("\xE8\xB1"), "\xEF\xBF\xBD\xEF\xBF\xBD");                  // cut sequence
    EXPECT_EQ(valid_utf8("\xC0\xAF"), "\xEF\xBF\xBD\xEF\xBF\xBD");                  // overlong
    EXPECT_EQ(valid_utf8("\xED\xA0\x80"), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");  // surrogate
    // The limit counts characters, not bytes: three characters here are 3 + 3 + 1 = 7 bytes.
    EXPECT_EQ(utf8_prefix("象棋ab", 3), "象棋a");
    EXPECT_EQ(utf8_prefix("ab", 10), "ab");
}

}  // namespace
}  // namespace xq
