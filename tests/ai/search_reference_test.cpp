// The optimised search against a plain restatement of its rules: text-keyed maps for
// history, killers by depth in maps, a hash map for the table, vectors for move lists, no
// early outs beyond the rules. With noise, mistakes and books off the two must agree node
// for node and on every root score, so speed work on the search can never change play.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "ai/book_ai.h"

namespace xq {
namespace {
constexpr double INF = std::numeric_limits<double>::infinity();
using B = BoardState;

// One table entry. Flag 0 marks an exact score, 1 a lower bound left by a cutoff, 2 an upper bound
// where no move raised alpha. The move seeds ordering even when depth is too shallow for the score
// to be used.
struct Rec {
    int depth;
    double score;
    int flag;
    Move move;
};

// The caller sets the mode flags, streak and counts before the first root() and copies the best
// move into hint after each one. History, killers and table carry over from depth to depth, so the
// depths must run upwards from 1 for the node counts to match.
struct Ref {
    // Leaf scores come from the same evaluate() as the search under test, so the comparison covers
    // the search and not the evaluation.
    BookAI ev{nullptr};
    bool endgame = false, strong = false;
    double style = 0.0;
    std::map<std::string, long long> hist;
    // Killers are keyed by remaining depth, not by distance from the root.
    std::map<int, Move> k1, k2;
    std::unordered_map<std::int64_t, Rec> tt;
    long long nodes = 0;
    int streak = 0;
    std::map<std::string, int> counts;
    Move hint = NO_MOVE;

    static std::string mk(const Move& m) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%d,%d,%d,%d", m.from_x, m.from_y, m.to_x, m.to_y);
        return buf;
    }
    double eval(B& b, int side) { return ev.evaluate(b, side, style); }

