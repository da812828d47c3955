/*
 * Turns a game into clipboard text and turns pasted text back into a position or a game. Writing
 * replays the moves from the start position to spell each one, groups them in pairs and adds the
 * same moves as codes. Reading splits the text into trimmed lines, takes a lone board line as a
 * position, and otherwise sorts lines into header values and move tokens, then plays the tokens
 * one after another on a Game. Each token is matched against the legal moves of the position
 * reached so far, so token order matters and the first unreadable one ends the reading with a
 * message.
 */
#include "session/game_text.h"

#include <array>
#include <cctype>
#include <map>

#include "endgames/custom_endgames.h"
#include "session/move_notation.h"

namespace xq {
namespace {

const std::string NOT_A_GAME = "剪贴板里没有可识别的局面或棋谱。";
// Written as the first line of a copied game and recognised on reading only when a whole trimmed
// line equals it.
const std::string TITLE = "青岚弈苑棋谱";

// Header keys: "日期：" (or an ASCII colon).
struct Keyed {
    // Kept apart from `value` because a key with nothing after its colon is found and still has an
    // empty value.
    bool found = false;
    std::string value;
};

// The colon must follow the key directly. That keeps "着法" from claiming a "着法代码：" line, where "代码"
// comes next.
Keyed keyed(std::string_view line, std::string_view key) {
    if (line.substr(0, key.size()) != key) return {};
    std::string_view rest = line.substr(key.size());
    if (rest.substr(0, 3) == "：")
        rest.remove_prefix(3);
    else if (!rest.empty() && rest.front() == ':')
        rest.remove_prefix(1);
    else
        return {};
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    return {true, std::string(rest)};
}

// Returns a view into `s`, so the caller's text must outlive it. Dropping '\r' lets lines that end
// in CRLF compare equal to keys and titles.
std::string_view trim(std::string_view s) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// Runs of spaces or tabs count as one separator, so no field is ever empty. The fields are views
// into `s`.
std::vector<std::string_view> split_blank(std::string_view s) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
        std::size_t j = i;
        while (j < s.size() && s[j] != ' ' && s[j] != '\t') ++j;
        if (j > i) out.push_back(s.substr(i, j - i));
        i = j;
    }
    return out;
}

// A line whose first field has the nine slashes of a board.
bool looks_like_fen(std::string_view line) {
    const auto fields = split_blank(line);
    if (fields.empty()) return false;
    int slashes = 0;
    for (char c : fields.front()) slashes += c == '/';
    return slashes == 9;
}

// The characters of one notation token, each as a UTF-8 sequence.
std::vector<std::string> code_points(std::string_view s) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits give the sequence length: 0xE7 >> 4 is 14, so three bytes. A
        // stray continuation byte counts as one, which keeps `i` advancing on malformed text.
        std::size_t n = c < 0x80         ? 1
                        : (c >> 5) == 6  ? 2
                        : (c >> 4) == 14 ? 3
                        : (c >> 3) == 30 ? 4
                                         : 1;
        // A sequence cut off at the end of the token is shortened to the bytes that are there.
        if (i + n > s.size()) n = s.size() - i;
        out.emplace_back(s.substr(i, n));
        i += n;
    }
    return out;
}

// One spelling for the characters other writers use: simplified and traditional forms,
// either side's piece names (the side to move decides), Arabic and full-width digits.
std::string canonical(std::string_view token) {
    // Built once, on the first call. The spellings on the right need not match what move_chinese
    // writes, because read_move passes both sides of its comparison through here: "炮2平5" becomes
    // "砲二平五" either way.
    static const std::map<std::string, std::string> SAME = [] {
        std::map<std::string, std::string> m = {
            {"炮", "砲"}, {"包", "砲"}, {"马", "馬"}, {"傌", "馬"}, {"车", "車"},
            {"俥", "車"}, {"帅", "帥"}, {"將", "帥"}, {"将", "帥"}, {"象", "相"},
            {"士", "仕"}, {"卒", "兵"}, {"進", "进"}, {"後", "后"}};
        const std::array<const char*, 9> cn = {"一", "二", "三", "四", "五",
                                               "六", "七", "八", "九"};
        const std::array<const char*, 9> wide = {"１", "２", "３", "４", "５",
                                                 "６", "７", "８", "９"};
        for (int i = 0; i < 9; ++i) {
            m[std::string(1, static_cast<char>('1' + i))] = cn[i];
            m[wide[i]] = cn[i];
        }
        return m;
    }();
    std::string out;
    for (const std::string& ch : code_points(token)) {
        auto it = SAME.find(ch);
        out += it == SAME.end() ? ch : it->second;
    }
    return out;
}

// "12." "12、" "…" "..." stand between moves; "12.砲二平五" carries its number in front.
bool is_filler(std::string_view t) {
    if (t == "…" || t == "..." || t == "……") return true;
    std::size_t i = 0;
    while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i;
    // Without leading digits only the ellipses above are filler. A bare "12" isn't filler either,
    // since nothing in the list below matches an empty rest.
    if (i == 0) return false;
    const std::string_view rest = t.substr(i);
    return rest == "." || rest == "、" || rest == "．" || rest == "..." || rest == "…";
}

