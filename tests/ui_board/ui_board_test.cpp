// Board views: mapping in both orientations, presses, coordinate labels, piece glyphs and
// lift, move paths and trail marks, blot and ripple timings, and the effect pools over a
// long game. Time is virtual: frames come from a VirtualScheduler.
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <random>
#include <set>

#include "platform/virtual_scheduler.h"
#include "ui/board/board_view.h"
#include "ui/kit/animation_scale.h"
#include "ui/screens/game_background.h"

using namespace xq;
using namespace xq::ui;

// Drives the board widget and its parts and checks their numbers, and in the last tests their
// painted pixels. Each test builds its own objects: a board gets a VirtualScheduler, and advancing
// that by milliseconds runs its animations, while pieces, blots and ripples tested alone are
// advanced directly in seconds. Points are (x, y), but grids are indexed [row][column]. The
// animation scale outlives a test, so it is reset before each. Point is declared a metatype so
// that the press test can read it out of the spy's QVariant.
Q_DECLARE_METATYPE(xq::Point)

namespace {

// The starting position, written out (row 0 is Black's back rank).
BoardGrid start_grid() {
    // Value-initialising leaves every cell 0, an empty point, so only occupied points are written
    // below. Codes are positive for Red and negative for Black.
    BoardGrid g{};
    const int back[9] = {5, 4, 3, 2, 1, 2, 3, 4, 5};
    for (int x = 0; x < 9; ++x) {
        g[0][x] = -back[x];
        g[9][x] = back[x];
    }
    // The first index is the row, so these stand on row 2, files 1 and 7. With 18 back-rank
    // pieces, these 4 and the 10 in the loop below, the grid holds the 32 pieces that the lift
    // test counts.
    g[2][1] = g[2][7] = -6;
    g[7][1] = g[7][7] = 6;
    for (int x = 0; x < 9; x += 2) {
        g[3][x] = -7;
        g[6][x] = 7;
    }
    return g;
}

std::vector<Point> all_points() {
    std::vector<Point> out;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 9; ++x) out.push_back({x, y});
    return out;
}

QString str(Point p) {
    return QStringLiteral("(%1,%2)").arg(p.x).arg(p.y);
}

// Keeps the order of the trails, so comparing with a literal list also checks that the marks run
// from the origin towards the end.
std::vector<Point> trail_points(const MoveMarkers::Group& g) {
    std::vector<Point> out;
    for (const auto& t : g.trails) out.push_back(t.point);
    return out;
}

}  // namespace

class UiBoardTest : public QObject {
    Q_OBJECT
  private slots:
    // Runs before each slot. The selection test leaves the scale at 0, which would make every
    // later animated lift jump to its end at once.
    void init() { set_animation_scale(1.0); }

    // ---- mapping ----

    void mapping_round_trips_every_point_in_both_orientations() {
        VirtualScheduler sched;
        BoardView board(sched);
        for (bool flipped : {false, true}) {
            board.set_flipped(flipped);
            // Collects the distinct positions: two points sharing one would leave the set smaller
            // than 9 x 10 = 90.
            std::set<std::pair<double, double>> seen;
            for (Point p : all_points()) {
                const QPointF w = board.grid_to_world(p);
                QCOMPARE(board.world_to_grid(w), p);
                // Flipping is a half turn, so both axes change. Point (0, 0) is then shown at (8,
                // 9), which is 72 + 8 x 64 = 584 across and 72 + 9 x 64 = 648 down.
                const Point shown = flipped ? Point{8 - p.x, 9 - p.y} : p;
                QCOMPARE(w, QPointF(72 + shown.x * 64, 72 + shown.y * 64));
                seen.insert({w.x(), w.y()});
            }
            QCOMPARE(seen.size(), std::size_t(90));
        }
        board.set_flipped(true);
        const QPointF flipped_origin = board.grid_to_world({0, 0});
        board.set_flipped(false);
        QCOMPARE(flipped_origin, board.grid_to_world({8, 9}));
        // The size spans the outer lines without the margin: 8 gaps x 64 = 512 and 9 gaps x 64 =
        // 576.
        QCOMPARE(board.board_size(), QSizeF(512, 576));
    }