    // Reorders moves in place, highest key first. The sort is stable, so ties stay in generation
    // order, which node-for-node agreement depends on.
    void sort(B& b, std::vector<Move>& moves, int depth, Move pref) {
        std::vector<std::pair<long long, Move>> keyed;
        for (const Move& m : moves) {
            long long key = 0;
            if (m == pref) key += 1000000;
            const int piece = b.board[m.from_y][m.from_x];
            const int mover = B::side_of(piece);
            const int victim = b.board[m.to_y][m.to_x];
            // Strong mode plays each move to reward a check with 70000 and a mate with 280000.
            // Depths below 2 skip this, but q passes 3 for check evasions and so gets it.
            if (strong && depth >= 2) {
                int cap = b.make_move(m.from(), m.to());
                if (b.is_in_check(-mover)) key += b.generate_moves(-mover).empty() ? 280000 : 70000;
                b.undo_move(m.from(), m.to(), cap);
            }
            if (victim != 0) {
                // With a victim worth 400 and a capturer worth 200 this gives 400 * 10 - 200 =
                // 3800, or 1800 in endgame mode. Between equal victims the cheaper capturer goes
                // first.
                key += B::PIECE_VALUE[B::type_of(victim)] * (endgame ? 5 : 10) -
                       B::PIECE_VALUE[B::type_of(piece)];
            } else if (endgame) {
                // Quiet endgame moves: a soldier landing on row 6 earns 48 for Red and 24 for
                // Black.
                int t = B::type_of(piece);
                if (t == B::SOLDIER)
                    key += 8 * (mover == B::RED ? m.to_y : 9 - m.to_y);
                else if (t == B::HORSE || t == B::CANNON || t == B::CHARIOT)
                    key += 12;
            }
            auto h = hist.find(mk(m));
            if (h != hist.end()) key += h->second;
            auto a = k1.find(depth);
            auto c = k2.find(depth);
            if (a != k1.end() && a->second == m)
                key += 90;
            else if (c != k2.end() && c->second == m)
                key += 70;
            keyed.push_back({key, m});
        }
        std::stable_sort(keyed.begin(), keyed.end(),
                         [](auto& x, auto& y) { return x.first > y.first; });
        for (std::size_t i = 0; i < moves.size(); ++i) moves[i] = keyed[i].second;
    }
    void cutoff(const Move& m, int depth) {
        // A cutoff at depth 4 adds 16. At depth 0 it adds nothing, yet the move still becomes
        // killer 0, a slot that q's capture ordering reads.
        hist[mk(m)] += depth * depth;
        Move old = k1.count(depth) ? k1[depth] : NO_MOVE;
        // A repeat of the first killer changes neither slot, so the second keeps a different move.
        if (!(old == m)) {
            k2[depth] = old;
            k1[depth] = m;
        }
    }
    // Called after a move is made, with the side that made it: could that side next take a piece
    // worth 900 or more?
    bool threat(B& b, int side) {
        for (const Move& m : b.generate_pseudo_moves(side)) {
            int t = b.board[m.to_y][m.to_x];
            if (t != 0 && B::side_of(t) != side && B::PIECE_VALUE[B::type_of(t)] >= 900)
                return true;
        }
        return false;
    }
    double q(B& b, int side, double alpha, double beta, int qd) {
        ++nodes;
        if (!b.find_king(side).valid()) return -100000;
        // A side in check may not stand pat: all its legal replies are searched, not just
        // captures. This comes before the capture limit below, so such lines are bounded by qd 8
        // instead.
        if (b.is_in_check(side)) {
            std::vector<Move> ev_ = b.generate_moves(side);
            if (ev_.empty()) return -100000 + 100.0 * qd;
            if (qd >= 8) return eval(b, side) - 300;
            sort(b, ev_, 3, NO_MOVE);
            for (const Move& m : ev_) {
                int cap = b.make_move(m.from(), m.to());
                double s = -q(b, -side, -beta, -alpha, qd + 1);
                b.undo_move(m.from(), m.to(), cap);
                if (s >= beta) return s;
                alpha = std::max(alpha, s);
            }
            return alpha;
        }
        double sp = eval(b, side);
        if (sp >= beta) return sp;
        alpha = std::max(alpha, sp);
        if (qd >= (strong ? 3 : 2)) return alpha;
        std::vector<Move> caps;
        for (const Move& m : b.generate_pseudo_moves(side)) {
            if (b.board[m.to_y][m.to_x] == 0) continue;
            // Strong mode drops captures that leave the own king attacked; otherwise they are
            // searched like the rest.
            if (strong && b.would_be_in_check(side, m.from(), m.to())) continue;
            caps.push_back(m);
        }
        if (caps.empty()) return alpha;
        sort(b, caps, 0, NO_MOVE);
        for (const Move& m : caps) {
            int cap = b.make_move(m.from(), m.to());
            double s = -q(b, -side, -beta, -alpha, qd + 1);
            b.undo_move(m.from(), m.to(), cap);
            if (s >= beta) return s;
            alpha = std::max(alpha, s);
        }
        return alpha;
    }
    double nega(B& b, int side, int depth, double alpha, double beta, int ply, int ext,
                bool prevf) {
        ++nodes;
        // Adding 100 per ply makes a near loss worse than a far one: -99900 at ply 1 against
        // -99700 at ply 3, so the winner prefers the shorter win.
        if (!b.find_king(side).valid()) return -100000 + 100.0 * ply;
        bool inc = b.is_in_check(side);
        // A check, or a forcing move just played, adds a ply of depth, at most twice along a line.
        // Depth 0 is not extended.
        if ((inc || prevf) && depth > 0 && ext < 2) {
            ++depth;
            ++ext;
        }
        // At depth 0 a side not in check goes to q. One in check keeps searching full replies
        // while depth turns negative, until -9 hands over to q.
        if (depth <= 0) {
            if (!inc) return q(b, side, alpha, beta, 0);
            if (depth < -8) return q(b, side, alpha, beta, 0);
        }
        // Saved before a table bound can raise alpha, because the flag stored below is judged
        // against the alpha the caller passed.
        double a0 = alpha;
        // Key 0 means the table is neither read nor written, as at depths below 2.
        std::int64_t key = depth >= 2 ? b.search_hash(side) : 0;
        Move pref = NO_MOVE;
        if (key != 0) {
            auto it = tt.find(key);
            if (it != tt.end()) {
                pref = it->second.move;
                if (it->second.depth >= depth) {
                    if (it->second.flag == 0) return it->second.score;
                    if (it->second.flag == 1) alpha = std::max(alpha, it->second.score);
                    if (it->second.flag == 2) beta = std::min(beta, it->second.score);
                    if (alpha >= beta) return it->second.score;
                }
            }
        }
        // Having no moves is a loss whether or not the side is in check. Pseudo moves may expose
        // the king; its capture is then scored by the missing-king test one ply down.
        std::vector<Move> moves = strong ? b.generate_moves(side) : b.generate_pseudo_moves(side);
        if (moves.empty()) return -100000 + 100.0 * ply;
        sort(b, moves, depth, pref);
        double best = -INF;
        Move bm = NO_MOVE;
        bool first = true;
        for (const Move& m : moves) {
            int cap = b.make_move(m.from(), m.to());
            bool gc = b.is_in_check(-side);
            bool forcing = gc || cap != 0;
            if (!forcing && depth >= 3 && threat(b, side)) forcing = true;
            double s;
            if (first || depth <= 0) {
                s = -nega(b, -side, depth - 1, -beta, -alpha, ply + 1, ext, forcing);
            } else {
                // Later moves only have to prove they are no better than alpha, in a window one
                // point wide. A score strictly between alpha and beta is searched again with the
                // full window.
                s = -nega(b, -side, depth - 1, -alpha - 1, -alpha, ply + 1, ext, forcing);
                if (alpha < s && s < beta)
                    s = -nega(b, -side, depth - 1, -beta, -alpha, ply + 1, ext, forcing);
            }
            b.undo_move(m.from(), m.to(), cap);
            first = false;
            if (s > best) {
                best = s;
                bm = m;
            }
            if (s > alpha) alpha = s;
            if (alpha >= beta) {
                cutoff(m, depth);
                break;
            }
        }
        // Once 60000 entries are held nothing more is stored, not even an update of an existing
        // key, so the limit affects the node count.
        if (key != 0 && tt.size() < 60000) {
            int flag = best <= a0 ? 2 : (best >= beta ? 1 : 0);
            tt[key] = Rec{depth, best, flag, bm};
        }
        return best;
    }
    // Adjusts a root score for repetition and repeated checking; the first matching rule wins and
    // winning mate scores are exempt. A quiet check scoring 500 with streak 2 and rep 1 becomes
    // 500 - 900 - 600 - 700 = -1700.
    double policy(double s, bool gc, int cap, int rep) {
        if (s >= 90000) return s;
        if (gc && rep >= 2) return std::min(s, -8000.0);
        if (gc && cap == 0 && (streak >= 2 || rep >= 1))
            return s - 900 - 300.0 * streak - 700.0 * rep;
        if (rep >= 2 && cap == 0) return std::min(s, -1200.0);
        if (rep >= 2) return std::min(s, 0.0);
        if (rep >= 1 && cap == 0) return s - (endgame ? 1800 : 1000);
        return s;
    }
    std::vector<std::pair<double, Move>> root(B& b, int side, int d, bool nocheck) {
        std::vector<Move> moves = b.generate_moves(side);
        if (nocheck) {
            std::vector<Move> quiet;
            for (const Move& m : moves) {
                int cap = b.make_move(m.from(), m.to());
                if (!b.is_in_check(-side)) quiet.push_back(m);
                b.undo_move(m.from(), m.to(), cap);
            }
            // If every legal move gives check, the full list stands, so the root is not left
            // without a move.
            if (!quiet.empty()) moves = quiet;
        }
        sort(b, moves, d, hint);
        std::vector<std::pair<double, Move>> ranked;
        double ra = -INF;
        bool first = true;
        for (const Move& m : moves) {
            int cap = b.make_move(m.from(), m.to());
            bool gc = b.is_in_check(-side);
            // Counted by the position after the move with the opponent to play, the same form the
            // test uses to fill counts.
            auto it = counts.find(b.to_fen(-side));
            int rep = it == counts.end() ? 0 : it->second;
            double s;
            if (first)
                s = -nega(b, -side, d - 1, -INF, INF, 1, 0, false);
            else {
                // A move that fails to beat ra keeps the score of this narrow search, which is a
                // bound rather than an exact value. Only a better one is searched again, with no
                // upper limit.
                s = -nega(b, -side, d - 1, -ra - 1, -ra, 1, 0, false);
                if (s > ra) s = -nega(b, -side, d - 1, -INF, -ra, 1, 0, false);
            }
            s = policy(s, gc, cap, rep);
            b.undo_move(m.from(), m.to(), cap);
            ranked.push_back({s, m});
            // ra follows the adjusted score. A penalised first move therefore leaves a lower bar
            // for the moves after it.
            ra = std::max(ra, s);
            first = false;
        }
        std::stable_sort(ranked.begin(), ranked.end(),
                         [](auto& x, auto& y) { return x.first > y.first; });
        return ranked;
    }
};

struct Case {
    const char* fen;
    int side;
    int depth;
    bool endgame;
    int streak;
    bool nocheck;
};

TEST(SearchReference, SameNodesMovesAndScores) {
    // Kept small (about 120 000 nodes in all); a middlegame, a side in check, endgames with
    // and without endgame mode, strong mode, check streaks, no-check and repeated positions.
    const std::vector<Case> cases = {
        {"r1bakab1r/9/1cn3nc1/p1p1p3p/6p2/2P6/P3P1P1P/1CN3NC1/9/R1BAKAB1R", 1, 4, false, 0, false},
        {"r1bakab1r/9/1cn3nc1/p1p1p3p/6p2/2P6/P3P1P1P/1CN3NC1/9/R1BAKAB1R", -1, 3, false, 2, true},
        {"3akab2/9/4b4/9/9/9/9/4B4/4A4/2BAKR1N1", 1, 5, false, 0, false},
        {"3akab2/9/4b4/9/9/9/9/4B4/4A4/2BAKR1N1", 1, 3, true, 2, false},
        {"2bak4/4a4/4b4/p1p1C4/9/2P6/P3c4/4B4/4A4/2BAK4", 1, 5, true, 0, false},
        {"4k4/9/9/9/4R4/9/9/9/9/3K5", -1, 2, false, 0, false},
    };
    for (const Case& c : cases) {
        B b;
        ASSERT_GE(b.from_fen(c.fen), 0) << c.fen;
        // A game history in which every third root move repeats a position once or twice.
        std::vector<std::string> hist = {b.to_fen(c.side)};
        int i = 0;
        for (const Move& m : b.generate_moves(c.side)) {
            // Moves 0, 3, 6 and so on are picked. As i has already advanced, move 0 is recorded
            // twice, move 3 once and move 6 twice, giving rep values of both 2 and 1.
            if (i++ % 3 != 0) continue;
            B a = b;
            a.make_move(m.from(), m.to());
            hist.push_back(a.to_fen(-c.side));
            if (i % 2) hist.push_back(a.to_fen(-c.side));
        }
        BookAI ai(nullptr);
        B work = b;
        // Ref does not work out strong mode itself, so it is set here: on in endgame mode or from
        // depth 5.
        const bool strong = c.endgame || c.depth >= 5;
        ai.best_move(work, c.side, c.depth, 1000, 0.0, 0.0, 0.0, 0.0, c.nocheck, {}, c.endgame,
                     hist, c.streak);
        Ref r;
        r.endgame = c.endgame;
        r.strong = strong;
        r.streak = c.streak;
        r.ev.set_endgame_mode(c.endgame);
        for (auto& h : hist) ++r.counts[h];
        // A side in check is searched one depth further: the last case asks for 2 and must
        // complete 3.
        const int target = b.is_in_check(c.side) ? c.depth + 1 : c.depth;
        std::vector<std::pair<double, Move>> ranked;
        B rb = b;
        for (int d = 1; d <= target; ++d) {
            ranked = r.root(rb, c.side, d, c.nocheck);
            // The best move of this depth is ordered first at the next.
            r.hint = ranked.front().second;
        }
        ASSERT_EQ(ai.last_completed_depth(), target) << c.fen;  // the search itself decided
        EXPECT_GT(r.nodes, 0);
        EXPECT_EQ(ai.last_node_count(), r.nodes) << c.fen;
        ASSERT_EQ(ai.last_ranked().size(), ranked.size());
        for (std::size_t k = 0; k < ranked.size(); ++k) {
            EXPECT_EQ(ai.last_ranked()[k].second, ranked[k].second) << c.fen << " rank " << k;
            // Compared exactly, without tolerance, so the bounds kept for weaker root moves must
            // match too.
            EXPECT_EQ(ai.last_ranked()[k].first, ranked[k].first) << c.fen << " rank " << k;
        }
    }
}
}  // namespace
}  // namespace xq
