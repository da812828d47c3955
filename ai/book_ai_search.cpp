// BookAI's search: root search with principal-variation windows and the repetition and
// perpetual-check policy, negamax with extensions and the transposition table, quiescence
// with full check evasions, and the move ordering.
//
// Sections: state and helpers, move sets, ordering, cutoffs, root, negamax, quiescence.
#include <cmath>
#include <limits>

#include "ai/book_ai.h"
#include "ai/move_sort.h"
#include "ai/root_moves.h"

namespace xq {

namespace {

constexpr double INF = std::numeric_limits<double>::infinity();
// Base score of a lost position. negamax adds 100 per ply, so a loss at ply 3 scores -99700 and
// one at ply 5 scores -99500: the loser prefers the longer defence and the winner the shorter win.
constexpr double LOSS = -100000.0;

// Numbers both squares row by row on the 9-wide, 90-square board. From x 1, y 2 (19) to x 4, y 2
// (22) gives 19 * 90 + 22 = 1732. Squares on the board give 0 to 8099, the index range _history_h
// must cover.
inline int move_key(const Move& m) {
    return (m.from_y * 9 + m.from_x) * 90 + (m.to_y * 9 + m.to_x);
}

// Rounds to the nearest integer, halves away from zero.
inline std::int64_t round_half_away(double v) {
    return static_cast<std::int64_t>(std::round(v));
}

}  // namespace

// ---- state and helpers ------------------------------------------------------------------

void BookAI::reset_search() {
    // Drops what earlier searches learned, and clears _timed_out, which would otherwise end the
    // next search at its first root move. The position counts, the stop flag and the node limit
    // are left alone.
    std::fill(_history_h.begin(), _history_h.end(), 0);
    _killer1.fill(NO_MOVE);
    _killer2.fill(NO_MOVE);
    _tt.clear();
    _timed_out = false;
    _nodes = 0;
    _root_hint = NO_MOVE;
}

// A text that occurs several times in the history raises its count. The texts must have the form
// of to_fen for the side to move, because lookups compare whole strings.
void BookAI::set_position_counts(const std::vector<std::string>& position_history) {
    _position_counts.clear();
    for (const auto& text : position_history) ++_position_counts[text];
}

// negamax can go below depth 0 while in check, so depths are shifted by KILLER_OFFSET; those
// beyond either end share the last slot there.
int BookAI::_killer_slot(int depth) {
    const int i = depth + KILLER_OFFSET;
    return i < 0 ? 0 : (i >= KILLER_SLOTS ? KILLER_SLOTS - 1 : i);
}

std::int64_t BookAI::history_score(const Move& move) const {
    return _history_h[move_key(move)];
}
Move BookAI::killer1(int depth) const {
    return _killer1[_killer_slot(depth)];
}
Move BookAI::killer2(int depth) const {
    return _killer2[_killer_slot(depth)];
}

// Without a clock there is no time limit, and a node limit of 0 or less is off. The clock test is
// strict, so a reading equal to the deadline still lets the search go on.
bool BookAI::_past_deadline(std::int64_t deadline) const {
    if (_stop.load(std::memory_order_relaxed)) return true;
    if (_node_limit > 0 && _nodes >= _node_limit) return true;
    return _clock && _clock() > deadline;
}

// Plays the move, looks up the position with the opponent to move, and takes the move back, so the
// board is unchanged on return. With no recorded history it skips that work and returns 0.
int BookAI::_position_count_after(BoardState& position, const Move& move, int side) {
    if (_position_counts.empty()) return 0;
    const int captured = position.make_move(move.from(), move.to());
    auto it = _position_counts.find(position.to_fen(-side));
    position.undo_move(move.from(), move.to(), captured);
    return it == _position_counts.end() ? 0 : it->second;
}

// ---- move sets ----------------------------------------------------------------------------

void BookAI::_search_moves(BoardState& position, int side, MoveList& out) const {
    if (_strong_mode) {
        position.generate_moves(side, out);
    } else {
        // Pseudo moves may leave the own king open to capture; negamax and quiescence notice this
        // at a later node, where find_king no longer finds it.
        position.generate_pseudo_moves(side, out);
    }
}

void BookAI::_capture_moves(BoardState& position, int side, MoveList& out) const {
    MoveList pseudo;
    position.generate_pseudo_moves(side, pseudo);
    out.clear();
    for (const Move& m : pseudo) {
        if (position.board[m.to_y][m.to_x] == 0) continue;
        // In strong mode a capture that would leave the own king in check is dropped here, so the
        // list can be empty although captures exist on the board.
        if (_strong_mode && position.would_be_in_check(side, m.from(), m.to())) continue;
        out.push_back(m);
    }
}

// negamax calls this after the move is made, so it asks what side could capture if it moved again.
// One enemy target worth at least a chariot is enough.
bool BookAI::_creates_valuable_threat(const BoardState& position, int side) const {
    MoveList pseudo;
    position.generate_pseudo_moves(side, pseudo);
    for (const Move& m : pseudo) {
        const int target = position.board[m.to_y][m.to_x];
        if (target != 0 && BoardState::side_of(target) != side &&
            BoardState::PIECE_VALUE[BoardState::type_of(target)] >=
                BoardState::PIECE_VALUE[BoardState::CHARIOT]) {
            return true;
        }
    }
    return false;
}

// ---- ordering ------------------------------------------------------------------------------

void BookAI::sort_moves(BoardState& position, MoveList& moves, int depth, const Move& preferred,
                        bool use_policy) {
    // keys[i] belongs to moves[i] until the final sort, so nothing may reorder moves before then.
    std::int64_t keys[MoveList::CAPACITY];
    const std::size_t n = moves.size();
    for (std::size_t i = 0; i < n; ++i) keys[i] = 0;

    if (use_policy && _strong_mode && depth >= 2 && n > 0 && (_nnue || _policy)) {
        const Move& first = moves[0];
        // The side is read from the first move's piece and used for the whole list, so all moves
        // must belong to one side.
        const int mover = BoardState::side_of(position.board[first.from_y][first.from_x]);
        if (_nnue) {
            _scratch_nnue_hidden.resize(_nnue->hidden_count);
            // The hidden layer depends on the position and not on the move, so it is computed once
            // and shared by all the priors below.
            _nnue_hidden(position, mover, _scratch_nnue_hidden.data());
            for (std::size_t i = 0; i < n; ++i) {
                // The scale turns a prior into ordering points: 0.5 with a scale of 120 adds 60.
                // If both models are loaded, their points add up.
                keys[i] +=
                    round_half_away(_nnue_prior_from(_scratch_nnue_hidden.data(), mover, moves[i]) *
                                    _nnue_policy_scale);
            }
        }
        if (_policy) {
            _scratch_latent.resize(_policy->latent_count);
            _policy_latent(position, mover, _scratch_latent.data());
            for (std::size_t i = 0; i < n; ++i) {
                keys[i] += round_half_away(
                    _policy_prior_from(_scratch_latent.data(), mover, moves[i]) * _policy_scale);
            }
        }
    }

    // Trying each move for check is costly, so shallow lists skip it. Quiescence passes depth 3
    // for evasions, which get the bonus in strong mode, and 0 for captures, which don't.
    const bool check_bonus = _strong_mode && depth >= 2;
    const Move k1 = killer1(depth);
    const Move k2 = killer2(depth);
    MoveList replies;
    for (std::size_t i = 0; i < n; ++i) {
        const Move& m = moves[i];
        std::int64_t key = keys[i];
        // Puts the table or hint move ahead of even a mating move's bonus of 280000.
        if (m == preferred) key += 1000000;
        const int piece = position.board[m.from_y][m.from_x];
        const int mover = BoardState::side_of(piece);
        const int victim = position.board[m.to_y][m.to_x];
        if (check_bonus) {
            // piece and victim were read above because this trial move changes the board. A check
            // with no reply is mate and gets the larger bonus.
            const int captured = position.make_move(m.from(), m.to());
            if (position.is_in_check(-mover)) {
                position.generate_moves(-mover, replies);
                key += replies.empty() ? 280000 : 70000;
            }
            position.undo_move(m.from(), m.to(), captured);
        }
        if (victim != 0) {
            // Favours valuable victims and cheap attackers. A victim worth 400 taken by a piece
            // worth 200 adds 3800, or 1800 in the endgame.
            key += BoardState::PIECE_VALUE[BoardState::type_of(victim)] * (_endgame_mode ? 5 : 10) -
                   BoardState::PIECE_VALUE[BoardState::type_of(piece)];
        } else if (_endgame_mode) {
            const int type = BoardState::type_of(piece);
            if (type == BoardState::SOLDIER) {
                // Rewards advancing: red soldiers move toward higher y, the other side's toward
                // lower. Arriving at y 6 adds 48 for red and 24 for the other side.
                key += 8 * (mover == BoardState::RED ? m.to_y : 9 - m.to_y);
            } else if (type == BoardState::HORSE || type == BoardState::CANNON ||
                       type == BoardState::CHARIOT) {
                key += 12;
            }
        }
        key += _history_h[move_key(m)];
        if (m == k1) {
            key += 90;
        } else if (m == k2) {
            key += 70;
        }
        keys[i] = key;
    }
    sort_by_keys(moves, keys);
}

// ---- cutoffs -------------------------------------------------------------------------------

void BookAI::record_cutoff(const Move& move, int depth) {
    // Squaring gives cutoffs from deeper searches more weight: depth 4 adds 16 and depth 2 adds 4.
    _history_h[move_key(move)] += static_cast<std::int64_t>(depth) * depth;
    const int slot = _killer_slot(depth);
    // The test keeps the two killers of a slot different; without it a repeated cutoff move would
    // fill both and push out the older one.
    if (_killer1[slot] != move) {
        _killer2[slot] = _killer1[slot];
        _killer1[slot] = move;
    }
}

// ---- root ------------------------------------------------------------------------------------

double BookAI::apply_root_cycle_policy(double score, bool gives_check, int captured,
                                       int repeat_count) const {
    const bool capture = captured != 0;
    // Mate scores lose 100 per ply from 100000, so this leaves wins within 100 plies untouched,
    // even if the move repeats a position.
    if (score >= 90000.0) return score;
    // Checking into a position already seen twice caps the score at -8000, captures included.
    if (gives_check && repeat_count >= 2) return std::min(score, -8000.0);
    if (gives_check && !capture && (_root_check_streak >= 2 || repeat_count >= 1)) {
        // A score of 200 with a check streak of 2 and one earlier occurrence becomes 200 - 900 -
        // 600 - 700 = -2000.
        return score - 900.0 - 300.0 * _root_check_streak - 700.0 * repeat_count;
    }
    if (repeat_count >= 2 && !capture) return std::min(score, -1200.0);
    // A capture that gives no check is treated more mildly than a quiet repetition: it is held to
    // a draw-like 0, not -1200.
    if (repeat_count >= 2) return std::min(score, 0.0);
    if (repeat_count >= 1 && !capture) return score - (_endgame_mode ? 1800.0 : 1000.0);
    return score;
}

// Returns the searched moves best first. After a timeout the list holds only the moves finished
// before it and can be empty, so the caller must check both.
std::vector<ScoredMove> BookAI::root_search(BoardState& position, int side, int depth, double style,
                                            double noise, std::int64_t deadline, bool no_check,
                                            bool& timed_out) {
    timed_out = false;
    MoveList moves;
    position.generate_moves(side, moves);
    if (no_check) drop_checking_moves(position, side, moves);
    sort_moves(position, moves, depth, _root_hint, true);

    std::vector<ScoredMove> ranked;
    ranked.reserve(moves.size());
    // The stable sort keeps the search order among equal scores, so the move ordered earlier wins
    // a tie.
    auto sorted = [&ranked] {
        std::stable_sort(
            ranked.begin(), ranked.end(),
            [](const ScoredMove& a, const ScoredMove& b) { return a.first > b.first; });
        return ranked;
    };
    double root_alpha = -INF;
    bool first = true;
    for (const Move& m : moves) {
        if (_past_deadline(deadline)) {
            // The member flag makes the recursion unwind, while the argument tells the caller;
            // only the argument is cleared on entry here.
            _timed_out = true;
            timed_out = true;
            return sorted();
        }
        const int captured = position.make_move(m.from(), m.to());
        const bool gives_check = position.is_in_check(-side);
        int repeat = 0;
        if (!_position_counts.empty()) {
            auto it = _position_counts.find(position.to_fen(-side));
            if (it != _position_counts.end()) repeat = it->second;
        }
        double score;
        if (first) {
            score = -negamax(position, -side, depth - 1, -INF, INF, style, noise, deadline, 1, 0,
                             false, gives_check);
        } else {
            // A one-point window only asks whether the move beats the best so far. With root_alpha
            // at 120 the child gets -121 to -120, which cuts off much sooner than a full window.
            score = -negamax(position, -side, depth - 1, -root_alpha - 1, -root_alpha, style, noise,
                             deadline, 1, 0, false, gives_check);
            if (score > root_alpha && !_timed_out) {
                // The move beat the bound, so it is searched again with the upper side open to get
                // a real score for the ranking.
                score = -negamax(position, -side, depth - 1, -INF, -root_alpha, style, noise,
                                 deadline, 1, 0, false, gives_check);
            }
        }
        // Applied before root_alpha is raised, so a move penalised for repetition doesn't set too
        // high a bar for the moves after it.
        score = apply_root_cycle_policy(score, gives_check, captured, repeat);
        // The move is taken back before the timeout test, so the caller gets its board back on
        // this path as well.
        position.undo_move(m.from(), m.to(), captured);
        if (_timed_out) {
            timed_out = true;
            return sorted();
        }
        ranked.emplace_back(score, m);
        if (score > root_alpha) root_alpha = score;
        first = false;
    }
    return sorted();
}

// ---- negamax ---------------------------------------------------------------------------------

double BookAI::negamax(BoardState& position, int side, int depth, double alpha, double beta,
                       double style, double noise, std::int64_t deadline, int ply, int extensions,
                       bool previous_forcing, int known_in_check) {
    ++_nodes;
    // The clock is read every 64 nodes; a stop request is seen at the next node.
    if ((_nodes & 63) == 0 || _stop.load(std::memory_order_relaxed)) {
        if (_past_deadline(deadline)) {
            _timed_out = true;
            return 0.0;
        }
    }
    // Reached when the previous move captured the king, which pseudo moves allow.
    if (!position.find_king(side).valid()) return LOSS + 100.0 * ply;
    const bool in_check = known_in_check >= 0 ? known_in_check == 1 : position.is_in_check(side);
    // Checks and forcing moves get one more ply, so depth 2 becomes 3. The count is passed down
    // the line of play, so MAX_EXTENSIONS bounds each line, and depth 0 is not extended.
    if ((in_check || previous_forcing) && depth > 0 && extensions < MAX_EXTENSIONS) {
        ++depth;
        ++extensions;
    }
    // A quiet leaf goes to quiescence. A side in check keeps searching its moves here at depth 0
    // and below, until QUIESCENCE_CHECK_DEPTH is passed and quiescence takes over, told of the
    // check.
    if (depth <= 0) {
        if (!in_check) return quiescence(position, side, alpha, beta, style, noise, deadline, 0, 0);
        if (depth < -QUIESCENCE_CHECK_DEPTH) {
            return quiescence(position, side, alpha, beta, style, noise, deadline, 0, 1);
        }
    }

    const double alpha_start = alpha;
    std::int64_t key = 0;
    // A key of 0 means the table is not used. With larger noise the leaf scores are random, so
    // storing them would fix one draw for later visits; a real hash of 0 merely skips the table.
    if (depth >= 2 && noise <= 0.5) key = position.search_hash(side);
    Move preferred = NO_MOVE;
    if (key != 0) {
        if (const TtRecord* rec = _tt.find(key)) {
            // The stored move helps ordering even when its record is too shallow for its score to
            // be used.
            preferred = rec->move;
            if (rec->depth >= depth) {
                // Flag 0 returns the score at once, 1 uses it as a lower bound and 2 as an upper
                // bound; if the bounds meet, no move needs searching.
                if (rec->flag == 0) return rec->score;
                if (rec->flag == 1 && rec->score > alpha) alpha = rec->score;
                if (rec->flag == 2 && rec->score < beta) beta = rec->score;
                if (alpha >= beta) return rec->score;
            }
        }
    }

    MoveList moves;
    _search_moves(position, side, moves);
    // Having no move loses whether or not the side is in check, as xiangqi treats stalemate as a
    // loss.
    if (moves.empty()) return LOSS + 100.0 * ply;
    sort_moves(position, moves, depth, preferred);

    double best = -INF;
    Move best_move = NO_MOVE;
    bool first = true;
    for (const Move& m : moves) {
        const int captured = position.make_move(m.from(), m.to());
        const bool gives_check = position.is_in_check(-side);
        bool forcing = gives_check || captured != 0;
        // The threat test generates a full move list, so it runs last, at depth 3 or more, and
        // only if the move is not already forcing.
        if (!forcing && depth >= 3 && _creates_valuable_threat(position, side)) forcing = true;
        double score;
        if (first || depth <= 0) {
            score = -negamax(position, -side, depth - 1, -beta, -alpha, style, noise, deadline,
                             ply + 1, extensions, forcing, gives_check);
        } else {
            score = -negamax(position, -side, depth - 1, -alpha - 1, -alpha, style, noise, deadline,
                             ply + 1, extensions, forcing, gives_check);
            // A null window that saw the deadline returns zeros; searching again would run
            // on past it for up to a clock-reading interval per level.
            if (score > alpha && score < beta && !_timed_out) {
                // Only a score strictly inside the window needs its exact value; one at or above
                // beta already causes a cutoff.
                score = -negamax(position, -side, depth - 1, -beta, -alpha, style, noise, deadline,
                                 ply + 1, extensions, forcing, gives_check);
            }
        }
        position.undo_move(m.from(), m.to(), captured);
        // The 0 is a placeholder, not a score: each caller tests _timed_out and discards it. The
        // undo comes first so the board unwinds correctly.
        if (_timed_out) return 0.0;
        first = false;
        if (score > best) {
            best = score;
            best_move = m;
        }
        if (score > alpha) alpha = score;
        if (alpha >= beta) {
            record_cutoff(m, depth);
            break;
        }
    }

    // Once the table is full nothing more is stored until reset_search clears it, which bounds its
    // memory during a long search.
    if (key != 0 && _tt.size() < TT_MAX_ENTRIES) {
        int flag = 0;
        if (best <= alpha_start) {
            flag = 2;
        } else if (best >= beta) {
            flag = 1;
        }
        _tt.store(key, TtRecord{depth, best, flag, best_move});
    }
    return best;
}

// ---- quiescence ------------------------------------------------------------------------------

double BookAI::quiescence(BoardState& position, int side, double alpha, double beta, double style,
                          double noise, std::int64_t deadline, int qdepth, int known_in_check) {
    ++_nodes;
    // The clock is read every 64 nodes; a stop request is seen at the next node.
    if ((_nodes & 63) == 0 || _stop.load(std::memory_order_relaxed)) {
        if (_past_deadline(deadline)) {
            _timed_out = true;
            return 0.0;
        }
    }
    if (!position.find_king(side).valid()) return LOSS;

    MoveList moves;
    // A side in check may not stand pat, so all its moves are searched, not only captures.
    if (known_in_check >= 0 ? known_in_check == 1 : position.is_in_check(side)) {
        position.generate_moves(side, moves);
        // No way out is mate; at qdepth 2 it scores -99800, better for the loser than an earlier
        // mate.
        if (moves.empty()) return LOSS + 100.0 * qdepth;
        // Ends long runs of checks: the static score less 300 stands in for the unresolved danger.
        if (qdepth >= QUIESCENCE_CHECK_DEPTH) return _evaluate(position, side, style, 1) - 300.0;
        sort_moves(position, moves, 3);
        for (const Move& m : moves) {
            // Asked before each move, in addition to the reading every 64 nodes, so a timeout is
            // noticed sooner here.
            if (_past_deadline(deadline)) {
                _timed_out = true;
                return 0.0;
            }
            const int captured = position.make_move(m.from(), m.to());
            const double score =
                -quiescence(position, -side, -beta, -alpha, style, noise, deadline, qdepth + 1);
            position.undo_move(m.from(), m.to(), captured);
            if (_timed_out) return 0.0;
            if (score >= beta) return score;
            if (score > alpha) alpha = score;
        }
        return alpha;
    }

    // The side may decline every capture, so the static score is a floor for the result. Noise of
    // 30 turns 100 into something between 70 and 130.
    double stand_pat = _evaluate(position, side, style, 0);
    if (noise > 0.0) stand_pat += _rng.uniform(-noise, noise);
    if (stand_pat >= beta) return stand_pat;
    if (stand_pat > alpha) alpha = stand_pat;
    // qdepth starts at 0, so captures are tried at levels 0 to 2 in strong mode and at 0 and 1
    // otherwise.
    if (qdepth >= (_strong_mode ? 3 : 2)) return alpha;

    _capture_moves(position, side, moves);
    if (moves.empty()) return alpha;
    sort_moves(position, moves, 0);
    for (const Move& m : moves) {
        if (_past_deadline(deadline)) {
            _timed_out = true;
            return 0.0;
        }
        const int captured = position.make_move(m.from(), m.to());
        const double score =
            -quiescence(position, -side, -beta, -alpha, style, noise, deadline, qdepth + 1);
        position.undo_move(m.from(), m.to(), captured);
        if (_timed_out) return 0.0;
        if (score >= beta) return score;
        if (score > alpha) alpha = score;
    }
    // If no capture improved on it, this is the stand-pat score or the caller's alpha, whichever
    // is higher.
    return alpha;
}

}  // namespace xq