    void half_a_cell_outside_maps_off_the_board() {
        VirtualScheduler sched;
        BoardView board(sched);
        struct Case {
            QPointF world;
            Point unflipped;
        };
        // Exactly half a cell out must round away from the board: (40 - 72) / 64 = -0.5 gives -1
        // and (616 - 72) / 64 = 8.5 gives 9. At 31.9 units out the quotient is about -0.498, which
        // still belongs to the edge point.
        const Case cases[] = {
            {{72 - 32, 72 + 3 * 64}, {-1, 3}},   // left of the first file
            {{584 + 32, 72 + 3 * 64}, {9, 3}},   // right of the last file
            {{72 + 4 * 64, 72 - 32}, {4, -1}},   // above Black's back rank
            {{72 + 4 * 64, 648 + 32}, {4, 10}},  // below Red's back rank
            {{72 - 31.9, 72 - 31.9}, {0, 0}},    // just inside the corner
        };
        for (const Case& c : cases) {
            board.set_flipped(false);
            QCOMPARE(board.world_to_grid(c.world), c.unflipped);
            board.set_flipped(true);
            QCOMPARE(board.world_to_grid(c.world), (Point{8 - c.unflipped.x, 9 - c.unflipped.y}));
        }
        // Off-board stays off-board after the mirror.
        board.set_flipped(true);
        // x = 40 is half a cell left of the first file, so it maps to -1, and the mirror turns
        // that into 9, which is outside as well.
        QVERIFY(!BoardState::is_inside(board.world_to_grid({40, 100})));
    }

    void presses_report_board_points_at_any_widget_size() {
        VirtualScheduler sched;
        BoardView board(sched);
        QSignalSpy spy(&board, &BoardView::point_pressed);
        for (QSize size : {QSize(656, 720), QSize(360, 780), QSize(1920, 1080)}) {
            board.resize(size);
            for (bool flipped : {false, true}) {
                board.set_flipped(flipped);
                for (Point p : {Point{0, 0}, Point{8, 9}, Point{3, 5}, Point{7, 2}}) {
                    spy.clear();
                    // Rounding to a whole pixel moves the press by at most half a pixel on each
                    // axis, far less than the half cell that would make it report a neighbouring
                    // point.
                    QTest::mouseClick(&board, Qt::LeftButton, {}, board.grid_to_pixel(p).toPoint());
                    QCOMPARE(spy.size(), 1);
                    QCOMPARE(spy.at(0).at(0).value<Point>(), p);
                }
            }
        }
        // The art is centred and keeps its shape.
        board.resize(1920, 1080);
        const QRectF art = board.board_geometry().art_rect_pixels();
        // This widget is wider than the art's 656:720 shape, so the spare width has to be split
        // evenly instead of stretching the art.
        QVERIFY(std::abs(art.center().x() - 960) < 1.0);
        QVERIFY(std::abs(art.width() / art.height() - 656.0 / 720.0) < 1e-6);
        board.set_input_enabled(false);
        spy.clear();
        QTest::mouseClick(&board, Qt::LeftButton, {}, board.grid_to_pixel({4, 4}).toPoint());
        QCOMPARE(spy.size(), 0);
    }

    // ---- coordinate labels ----

    void file_labels_mirror_when_flipped_and_come_back() {
        VirtualScheduler sched;
        BoardView board(sched);
        // Reads one row of labels as the player sees it. y = 360 is the middle of the 720 unit
        // art, and sorting by x makes the result independent of the order in which the labels are
        // stored. The pointers are used only within one call, so a later flip can't leave them
        // stale.
        auto row = [&](bool top) {
            QStringList out;
            std::vector<const CoordinateLabels::Label*> ls;
            for (const auto& l : board.labels().labels())
                if ((l.centre.y() < 360) == top) ls.push_back(&l);
            std::sort(ls.begin(), ls.end(),
                      [](auto a, auto b) { return a->centre.x() < b->centre.x(); });
            for (auto* l : ls) out << l->text;
            return out.join(' ');
        };
        const QString arabic = "1 2 3 4 5 6 7 8 9";
        const QString chinese = QString::fromUtf8("九 八 七 六 五 四 三 二 一");
        QCOMPARE(row(true), arabic);
        QCOMPARE(row(false), chinese);
        board.set_flipped(true);
        // Each label takes the text from the opposite end of a half turn: the top left one shows
        // what stood at the bottom right, 一, so both rows change numerals and direction.
        QCOMPARE(row(true), QString::fromUtf8("一 二 三 四 五 六 七 八 九"));
        QCOMPARE(row(false), QString("9 8 7 6 5 4 3 2 1"));
        board.set_flipped(false);
        QCOMPARE(row(true), arabic);
        QCOMPARE(row(false), chinese);
    }

