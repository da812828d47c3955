// BookAI's move choice: mate in one, the teacher move book, the opening book, iterative
// deepening over the root search, random mistakes and the non-repeating final pick; and
// the level presets.
//
// Sections: opening book, presets, books, best_move, principal variation.
#include <algorithm>

#include "ai/book_ai.h"

namespace xq {

namespace {

// ---- opening book ---------------------------------------------------------------------

// Lines from the standard starting position, Red first, tried in this order.
const std::vector<std::vector<const char*>>& opening_lines() {
    // Built once, on the first call, and shared by reference afterwards. A move's index in its
    // line is its ply, so even indexes are Red's moves and odd ones Black's.
    static const std::vector<std::vector<const char*>> lines = {
        {"h2e2", "b9c7", "b0c2", "h9g7", "g6g5", "g3g4", "c6c5", "c3c4", "i0h0", "i9h9"},
        {"h2e2", "b9c7", "b0c2", "h9g7", "c6c5", "g3g4", "g6g5", "g4g5", "i0h0", "i9h9"},
        {"h2e2", "h7e7", "i0h0", "i9h9", "b0c2", "b9c7"},
        {"h2e2", "b7e7", "b0c2", "h9g7", "i0h0", "i9h9"},
        {"c3c4", "g6g5", "b0c2", "b9c7", "i0h0", "i9h9"},
        {"c0e2", "c9e7", "b0c2", "b9c7", "g3g4", "g6g5"},
        {"b0c2", "b9c7", "g3g4", "g6g5", "c2e3", "c7e6"},
    };
    return lines;
}

bool contains(const MoveList& moves, const Move& m) {
    return std::find(moves.begin(), moves.end(), m) != moves.end();
}

}  // namespace

const std::vector<std::vector<const char*>>& BookAI::opening_book() {
    return opening_lines();
}

// ---- presets ----------------------------------------------------------------------------

BookPreset BookAI::preset(std::string_view name) {
    // Fields are depth, milliseconds, mistake, book and noise. In best_move only the 7 and 9 ply
    // levels reach strong mode without endgame mode, since it needs depth 5 or more and no
    // mistakes; their zero noise also makes the book pick deterministic.
    if (name == "萌新") return {1, 300, 0.6, 0.3, 18.0};
    if (name == "入门") return {2, 400, 0.45, 0.4, 14.0};
    if (name == "进阶") return {3, 800, 0.3, 0.5, 9.0};
    if (name == "熟练") return {4, 1500, 0.15, 0.6, 5.0};
    if (name == "高手") return {7, 6000, 0.0, 0.9, 0.0};
    if (name == "职业") return {9, 12000, 0.0, 1.0, 0.0};
    // An unknown name gets the same values as a default-constructed BookPreset.
    return {3, 1000, 0.0, 0.5, 5.0};
}

// ---- books -------------------------------------------------------------------------------

Move BookAI::_mate_in_one(BoardState& position, int side, const MoveList& legal) {
    MoveList replies;
    for (const Move& m : legal) {
        const int captured = position.make_move(m.from(), m.to());
        bool mate = false;
        // The check test comes first, so replies are generated only after checking moves. An
        // opponent left without moves but not in check is not counted as mate here.
        if (position.is_in_check(-side)) {
            position.generate_moves(-side, replies);
            mate = replies.empty();
        }
        // Undone before the return below, so the board is restored whether or not the mate was
        // found.
        position.undo_move(m.from(), m.to(), captured);
        if (mate) return m;
    }
    return NO_MOVE;
}

// Tries the book's moves for this exact position and side to move in their stored order, and
// returns the first that is legal and passes both repetition tests. NO_MOVE sends best_move on to
// the opening book or the search.
Move BookAI::_teacher_book_move(BoardState& position, int side, const MoveList& legal) {
    if (!_teacher_book_enabled) return NO_MOVE;
    std::shared_ptr<const TeacherBook> book =
        teacher_book_if_loaded(_asset_path("teacher_move_book.json"));
    if (!book || book->empty()) return NO_MOVE;
    auto entry = book->find(position.to_fen(side));
    if (entry == book->end()) return NO_MOVE;
    for (const std::string& code : entry->second) {
        const Move m = BoardState::ucci_to_move(code);
        if (m.is_none() || !contains(legal, m)) continue;
        const int captured = position.make_move(m.from(), m.to());
        bool rejected = false;
        // After the move the opponent is to play, so the key is built for -side. One earlier
        // occurrence is enough to reject the move.
        auto seen = _position_counts.find(position.to_fen(-side));
        if (seen != _position_counts.end() && seen->second >= 1) rejected = true;
        // With a check streak of 2 or more, a move that checks again is refused; at 0 or 1 it is
        // still allowed.
        if (_root_check_streak >= 2 && position.is_in_check(-side)) rejected = true;
        position.undo_move(m.from(), m.to(), captured);
        if (!rejected) return m;
    }
    return NO_MOVE;
}

// Matches the whole game so far against the start of each line and collects the next moves.
// Duplicates stay in and weight the draw: with an empty history four of the seven lines start with
// h2e2, so it is drawn about four times in seven.
Move BookAI::_opening_book_move(const std::vector<std::string>& history, const MoveList& legal,
                                bool deterministic) {
    const std::size_t plies = history.size();
    std::vector<Move> candidates;
    for (const auto& line : opening_lines()) {
        // A line no longer than the history has no next move; skipping it also keeps line[i] and
        // line[plies] in range.
        if (line.size() <= plies) continue;
        bool follows = true;
        for (std::size_t i = 0; i < plies && follows; ++i) follows = history[i] == line[i];
        if (!follows) continue;
        const Move m = BoardState::ucci_to_move(line[plies]);
        if (m.is_none() || !contains(legal, m)) continue;
        candidates.push_back(m);
    }
    if (candidates.empty()) return NO_MOVE;
    if (deterministic) return candidates.front();
    return candidates[static_cast<std::size_t>(_rng.below(static_cast<int>(candidates.size())))];
}

// ---- best_move ---------------------------------------------------------------------------

Move BookAI::best_move(BoardState& position, int side, int depth, int time_budget, double mistake,
                       double style, double book_chance, double noise, bool no_check,
                       const std::vector<std::string>& history, bool endgame_mode,
                       const std::vector<std::string>& position_history, int check_streak) {
    // 1. Modes, position counts and diagnostics for this call.
    _endgame_mode = endgame_mode;
    // Strong mode is what opens step 4: the mate test and the teacher book are skipped without it.
    _strong_mode = endgame_mode || (depth >= 5 && mistake <= 0.0);
    _root_check_streak = check_streak < 0 ? 0 : check_streak;
    // Must precede step 4, because the teacher book reads these counts. The resets below come
    // before the early returns, so a book move or mate reports depth 0, no nodes and an empty
    // list.
    set_position_counts(position_history);
    _last_completed_depth = 0;
    _last_node_count = 0;
    _last_ranked.clear();

    // 2. No legal move: nothing to choose.
    MoveList legal;
    position.generate_moves(side, legal);
    if (legal.empty()) return NO_MOVE;

    // 3. A side in check looks one ply deeper.
    const int target_depth = position.is_in_check(side) ? depth + 1 : depth;

    // 4. Strong play takes a mate at once, then the teacher's move.
    if (_strong_mode) {
        const Move mate = _mate_in_one(position, side, legal);
        if (!mate.is_none()) return mate;
        const Move taught = _teacher_book_move(position, side, legal);
        if (!taught.is_none()) return taught;
    }

    // 5. The opening book, when the draw says so.
    if (book_chance > 0.0 && _rng.uniform() < book_chance) {
        // A book chance of 1.0 always gets here, as the draw stays below 1; a chance of 0 makes no
        // draw at all, leaving the random sequence untouched.
        const Move booked = _opening_book_move(history, legal, mistake <= 0.0 && noise <= 0.0);
        if (!booked.is_none()) return booked;
    }

    // 6. Fresh search state and the deadline.
    reset_search();
    const std::int64_t start = _clock ? _clock() : 0;
    // A zero or negative budget still gives a deadline 1 ms after the start.
    const std::int64_t deadline = start + std::max(1, time_budget);

    // 7. Iterative deepening until the target depth or the deadline.
    std::vector<ScoredMove> ranked;
    for (int d = 1; d <= target_depth; ++d) {
        bool timed_out = false;
        std::vector<ScoredMove> list =
            root_search(position, side, d, style, noise, deadline, no_check, timed_out);
        // An interrupted iteration's list is dropped, since it may not have compared all root
        // moves; the ranking of the previous depth stands.
        if (timed_out || _timed_out) break;
        ranked = std::move(list);
        _last_completed_depth = d;
        // Passes the best move so far to the next, deeper iteration.
        if (!ranked.empty()) _root_hint = ranked.front().second;
        if (_on_iteration && !ranked.empty()) {
            SearchIteration info;
            info.depth = d;
            info.score = ranked.front().first;
            info.nodes = _nodes;
            info.elapsed_ms = (_clock ? _clock() : 0) - start;
            info.pv = _principal_variation(position, side, ranked.front().second, d);
            _on_iteration(info);
        }
    }

    // 8. Diagnostics; without any finished iteration the first legal move is played.
    _last_node_count = _nodes;
    _last_ranked = ranked;
    if (ranked.empty()) return legal[0];

    // 9. A deliberate mistake among the best few.
    if (mistake > 0.0 && ranked.size() > 1 && _rng.uniform() < mistake) {
        int k = static_cast<int>(mistake * 20.0);
        // The lower bound of 2 is valid because the list has at least two entries. For mistake
        // 0.15, k is 3: one of the top three is drawn evenly, so the best move can still come up.
        k = std::clamp(k, 2, static_cast<int>(ranked.size()));
        return ranked[static_cast<std::size_t>(_rng.below(k))].second;
    }

    // 10. The best move that does not recreate a position of this game.
    for (const ScoredMove& entry : ranked) {
        // The list is ordered best first, so the first entry with a count of 0 is the strongest
        // fresh move. If every move repeats, the top one is played anyway.
        if (_position_count_after(position, entry.second, side) == 0) return entry.second;
    }
    return ranked.front().second;
}

// ---- principal variation -----------------------------------------------------------------

std::vector<Move> BookAI::_principal_variation(BoardState& position, int side, const Move& first,
                                               int max_len) {
    // The captured piece is kept with each move because undo_move needs it to restore the target
    // square.
    struct Made {
        Move move;
        int captured;
    };
    std::vector<Made> made;
    std::vector<Move> pv;
    Move m = first;
    int mover = side;
    MoveList legal;
    // The length limit also ends the walk when table moves lead round a cycle of positions.
    while (!m.is_none() && static_cast<int>(pv.size()) < max_len) {
        position.generate_moves(mover, legal);
        // A table record may hold a move that does not fit this position, so each move is checked
        // before it is made.
        if (!contains(legal, m)) break;
        made.push_back({m, position.make_move(m.from(), m.to())});
        pv.push_back(m);
        mover = -mover;
        // The lookup comes after the side flips, because the hash includes who is to move. A
        // missing record ends the line.
        const TtRecord* rec = _tt.find(position.search_hash(mover));
        m = rec ? rec->move : NO_MOVE;
    }
    // Undone last move first, since each undo expects the board exactly as its own move left it.
    for (auto it = made.rbegin(); it != made.rend(); ++it) {
        position.undo_move(it->move.from(), it->move.to(), it->captured);
    }
    return pv;
}

}  // namespace xq