// Gives "砲二平五" for "12.砲二平五". A token without leading digits, made only of digits, or with no dot
// after them comes back unchanged.
std::string_view strip_number(std::string_view t) {
    std::size_t i = 0;
    while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i;
    if (i == 0 || i == t.size()) return t;
    for (std::string_view dot : {".", "、", "．"})
        if (t.substr(i, dot.size()) == dot) return t.substr(i + dot.size());
    return t;
}

// The legal move `token` names in `game`'s position, or NO_MOVE.
Move read_move(const Game& game, std::string_view token) {
    // Move codes are four bytes long. A four-byte token that is no legal code still falls through
    // to the notation comparison.
    if (token.size() == 4) {
        const Move m = BoardState::ucci_to_move(token);
        if (!m.is_none() && game.is_legal(m)) return m;
    }
    const std::string want = canonical(token);
    // Works backwards: each legal move is spelled for the current board and compared with the
    // token, so no notation parser is needed and the result is always a legal move.
    for (const Move& m : game.legal_moves())
        if (canonical(move_chinese(m, game.board())) == want) return m;
    return NO_MOVE;
}

// `kind` keeps its default NONE, which marks the result as an error.
PastedText failed(std::string message) {
    PastedText out;
    out.error = std::move(message);
    return out;
}

}  // namespace

std::vector<std::string> game_notation(const Game& game) {
    std::vector<std::string> out;
    out.reserve(game.size());
    BoardState b = game.start();
    for (const MoveRecord& r : game.moves()) {
        // The notation is taken before the move is made, because it depends on the board the piece
        // leaves from.
        out.push_back(move_chinese(r.move(), b));
        b.make_move(r.from, r.to);
    }
    return out;
}

std::vector<MovePair> move_pairs(const Game& game) {
    const std::vector<std::string> moves = game_notation(game);
    std::vector<MovePair> out;
    // A game Black opens leaves Red's half of the first pair empty.
    const int offset = game.start_side() == BoardState::BLACK ? 1 : 0;
    for (std::size_t i = 0; i < moves.size(); ++i) {
        const int slot = static_cast<int>(i) + offset;
        if (slot % 2 == 0 || out.empty()) {
            MovePair p;
            p.number = slot / 2 + 1;
            // Index in game order of the pair's Red move. With Red opening, the pairs get 0, 2, 4;
            // with Black opening, the first slot is 1 and gives 1 - 1 - 1 = -1, as there is no Red
            // move, and the next pair gets 1.
            p.first_ply = slot - offset - (slot % 2);
            out.push_back(p);
        }
        (slot % 2 == 0 ? out.back().red : out.back().black) = moves[i];
    }
    return out;
}

std::string move_pair_line(const MovePair& pair) {
    std::string line = std::to_string(pair.number) + ". ";
    // The ellipsis holds the place of a missing Red move; reading skips it as filler, so such a
    // line can be pasted back.
    line += pair.red.empty() ? "…" : pair.red;
    if (!pair.black.empty()) line += "  " + pair.black;
    return line;
}

std::string format_game_text(const Game& game, const GameTextHeader& header) {
    std::string out = TITLE + "\n";
    if (!header.date.empty()) out += "日期：" + header.date + "\n";
    out += "红方：" + header.red + "\n";
    out += "黑方：" + header.black + "\n";
    out += "结果：" + header.result + "\n";
    if (!game.from_standard_start()) out += "起始局面：" + game.initial_fen() + "\n";
    out += "着法：\n";
    for (const MovePair& p : move_pairs(game)) out += move_pair_line(p) + "\n";
    out += "着法代码：";
    for (std::size_t i = 0; i < game.codes().size(); ++i) out += (i ? " " : "") + game.codes()[i];
    out += "\n";
    return out;
}

std::string pasted_position_error(std::string_view fen) {
    const auto fields = split_blank(trim(fen));
    // The size limit applies to the board field alone and is checked before from_fen parses it.
    if (fields.empty() || fields.front().size() > 160) return "棋盘数据无效。";
    // A missing side field means Red to move.
    int side = BoardState::RED;
    if (fields.size() > 1) {
        if (fields[1] == "b")
            side = BoardState::BLACK;
        else if (fields[1] != "w" && fields[1] != "r")
            return "棋盘数据无效。";
    }
    BoardState b;
    if (b.from_fen(fields.front()) < 0) return "棋盘数据无效。";
    // The text is rebuilt from the parsed board, so counters in the pasted line have no influence
    // on the verdict.
    if (side == BoardState::RED) return CustomEndgames::validate_fen(b.to_fen(BoardState::RED));
    // Black to move: judge the mirror image (colours swapped, ranks turned over), in
    // which Red moves; placement, counts and the kings' rules read the same there, and
    // the two messages that name a side are said of the real sides.
    BoardState mirror = b;
    for (int y = 0; y < BoardState::ROWS; ++y)
        for (int x = 0; x < BoardState::COLS; ++x)
            mirror.board[BoardState::ROWS - 1 - y][x] = -b.board[y][x];
    const std::string error = CustomEndgames::validate_fen(mirror.to_fen(BoardState::RED));
    // Matched by the full wording, so these two strings must stay identical to those validate_fen
    // returns; otherwise a Black-to-move position would show the message about Red.
    if (error == "红方先行时黑将不能已被将军，请调整局面。")
        return "黑方先行时红帅不能已被将军，请调整局面。";
    if (error == "红方已无合法走法，请调整为可以继续对弈的局面。")
        return "黑方已无合法走法，请调整为可以继续对弈的局面。";
    return error;
}