    void a_label_without_a_mirror_partner_keeps_its_text() {
        // The labels span (0, 0) to (100, 50), so a half turn about the centre (50, 25) swaps the
        // first two. The third would land on (70, 40), where no label lies to swap with.
        CoordinateLabels labels(
            {{{0, 0}, "a", "a"}, {{100, 50}, "b", "b"}, {{30, 10}, "lone", "lone"}});
        labels.set_flipped(true);
        QCOMPARE(labels.labels()[0].text, QString("b"));
        QCOMPARE(labels.labels()[1].text, QString("a"));
        QCOMPARE(labels.labels()[2].text, QString("lone"));
        labels.set_flipped(false);
        QCOMPARE(labels.labels()[0].text, QString("a"));
    }

    // ---- pieces ----

    void piece_glyphs_and_codes() {
        struct Row {
            int type;
            const char* red;
            const char* black;
        };
        // Types 1, 2, 3 and 7 have a glyph for each side. Types 4, 5 and 6 share one, so the sign
        // of the piece code is what tells their sides apart.
        const Row rows[] = {{1, "帥", "將"}, {2, "仕", "士"}, {3, "相", "象"}, {4, "馬", "馬"},
                            {5, "車", "車"}, {6, "砲", "砲"}, {7, "兵", "卒"}};
        for (const Row& r : rows) {
            PieceView red, black;
            red.setup(r.type, 1, {0, 9});
            black.setup(r.type, -1, {0, 0});
            QCOMPARE(red.char_text(), QString::fromUtf8(r.red));
            QCOMPARE(black.char_text(), QString::fromUtf8(r.black));
            QCOMPARE(red.piece_code(), r.type);
            QCOMPARE(black.piece_code(), -r.type);
        }
        PieceView p;
        p.setup(4, 1, {2, 3});
        // The seeds depend only on the grid point, here 1.46 + 3.51 = 4.97 and 1.82 + 4.11 = 5.93,
        // so setting a piece up on the same point gives the same seeds again.
        QCOMPARE(p.wash_seed(), 2 * 0.73 + 3 * 1.17);
        QCOMPARE(p.ring_seed(), 2 * 0.91 + 3 * 1.37);
    }

    void lift_clamps_ignores_repeats_and_shows_the_wash_above_threshold() {
        PieceView p;
        p.setup(5, -1, {0, 0});
        QSignalSpy changed(&p, &PieceView::changed);
        p.set_lift(1.7);
        QCOMPARE(p.lift(), 1.0);
        p.set_lift(-3);
        QCOMPARE(p.lift(), 0.0);
        // The two clamped calls above may have signalled a change; clearing the spy leaves only
        // what the repeated 0.0 does.
        changed.clear();
        p.set_lift(0.0);
        QCOMPARE(changed.size(), 0);
        // The threshold itself still hides the wash; it takes a lift above 0.015 to show it.
        p.set_lift(0.015);
        QVERIFY(!p.wash_visible());
        p.set_lift(0.016);
        QVERIFY(p.wash_visible());
    }

    void selection_lift_eases_out_and_restarts_from_its_height() {
        PieceView p;
        p.setup(1, 1, {4, 9});
        // The second argument asks for an animation. Without it the lift jumps to its end value,
        // with no advance needed.
        p.set_selected(true, false);
        QCOMPARE(p.lift(), 1.0);
        p.set_selected(false, false);
        QCOMPARE(p.lift(), 0.0);

        p.set_selected(true, true);
        QCOMPARE(p.lift(), 0.0);
        p.advance(0.09);  // half of 0.18 s: ease-out gives 1 - 0.5^2
        QVERIFY(std::abs(p.lift() - 0.75) < 1e-9);
        // Selecting again restarts from 0.75, not from 0.
        p.set_selected(true, true);
        QVERIFY(std::abs(p.lift() - 0.75) < 1e-9);
        // Half the time covers 0.75 of the remaining 0.25, so the lift reaches 0.9375. A restart
        // from 0 would give 0.75 again.
        p.advance(0.09);
        QVERIFY(std::abs(p.lift() - (0.75 + 0.25 * 0.75)) < 1e-9);
        p.advance(0.09);
        QCOMPARE(p.lift(), 1.0);
        QVERIFY(!p.is_animating());

        // With the animation scale at 0 the lift is set at once.
        set_animation_scale(0.0);
        p.set_selected(false, true);
        QCOMPARE(p.lift(), 0.0);
        QVERIFY(!p.is_animating());
    }

