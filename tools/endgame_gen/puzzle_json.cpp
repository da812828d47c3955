/*
 * Converts between a proven mate and its JSON entry, and judges finished entries. puzzle_entry
 * turns a Puzzle into an entry with Red to mate, taking the id and the title's closing word from
 * one hashed position text. refresh_mate_entry reads an entry back into a Puzzle, replays its line
 * and hands it to puzzle_entry again. entry_problem replays the stored solution on its own and
 * returns the first problem it meets.
 */
#include "tools/endgame_gen/puzzle_json.h"

#include <cstdio>

#include "tools/endgame_gen/mate_patterns.h"
#include "tools/endgame_gen/placement.h"
#include "tools/endgame_gen/puzzle_text.h"
#include "tools/endgame_gen/red_side.h"

namespace xq::endgame {

namespace {

using B = BoardState;

// The ids and the choice of a title's closing word come from this hash, so a change to either
// constant renames puzzles and keeps id_source_fen from recognising stored ids. The product wraps
// modulo 2^64, as unsigned arithmetic allows.
std::uint64_t fnv(const std::string& s) {
    std::uint64_t h = 1469598103934665603ULL;
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ULL;
    }
    return h;
}

}  // namespace

std::string puzzle_id(const std::string& prefix, const std::string& fen) {
    // Sixteen zero-padded digits and the terminator fill the buffer; the id keeps the first twelve
    // digits, the upper 48 bits of the hash.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(fnv(fen)));
    return prefix + std::string(hex, 12);
}

// The entry is overwritten only after the whole line has been read and replayed, so a false return
// leaves it as it was.
bool refresh_mate_entry(Entry& e) {
    Puzzle p;
    std::string id;
    try {
        p.side = e.at("side").get<int>();
        if (p.side != B::RED && p.side != B::BLACK) return false;
        if (p.board.from_fen(e.at("fen").get<std::string>()) < 0) return false;
        id = e.value("id", "");
        for (const auto& code : e.at("solution"))
            p.line.push_back(B::ucci_to_move(code.get<std::string>()));
        p.moves = e.at("mate_in").get<int>();
        p.tempting_checks = e.at("tempting_checks").get<int>();
        p.ai_level = e.at("ai_level").get<int>();
    } catch (const std::exception&) {
        return false;
    }
    // An id made before a flip belongs to Black's position text, not to the stored one; finding
    // the text behind it lets puzzle_entry arrive at the same id.
    if (!id.empty()) p.id_fen = id_source_fen(p.board, p.side, id);
    BoardState end = p.board;
    int mover = p.side;
    int captured = 0;
    for (const Move& m : p.line) {
        if (m.is_none()) return false;
        if (mover == p.side) {
            // The trial move only asks whether the attacker checks; one quiet move clears
            // all_checks for good. The ply is then played for real below, and captured ends up
            // holding what the mating move took, which mate_pattern needs.
            const int cap = end.make_move(m.from(), m.to());
            if (!end.is_in_check(-p.side)) p.all_checks = false;
            end.undo_move(m.from(), m.to(), cap);
        }
        captured = end.make_move(m.from(), m.to());
        mover = -mover;
    }
    p.pattern = p.line.empty() ? "" : mate_pattern(end, p.side, p.line.back(), captured);
    p.difficulty = difficulty_stars(p.moves, p.tempting_checks, p.ai_level);
    // Read before e is replaced, because puzzle_entry leaves the category empty.
    const std::string category = e.value("category", "");
    e = puzzle_entry(p);
    e["category"] = category;
    return true;
}

Entry puzzle_entry(const Puzzle& found) {
    // The player always plays Red: a mate found for Black becomes the same mate for Red.
    const Puzzle p = found.side == B::BLACK ? colour_flipped(found) : found;
    const std::string fen = p.board.to_fen(p.side);
    // For a flipped puzzle id_fen is the text of the position as found, so the id and the salt do
    // not change with the flip.
    const std::string id_fen = p.id_fen.empty() ? fen : p.id_fen;
    PuzzleFacts facts;
    facts.side = p.side;
    facts.moves = p.moves;
    facts.pattern = p.pattern;
    facts.all_checks = p.all_checks;
    facts.tempting_checks = p.tempting_checks;
    facts.salt = fnv(id_fen);
    Entry e;
    e["title"] = puzzle_title(p.board, facts);
    e["category"] = "";
    e["description"] = puzzle_description(p.board, facts);
    e["fen"] = fen;
    e["side"] = p.side;
    e["solution"] = nlohmann::json::array();
    for (const Move& m : p.line) e["solution"].push_back(B::move_to_ucci(m));
    e["target_result"] = "red_win";
    e["id"] = puzzle_id("qm-", id_fen);
    e["difficulty"] = p.difficulty;
    e["mate_in"] = p.moves;
    e["tempting_checks"] = p.tempting_checks;
    e["ai_level"] = p.ai_level;
    e["pattern"] = p.pattern;
    return e;
}