PastedText read_pasted_text(std::string_view text) {
    if (text.size() > MAX_PASTED_TEXT) return failed(NOT_A_GAME);
    text = trim(text);
    if (text.empty()) return failed(NOT_A_GAME);

    std::vector<std::string_view> lines;
    // When no newline is left, `end` is the text size and `pos` moves one past it, which ends the
    // loop after the last line.
    for (std::size_t pos = 0; pos <= text.size();) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = trim(text.substr(pos, end - pos));
        if (!line.empty()) lines.push_back(line);
        pos = end + 1;
    }

    if (lines.size() == 1 && looks_like_fen(lines.front())) {
        const std::string error = pasted_position_error(lines.front());
        if (!error.empty()) return failed(error);
        const auto fields = split_blank(lines.front());
        BoardState b;
        // The result needs no check, as pasted_position_error has already parsed the same field.
        b.from_fen(fields.front());
        const int side =
            fields.size() > 1 && fields[1] == "b" ? BoardState::BLACK : BoardState::RED;
        PastedText out;
        out.kind = PastedText::Kind::POSITION;
        out.game = Game(b, side);
        return out;
    }

    // A game: header lines by their keys, the start position, then the moves (the codes
    // line when there is one, else every other token in Chinese notation or as codes).
    bool header = false;
    std::string start_fen, result;
    std::optional<std::string_view> codes_line;
    std::vector<std::string_view> tokens;
    for (std::string_view line : lines) {
        if (line == TITLE) {
            header = true;
            continue;
        }
        if (auto k = keyed(line, "起始局面"); k.found) {
            header = true;
            start_fen = k.value;
            continue;
        }
        if (auto k = keyed(line, "结果"); k.found) {
            header = true;
            result = k.value;
            continue;
        }
        if (auto k = keyed(line, "着法代码"); k.found) {
            header = true;
            // `k` dies with this block, so the view is taken from `line` instead. The value is the
            // line's tail, hence counting its length back from the end.
            codes_line = line.substr(line.size() - k.value.size());
            continue;
        }
        bool skip = false;
        for (const char* key : {"日期", "红方", "黑方", "着法"})
            if (keyed(line, key).found) skip = header = true;
        if (skip) continue;
        // A bare board line counts as the start position only before any move token and when none
        // has been given yet.
        if (start_fen.empty() && tokens.empty() && looks_like_fen(line)) {
            start_fen = line;
            continue;
        }
        for (std::string_view t : split_blank(line)) tokens.push_back(t);
    }
    // Replaces the notation tokens instead of adding to them, since a copied game lists the same
    // moves in both forms and would otherwise be played twice.
    if (codes_line) tokens = split_blank(*codes_line);

    Game game;
    if (!start_fen.empty()) {
        const std::string error = pasted_position_error(start_fen);
        if (!error.empty()) return failed(error);
        auto from = Game::from_fen(start_fen);
        if (!from) return failed("棋盘数据无效。");
        game = *from;
    }
    for (std::string_view raw : tokens) {
        // Filler is skipped before the outcome check, so a trailing number or ellipsis after the
        // final move does no harm.
        if (is_filler(raw)) continue;
        const std::string_view token = strip_number(raw);
        const int number = static_cast<int>(game.size()) + 1;
        if (game.size() >= MAX_PASTED_MOVES) return failed("棋谱过长，无法载入。");
        // Tested before each move, so a game that ends on its last token loads, while one with a
        // further move is refused.
        if (game.outcome())
            return failed("棋谱在第 " + std::to_string(number) + " 手之前已经结束。");
        const Move m = read_move(game, token);
        if (m.is_none()) {
            // A first token that can't be read, with no header seen, means ordinary text was
            // pasted, so naming a move number would mislead.
            if (game.empty() && !header) return failed(NOT_A_GAME);
            return failed("棋谱第 " + std::to_string(number) + " 手无法走出：" +
                          std::string(token));
        }
        game.play(m);
    }
    if (game.empty()) return failed(header ? "棋谱中没有着法。" : NOT_A_GAME);
    PastedText out;
    out.kind = PastedText::Kind::GAME;
    out.game = std::move(game);
    // Passed on as written in the header, without comparing it with the outcome of the replayed
    // game.
    out.result = result;
    return out;
}

}  // namespace xq