    void board_drives_the_lift_on_frames_and_then_stops() {
        VirtualScheduler sched;
        BoardView board(sched);
        board.set_pieces(start_grid());
        QCOMPARE(board.pieces().size(), std::size_t(32));
        PieceView* king = board.piece_at({4, 9});
        QVERIFY(king);
        QCOMPARE(king->char_text(), QString::fromUtf8("帥"));
        // Nothing moves yet, so no frame may be requested. Selecting with animation requests one,
        // and 400 ms is well over the 0.18 s that the lift takes.
        QCOMPARE(sched.pending(), std::size_t(0));
        king->set_selected(true, true);
        QCOMPARE(sched.pending(), std::size_t(1));
        sched.advance(400);
        QCOMPARE(king->lift(), 1.0);
        QCOMPARE(sched.pending(), std::size_t(0));  // idle board: no frames
    }

    void slides_and_moves_place_pieces() {
        VirtualScheduler sched;
        BoardView board(sched);
        board.set_pieces(start_grid());
        board.slide_piece({1, 7}, {1, 0}, 0.5);
        QVERIFY(board.is_animating());
        // The slide lasts 0.5 s, so 600 ms sees it end with some room for the frame step.
        sched.advance(600);
        QVERIFY(!board.is_animating());
        // The slide alone does not change which point holds the piece: the move is still made from
        // (1, 7). It removes the piece standing on (1, 0), so 32 becomes 31.
        board.move_piece({1, 7}, {1, 0});  // a capture: the black horse goes
        QCOMPARE(board.pieces().size(), std::size_t(31));
        QCOMPARE(board.piece_at({1, 0})->piece_code(), 6);
        QVERIFY(board.piece_at({1, 7}) == nullptr);
    }

    // ---- move paths and trail marks ----

    void move_paths() {
        struct Case {
            Point from, to;
            std::vector<Point> path;
        };
        // A path holds the points strictly between both ends, ordered from the origin. A horse's
        // path is the point one step along its longer axis: (1, 9) to (2, 7) goes two rows up, so
        // it is (1, 8). Single steps have an empty path.
        const Case cases[] = {
            {{1, 9}, {2, 7}, {{1, 8}}},  // horse, long leg vertical
            {{1, 9}, {3, 8}, {{2, 9}}},  // horse, long leg sideways
            {{7, 0}, {6, 2}, {{7, 1}}},  // horse going down
            {{2, 9}, {4, 7}, {{3, 8}}},  // elephant's eye
            {{6, 0}, {8, 2}, {{7, 1}}},
            {{4, 0}, {4, 5}, {{4, 1}, {4, 2}, {4, 3}, {4, 4}}},
            {{8, 9}, {5, 9}, {{7, 9}, {6, 9}}},  // along a row, leftwards
            {{0, 3}, {0, 4}, {}},                // one step
            {{3, 9}, {4, 8}, {}},                // advisor diagonal
            {{0, 0}, {2, 0}, {{1, 0}}},          // two steps along a row
        };
        for (const Case& c : cases) {
            // The vectors are compared with == because the failure text then names the move, which
            // is more use than the bare lists.
            QVERIFY2(path_points(c.from, c.to) == c.path, qPrintable(str(c.from) + str(c.to)));
        }
    }

    void trail_marks_skip_occupied_path_points() {
        VirtualScheduler sched;
        BoardView board(sched);
        MoveMarkers& m = board.markers();
        // A cannon captures along a column from row 0 to row 5 over a screen on row 3.
        BoardGrid g{};
        // The grid is the position after the move, so the cannon already stands on its end point.
        // Of the path rows 1 to 4, row 3 is occupied and gets no mark, which leaves 1, 2 and 4.
        g[5][4] = -6;  // the cannon after the capture
        g[3][4] = 7;   // the screen
        m.begin_move({4, 0}, -1);
        m.set_last_move({4, 0}, {4, 5}, &g, -1);
        QVERIFY(trail_points(*m.group(-1)) == (std::vector<Point>{{4, 1}, {4, 2}, {4, 4}}));
        // Without a position every path point is marked.
        m.set_last_move({4, 0}, {4, 5});
        // With no side given the move lands in group 1, so Black's group from above is not the one
        // read here.
        QCOMPARE(m.group(1)->trails.size(), std::size_t(4));
        // The horse's leg.
        BoardGrid h{};
        h[7][2] = 4;
        m.set_last_move({1, 9}, {2, 7}, &h);
        QVERIFY(trail_points(*m.group(1)) == (std::vector<Point>{{1, 8}}));
        // The origin and the marked point both enter the seed: 0.73 + 10.53 + 0.31 + 1.52 = 13.09.
        // Marks of one move therefore get different seeds.
        QCOMPARE(m.group(1)->trails[0].seed, 1 * 0.73 + 9 * 1.17 + 1 * 0.31 + 8 * 0.19);
    }