std::string entry_problem(const nlohmann::json& e, bool prove, MateSolver* solver) {
    if (!e.is_object()) return "not an object";
    for (const char* f : {"title", "category", "description", "fen", "target_result", "id"})
        if (!e.contains(f) || !e[f].is_string() || e[f].get<std::string>().empty())
            return std::string("missing text field ") + f;
    if (!e.contains("side") || !e["side"].is_number_integer()) return "missing side";
    if (!e.contains("difficulty") || !e["difficulty"].is_number_integer() ||
        e["difficulty"].get<int>() < 1 || e["difficulty"].get<int>() > 5)
        return "difficulty must be 1..5";
    if (!e.contains("solution") || !e["solution"].is_array() || e["solution"].empty())
        return "missing solution";
    const int side = e["side"].get<int>();
    if (side != B::RED && side != B::BLACK) return "side must be 1 or -1";
    const std::string fen = e["fen"].get<std::string>();
    BoardState board;
    // Writing the board back must give the same text: ids are hashed from the text, and two
    // spellings of one position would get two ids.
    if (board.from_fen(fen) < 0 || board.to_fen(side) != fen) return "fen is not canonical";
    if (const std::string why = position_problem(board, side); !why.empty()) return why;

    const std::string target = e["target_result"].get<std::string>();
    const int winner = target == "red_win" ? B::RED : (target == "black_win" ? B::BLACK : 0);
    if (target != "red_win" && target != "black_win" && target != "draw")
        return "unknown target_result";
    // The player always plays Red: a win for Black would be the computer's.
    if (winner == B::BLACK) return "the target is a win for the computer's side";

    BoardState b = board;
    int mover = side;
    std::vector<Move> line;
    for (const auto& code : e["solution"]) {
        if (!code.is_string()) return "solution move is not text";
        const Move m = B::ucci_to_move(code.get<std::string>());
        if (m.is_none() || code.get<std::string>().size() != 4) return "malformed solution move";
        const auto legal = b.generate_moves(mover);
        if (std::find(legal.begin(), legal.end(), m) == legal.end())
            return "illegal solution move " + code.get<std::string>();
        b.make_move(m.from(), m.to());
        line.push_back(m);
        mover = -mover;
    }
    const bool mated = b.generate_moves(mover).empty() && b.is_in_check(mover);
    if (winner != 0) {
        // mover is now the side to reply: after the 3 plies of a mate in 2 it is the defender, so
        // a line that mates the winner itself fails here.
        if (!mated || mover != -winner) return "the solution does not end in the winner's mate";
    } else {
        // A draw is met when neither side can mate any more: only kings, advisors and
        // elephants are left, and the side to move is not mated.
        if (mated && mover == B::RED) return "the drawing line ends with Red mated";
        for (const auto& row : b.board)
            for (int c : row) {
                const int t = B::type_of(c);
                if (t == B::CHARIOT || t == B::HORSE || t == B::CANNON || t == B::SOLDIER)
                    return "the drawing line leaves mating material";
            }
    }

    if (!e.contains("mate_in")) return "";
    if (!e["mate_in"].is_number_integer()) return "mate_in is not a number";
    const int n = e["mate_in"].get<int>();
    // A mate in 3 has three attacking and two defending plies, 2 * 3 - 1 = 5. A draw has winner 0
    // and so cannot carry mate_in.
    if (winner != side || static_cast<int>(line.size()) != 2 * n - 1)
        return "mate_in does not match the solution";
    if (!prove) return "";
    MateSolver local(20);
    MateSolver& s = solver ? *solver : local;
    // A solver passed in may come with other settings, so both are set here; they are not put back
    // afterwards.
    s.set_checks_only(false);
    s.set_node_limit(0);
    if (s.mate_distance(board, side, n) != n) return "the mate is not the shortest";
    BoardState walk = board;
    std::vector<Move> keys;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (i % 2 == 0) {
            const int left = n - static_cast<int>(i / 2);
            if (s.mating_moves(walk, side, left, keys, 2) != Verdict::MATES || keys.size() != 1 ||
                !(keys[0] == line[i]))
                return "the key move is not unique at move " + std::to_string(i / 2 + 1);
        }
        walk.make_move(line[i].from(), line[i].to());
    }
    return "";
}

}  // namespace xq::endgame
