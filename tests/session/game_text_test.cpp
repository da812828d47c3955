// Game text for the clipboard: what a copied game says, that reading it back gives the
// same game, the other spellings a pasted list of moves may use, and a table of pastes
// that are no position or game, each with the message the player sees.
#include "session/game_text.h"

#include <gtest/gtest.h>

namespace xq {
namespace {

// An empty start means the standard opening. Any other must be a readable position, because the
// result of from_fen is dereferenced at once. EXPECT is used since ASSERT needs a function
// returning void; a refused move is reported and the rest are still tried.
Game played(const std::string& start, std::initializer_list<const char*> codes) {
    Game g = start.empty() ? Game() : *Game::from_fen(start);
    for (const char* c : codes) EXPECT_TRUE(g.play(std::string_view(c))) << c;
    return g;
}

// In order: the date, Red's name, Black's name and the result, as the header lines checked below
// show.
const GameTextHeader HEADER{"2026-12-30", "玩家", "电脑 · 进阶", "对局未完"};

TEST(GameText, CopiedGameReadsBackAsTheSameGame) {
    // Five moves, so the third numbered line has only Red's half. Each side counts files from its
    // own right: Red's h-file is 二, while Black's is 八.
    const Game g = played("", {"h2e2", "h9g7", "h0g2", "i9h9", "b2b9"});
    const std::string text = format_game_text(g, HEADER);
    for (const char* line :
         {"日期：2026-12-30\n", "红方：玩家\n", "黑方：电脑 · 进阶\n", "结果：对局未完\n",
          "1. 砲二平五  馬八进七\n", "2. 馬二进三  車九平八\n", "3. 砲八进七\n",
          "着法代码：h2e2 h9g7 h0g2 i9h9 b2b9\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    EXPECT_EQ(text.find("起始局面"), std::string::npos) << "the standard start is implied";

    const PastedText back = read_pasted_text(text);
    ASSERT_EQ(back.kind, PastedText::Kind::GAME) << back.error;
    // Compares the whole game, not only its codes. The result is checked apart because it comes
    // from the header text and not from the moves.
    EXPECT_EQ(*back.game, g);
    EXPECT_EQ(back.result, "对局未完");
}

TEST(GameText, GameFromAPositionWithBlackToMoveNumbersFromBlack) {
    const std::string start = "3k5/9/9/9/9/9/9/9/4A4/3AK4 b - - 0 1";
    // Three moves fill two pairs, since Red's half of the first is missing.
    const Game g = played(start, {"d9e9", "e0f0", "e9d9"});
    const std::vector<MovePair> pairs = move_pairs(g);
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_EQ(move_pair_line(pairs[0]), "1. …  將四平五");
    // first_ply is the index of Red's half and Black's is one higher. With Black to start, Red's
    // would be -1 and Black's 0; the next pair then holds plies 1 and 2.
    EXPECT_EQ(pairs[0].first_ply, -1);
    EXPECT_EQ(move_pair_line(pairs[1]), "2. 帥五平四  將五平四");
    EXPECT_EQ(pairs[1].first_ply, 1);

    const std::string text = format_game_text(g, HEADER);
    EXPECT_NE(text.find("起始局面：" + start + "\n"), std::string::npos) << text;
    const PastedText back = read_pasted_text(text);
    ASSERT_EQ(back.kind, PastedText::Kind::GAME) << back.error;
    EXPECT_EQ(*back.game, g);
}

TEST(GameText, PastedMovesInOtherSpellings) {
    // The rows cover simplified characters with Arabic digits, a move number repeated before
    // Black's move, bare codes with loose spacing and a Windows line end, and a full-width digit.
    struct Case {
        const char* text;
        std::vector<std::string> codes;
    } cases[] = {
        {"1. 炮二平五 马8进7\n2. 马二进三", {"h2e2", "h9g7", "h0g2"}},
        {"1.砲二平五 1… 馬八进七", {"h2e2", "h9g7"}},
        {"  h2e2  h9g7\r\n", {"h2e2", "h9g7"}},
        {"炮８平５", {"b2e2"}},
    };
    for (const Case& c : cases) {
        const PastedText p = read_pasted_text(c.text);
        ASSERT_EQ(p.kind, PastedText::Kind::GAME) << c.text << ": " << p.error;
        EXPECT_EQ(p.game->codes(), c.codes) << c.text;
    }
}

TEST(GameText, PastedPositions) {
    // The side is 1 for Red and -1 for Black. The last row has only the board, which gives the
    // move to Red; the saved-game decoder is stricter and refuses even five fields.
    struct Case {
        const char* text;
        int side;
    } cases[] = {
        {"rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w - - 0 1", 1},
        {"  rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR b - - 12 30\n", -1},
        {"3k5/9/9/9/9/9/9/9/4A4/3AK4", 1},
    };
    for (const Case& c : cases) {
        const PastedText p = read_pasted_text(c.text);
        ASSERT_EQ(p.kind, PastedText::Kind::POSITION) << c.text << ": " << p.error;
        EXPECT_EQ(p.game->side_to_move(), c.side) << c.text;
        // A pasted position is a game with a start and no moves yet.
        EXPECT_TRUE(p.game->empty());
    }
}

TEST(GameText, PastesThatAreNoPositionOrGame) {
    // The general answer for text not recognised as a position or a game. Recognised text with a
    // fault gets a message naming that fault.
    const std::string none = "剪贴板里没有可识别的局面或棋谱。";
    // The text is a std::string because one row holds a zero byte, where a C string would end; its
    // length of 7 is therefore given explicitly. In the messages about moves, the number counts
    // single moves, not pairs: the second h2e2 is move 2. The last row mates with i4i9, so d9e9
    // comes after the end.
    struct Case {
        std::string text;
        std::string message;
    } cases[] = {
        {"", none},
        {" \n\t\r\n", none},
        {"hello world", none},
        {"https://example.org/a/b/c", none},
        {std::string("\xff\xfe\0abc\x80", 7), none},
        {std::string(70 * 1024, 'a'), none},
        {"青岚弈苑棋谱\n结果：和棋\n着法代码：", "棋谱中没有着法。"},
        // Positions, judged by the custom-position rules.
        {"rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABN w", "棋盘数据无效。"},
        {"rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR x", "棋盘数据无效。"},
        {"9/9/9/9/9/9/9/9/9/9 w - - 0 1", "请各摆放一枚红帅和黑将。"},
        {"4k4/9/9/9/9/9/9/9/9/4K4 w", "将帅不能直接照面，请错开位置或在中间放置棋子。"},
        {"3k5/9/9/9/9/1P7/9/9/9/4K4 w", "兵卒不能退到出发线后，未过河时只能在原兵线上。"},
        {"4k4/9/9/9/9/9/9/9/4R4/3K5 w", "红方先行时黑将不能已被将军，请调整局面。"},
        {"3k5/9/9/9/9/9/9/9/4r4/4K4 b", "黑方先行时红帅不能已被将军，请调整局面。"},
        {"起始局面：4k4/9/9/9/9/9/9/9/9/4K4 w\n着法代码：e0d0",
         "将帅不能直接照面，请错开位置或在中间放置棋子。"},
        // Games whose moves cannot be played.
        {"着法代码：h2e2 h2e2", "棋谱第 2 手无法走出：h2e2"},
        {"1. 砲二平五 跳马", "棋谱第 2 手无法走出：跳马"},
        {"起始局面：3k5/R8/9/9/9/8R/9/9/9/5K3 w - - 0 1\n着法代码：i4i9 d9e9",
         "棋谱在第 2 手之前已经结束。"},
    };
    for (const Case& c : cases) {
        const PastedText p = read_pasted_text(c.text);
        // Only the first 80 bytes are printed, as one of the pastes is 70 KiB long.
        EXPECT_EQ(p.kind, PastedText::Kind::NONE) << c.text.substr(0, 80);
        EXPECT_FALSE(p.game.has_value());
        EXPECT_EQ(p.error, c.message) << c.text.substr(0, 80);
    }
}

}  // namespace
}  // namespace xq