    void last_move_without_begin_shows_origin_and_end() {
        VirtualScheduler sched;
        BoardView board(sched);
        MoveMarkers& m = board.markers();
        m.set_last_move({1, 9}, {2, 7}, nullptr, 1);
        const auto* g = m.group(1);
        QVERIFY(g);
        // With no group begun, set_last_move has to make the origin blot as well. The checks below
        // rely on the origin coming first and the end second.
        QCOMPARE(g->blots.size(), std::size_t(2));
        QVERIFY(g->blots[0]->is_origin());
        QCOMPARE(g->blots[0]->grid(), (Point{1, 9}));
        QCOMPARE(g->blots[0]->seed(), 1 * 0.47 + 9 * 0.83);
        QCOMPARE(g->blots[0]->surface_size(), 132.0);
        QVERIFY(!g->blots[1]->is_origin());
        QCOMPARE(g->blots[1]->grid(), (Point{2, 7}));
        QCOMPARE(g->blots[1]->seed(), 2 * 0.61 + 7 * 0.97 + 4.0);
        QCOMPARE(g->blots[1]->surface_size(), 92.0);
        QCOMPARE(m.last_from(), (Point{1, 9}));
        QCOMPARE(m.last_to(), (Point{2, 7}));

        // begin_move then set_last_move completes the same group: one origin, one end.
        m.begin_move({7, 0}, -1);
        // The side and origin match the group just begun, so only the end blot is added. Red's
        // group is left alone, which is why nothing is fading.
        m.set_last_move({7, 0}, {6, 2}, nullptr, -1);
        QCOMPARE(m.group(-1)->blots.size(), std::size_t(2));
        QCOMPARE(m.fading_groups(), std::size_t(0));

        // A new move of Red fades the old group out over 0.95 s.
        m.begin_move({2, 7}, 1);
        QCOMPARE(m.fading_groups(), std::size_t(1));
        sched.advance(480);
        QCOMPARE(m.fading_groups(), std::size_t(1));
        // 480 + 500 = 980 ms, just past the 950 ms fade; at 480 ms the group still had to be
        // there.
        sched.advance(500);
        QCOMPARE(m.fading_groups(), std::size_t(0));
        // The faded group's origin and end blots have gone to the pool for reuse.
        QCOMPARE(m.ink_pool_size(), std::size_t(2));

        m.clear_last_move();
        QCOMPARE(m.last_from(), Point{});
        // The groups stop being current at once, while their blots go on fading: Red's, which was
        // only begun, and Black's complete one make the two counted below.
        QVERIFY(m.group(1) == nullptr && m.group(-1) == nullptr);
        QCOMPARE(m.fading_groups(), std::size_t(2));
    }

    void targets_and_hint() {
        VirtualScheduler sched;
        BoardView board(sched);
        MoveMarkers& m = board.markers();
        m.set_targets({{1, 2}, {2, 2}}, {{4, 3}});
        QCOMPARE(m.move_targets().size(), std::size_t(2));
        QCOMPARE(m.capture_targets().size(), std::size_t(1));
        // A new call replaces both lists, so the old capture target must go even though the new
        // capture list is empty.
        m.set_targets({{5, 5}}, {});
        QCOMPARE(m.move_targets(), (std::vector<Point>{{5, 5}}));
        QVERIFY(m.capture_targets().empty());
        m.clear();
        QVERIFY(m.move_targets().empty());
        m.set_hint({1, 7}, {4, 7});
        // There is a single hint, so the second call replaces the first instead of adding to it.
        m.set_hint({7, 7}, {4, 7});
        QCOMPARE(m.hint()->first, (Point{7, 7}));
        m.clear_hint();
        QVERIFY(!m.hint());
    }

    // ---- blots and ripples ----

    void blot_timings() {
        MoveInk origin, end;
        origin.setup({0, 0}, Qt::red, 1.0, true);
        end.setup({0, 0}, Qt::red, 1.0, false);
        origin.advance(0.21);
        end.advance(0.21);
        QVERIFY(std::abs(origin.appearance() - 0.5) < 1e-9);
        // The end blot runs once over 3.2 s: 0.21 / 3.2 is about 0.066. The origin blot repeats
        // its cycle, so it never settles.
        QVERIFY(std::abs(end.progress() - 0.21 / 3.2) < 1e-9);
        origin.advance(10.0);  // 10.21 s × 0.14 = 1.4294 cycles
        QVERIFY(std::abs(origin.progress() - (10.21 * 0.14 - 1.0)) < 1e-9);
        QCOMPARE(origin.appearance(), 1.0);
        // 0.21 + 3.0 = 3.21 s is just beyond 3.2 s, so the progress has to be held at 1.
        end.advance(3.0);
        QCOMPARE(end.progress(), 1.0);
        QVERIFY(end.is_settled() && !origin.is_settled());

        MoveInk slow(true);  // phones: at most 20 updates a second, nothing lost
        slow.setup({0, 0}, Qt::black, 2.0, false);
        // A step of 0.03 s is below the 0.05 s between updates, so it is kept back and advance
        // returns false. The next one brings the sum to 0.06 s, which is applied whole.
        QVERIFY(!slow.advance(0.03));
        QCOMPARE(slow.elapsed(), 0.0);
        QVERIFY(slow.advance(0.03));
        QVERIFY(std::abs(slow.elapsed() - 0.06) < 1e-12);
    }

    void ripple_lasts_its_duration_and_announces_the_end() {
        WaterRipple r;
        QSignalSpy done(&r, &WaterRipple::finished);
        r.setup({200, 300}, 1.5, -1);
        QCOMPARE(r.phase_offset(), std::abs(std::sin(200 * 0.17 + 300 * 0.09)));
        QCOMPARE(r.surface_size(), 540.0);
        QCOMPARE(r.side(), -1);
        // Half way after 1.05 s means a duration of 2.1 s. The steps below stop at 2.05 s, still
        // running, and then at 2.11 s, finished.
        r.advance(1.05);
        QVERIFY(std::abs(r.progress() - 0.5) < 1e-9);
        QVERIFY(r.is_visible());
        r.advance(1.0);
        QCOMPARE(done.size(), 0);
        r.advance(0.06);
        QCOMPARE(done.size(), 1);
        QVERIFY(!r.is_visible());
        QCOMPARE(r.progress(), 1.0);
        r.advance(1.0);
        QCOMPARE(done.size(), 1);  // announced once
    }

    void pools_stay_bounded_over_a_thousand_moves() {
        VirtualScheduler sched;
        BoardView board(sched);
        board.resize(400, 440);
        MoveMarkers& m = board.markers();
        // A fixed seed repeats the same moves and pauses on each run, so a failure can be
        // reproduced. The points are random and need not form legal moves, since the markers take
        // any pair.
        std::mt19937 rng(11);
        std::uniform_int_distribution<int> col(0, 8), row(0, 9), pause(0, 1400);
        std::size_t peak_inks = 0, peak_ripples = 0;
        int side = 1;
        for (int i = 0; i < 1000; ++i) {
            const Point from{col(rng), row(rng)}, to{col(rng), row(rng)};
            // Every seventh move skips begin_move, so the path where set_last_move makes the whole
            // group is worked too.
            if (i % 7 == 3) {
                m.set_last_move(from, to, nullptr, side);  // without begin_move
            } else {
                m.begin_move(from, side);
                m.set_last_move(from, to, nullptr, side);
            }
            m.show_water_ripple(to, 1.0, side);
            if (i % 50 == 0) m.show_water_ripple(from, 0.6, -side);  // a second one at once
            // The peaks are taken before the clock advances, while this move's blots and ripple
            // are still alive.
            peak_inks = std::max(peak_inks, m.live_inks());
            peak_ripples = std::max(peak_ripples, m.live_ripples());
            if (i % 97 == 0) m.clear_last_move();
            if (i % 31 == 0) m.prepare_for_move(-side);
            sched.advance(pause(rng));
            // The cap limits the idle objects kept for reuse, not the live ones; the peaks checked
            // after the loop go above it.
            QVERIFY(m.ink_pool_size() <= MoveMarkers::INK_POOL_CAP);
            QVERIFY(m.ripple_pool_size() <= MoveMarkers::RIPPLE_POOL_CAP);
            side = -side;
        }
        // 3 s outlasts the last ripple and the 0.95 s fade, so whatever was still running has
        // ended before the counts are read.
        sched.advance(3000);
        QCOMPARE(m.live_ripples(), std::size_t(0));
        QCOMPARE(m.fading_groups(), std::size_t(0));
        QVERIFY(m.ink_pool_size() <= MoveMarkers::INK_POOL_CAP);
        QVERIFY(m.ripple_pool_size() <= MoveMarkers::RIPPLE_POOL_CAP);
        // If the live count had never passed the cap, the bounds above would hold without surplus
        // objects ever coming back to a full pool.
        QVERIFY(peak_inks > MoveMarkers::INK_POOL_CAP);  // the pools were really tested
        QVERIFY(peak_ripples > MoveMarkers::RIPPLE_POOL_CAP);

        // At a steady pace (a move a second, as with the slide and the wait) a long game
        // makes no new effect objects once the pools are warm.
        for (int i = 0; i < 10; ++i) {
            m.begin_move({i % 9, 9}, side);
            m.set_last_move({i % 9, 9}, {i % 9, 8}, nullptr, side);
            m.show_water_ripple({i % 9, 8}, 1.0, side);
            sched.advance(1000);
            side = -side;
        }
        // Both are running totals of objects made. Taken after the ten warm-up moves, they must
        // not grow over the next 300, which shows that blots and ripples come from the pools.
        const std::size_t inks = m.created_inks(), ripples = m.created_ripples();
        for (int i = 0; i < 300; ++i) {
            const Point from{col(rng), row(rng)}, to{col(rng), row(rng)};
            m.begin_move(from, side);
            m.set_last_move(from, to, nullptr, side);
            m.show_water_ripple(to, 1.0, side);
            // The wait is 1000 to 1700 ms, never shorter than in the warm-up, so effects overlap
            // no more than they did there.
            sched.advance(1000 + pause(rng) / 2);
            side = -side;
        }
        QCOMPARE(m.created_inks(), inks);
        QCOMPARE(m.created_ripples(), ripples);
    }

    // ---- painting ----

    void flipped_board_draws_reds_king_at_the_top() {
        VirtualScheduler sched;
        BoardView board(sched);
        board.resize(656, 720);
        BoardGrid g{};
        g[9][4] = 1;  // Red's king alone
        board.set_pieces(g);
        // Red has to lead both other channels by more than 60, so the brownish colours of a board
        // are not counted as long as their lead is smaller.
        auto reddish = [](QColor c) { return c.red() > c.green() + 60 && c.red() > c.blue() + 60; };
        // Counts reddish pixels in a 41 x 41 square. The widget has the art's own size of 656 x
        // 720, so board units serve directly as image pixels; another size would need
        // grid_to_pixel.
        auto red_pixels_near = [&](QPointF c) {
            const QImage img = board.grab().toImage();
            int n = 0;
            for (int dy = -20; dy <= 20; ++dy)
                for (int dx = -20; dx <= 20; ++dx)
                    n += reddish(img.pixelColor(int(c.x()) + dx, int(c.y()) + dy));
            return n;
        };
        QVERIFY(red_pixels_near({72 + 4 * 64, 648}) > 30);
        // The empty opposite point must give exactly 0. That also shows that the bare board does
        // not pass as red.
        QCOMPARE(red_pixels_near({72 + 4 * 64, 72}), 0);
        board.set_flipped(true);
        QVERIFY(red_pixels_near({72 + 4 * 64, 72}) > 30);
        QCOMPARE(red_pixels_near({72 + 4 * 64, 648}), 0);
    }

    void hint_leaves_the_origin_piece_glyph_clear() {
        // The hint ring goes round the piece; the glyph and the disc inside it look the
        // same with and without the hint.
        VirtualScheduler sched;
        BoardView board(sched);
        board.resize(656, 720);
        BoardGrid g{};
        g[9][4] = 1;
        g[7][1] = 6;  // a Red cannon on its start point
        g[0][4] = -1;
        board.set_pieces(g);
        // Point (1, 7) in pixels: 72 + 64 = 136 across and 72 + 448 = 520 down.
        const QPoint centre(72 + 1 * 64, 72 + 7 * 64);
        const QImage before = board.grab().toImage();
        board.markers().set_hint({1, 7}, {4, 7});
        // The clock is not advanced between the two pictures, so the hint is all that can differ
        // and the pixels may be compared exactly.
        const QImage after = board.grab().toImage();
        int changed = 0, ring = 0;
        // The corners of this square lie about 18 x 1.41 = 25 pixels from the centre, inside the
        // 30 to 36 pixels where the ring is looked for below.
        for (int dy = -18; dy <= 18; ++dy) {
            for (int dx = -18; dx <= 18; ++dx) {
                changed +=
                    before.pixel(centre + QPoint(dx, dy)) != after.pixel(centre + QPoint(dx, dy));
            }
        }
        for (int dx = 30; dx <= 36; ++dx)
            ring += before.pixel(centre + QPoint(dx, 0)) != after.pixel(centre + QPoint(dx, 0));
        QCOMPARE(changed, 0);
        QVERIFY(ring > 0);  // the ring itself shows
    }

    void background_has_edge_lines_and_is_not_flat() {
        GameBackground bg;
        bg.resize(360, 780);
        const QImage img = bg.grab().toImage();
        const QColor top = img.pixelColor(180, 0), mid = img.pixelColor(180, 300);
        QVERIFY(top.lightness() < mid.lightness());
        // Lightness is a whole number, so "less than the other plus 1" means the bottom row may
        // equal the row nine pixels above it but not be lighter.
        QVERIFY(img.pixelColor(180, 779).lightness() < img.pixelColor(180, 770).lightness() + 1);
        bg.set_quality(0.0);
        // The lowest quality has to change the picture; an equal image would mean the setting has
        // no effect on what is painted.
        const QImage low = bg.grab().toImage();
        QVERIFY(low != img);
    }

    // The ridges of the mist ranges are smooth at the large sizes where straight runs
    // between crests showed as hard corners: walking a ridge in half-pixel steps, its
    // direction never jumps.
    void background_ridges_have_no_corners() {
        for (QSizeF s : {QSizeF(1080, 2340), QSizeF(1920, 1080), QSizeF(3840, 2160)}) {
            for (int range = 0; range < 3; ++range) {
                const QPainterPath ridge = mountain_ridge(s.width(), s.height(), range);
                // The ridge must run from the left edge to the right one, or a gap would show at a
                // side.
                QVERIFY(std::abs(ridge.pointAtPercent(0).x()) < 1e-6);
                QVERIFY(std::abs(ridge.pointAtPercent(1).x() - s.width()) < 1e-6);
                // Half a pixel of path length per step. The sizes used here give thousands of
                // steps, so dividing by the count below is sound.
                const int steps = int(ridge.length() / 0.5);
                double worst = 0;
                QPointF a = ridge.pointAtPercent(0), b = ridge.pointAtPercent(1.0 / steps);
                for (int i = 2; i <= steps; ++i) {
                    const QPointF c = ridge.pointAtPercent(double(i) / steps);
                    // The angle between two successive chords. std::remainder brings it into -180
                    // to 180 degrees: directions of 179 and -179 differ by 358 as plain numbers
                    // but by a turn of only 2.
                    const double turn =
                        std::abs(std::remainder(std::atan2(c.y() - b.y(), c.x() - b.x()) -
                                                    std::atan2(b.y() - a.y(), b.x() - a.x()),
                                                2 * M_PI));
                    worst = std::max(worst, turn);
                    // Moves the window of three points on by one, so each chord is compared with
                    // the one directly before it.
                    a = b;
                    b = c;
                }
                // Only the sharpest turn of a ridge counts, so a single corner of 20 degrees or
                // more fails however smooth the rest is.
                QVERIFY2(worst < 20.0 * M_PI / 180.0,
                         qPrintable(QStringLiteral("%1x%2 range %3: %4 degrees")
                                        .arg(s.width())
                                        .arg(s.height())
                                        .arg(range)
                                        .arg(worst * 180 / M_PI)));
            }
        }
    }
};

// The generated main creates the application object that the widgets and their painting need.
QTEST_MAIN(UiBoardTest)
#include "ui_board_test.moc"
