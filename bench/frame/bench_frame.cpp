// Paint-time benchmark of BoardView: 32 pieces, one selected with targets, both sides'
// last-move ink and two ripples at 1080 x 1920. Every frame advances the effects by 16 ms
// of virtual time and repaints the whole board into an image, as a full-window redraw.
// Options: --frames N (default 400), --out FILE.png (saves the last frame).
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "platform/virtual_scheduler.h"
#include "ui/board/board_view.h"

using namespace xq;
using namespace xq::ui;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    int frames = 400;
    QString out;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == "--frames") frames = std::max(10, args[i + 1].toInt());
        if (args[i] == "--out") out = args[i + 1];
    }

    VirtualScheduler sched;
    BoardView board(sched);
    board.resize(1080, 1920);
    BoardGrid g{};
    const int back[9] = {5, 4, 3, 2, 1, 2, 3, 4, 5};
    for (int x = 0; x < 9; ++x) {
        g[0][x] = -back[x];
        g[9][x] = back[x];
    }
    g[2][1] = g[2][7] = -6;
    g[7][1] = g[7][7] = 6;
    for (int x = 0; x < 9; x += 2) {
        g[3][x] = -7;
        g[6][x] = 7;
    }
    board.set_pieces(g);
    board.markers().begin_move({7, 0}, -1);
    board.markers().set_last_move({7, 0}, {6, 2}, &g, -1);
    board.markers().set_last_move({1, 9}, {2, 7}, &g, 1);
    board.piece_at({7, 7})->set_selected(true, false);
    board.markers().set_targets({{7, 6}, {7, 5}, {7, 4}, {7, 3}, {8, 7}, {6, 7}, {5, 7}}, {{7, 0}});
    board.markers().set_hint({1, 7}, {4, 7});

    QImage image(board.size(), QImage::Format_ARGB32_Premultiplied);
    std::vector<double> ms;
    ms.reserve(frames);
    for (int i = 0; i < frames + 20; ++i) {
        // Two ripples alive at every moment: a new pair each 1.5 s of virtual time.
        if (i % 94 == 0) {
            board.markers().show_water_ripple({2, 7}, 1.0, 1);
            board.markers().show_water_ripple({6, 2}, 1.0, -1);
        }
        sched.advance(16);
        image.fill(Qt::transparent);
        const auto t0 = std::chrono::steady_clock::now();
        {
            QPainter p(&image);
            board.render(&p);
        }
        const auto t1 = std::chrono::steady_clock::now();
        if (i >= 20) ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    if (!out.isEmpty()) image.save(out);
    double sum = 0;
    for (double v : ms) sum += v;
    std::sort(ms.begin(), ms.end());
    const double mean = sum / ms.size();
    const double p95 = ms[std::min(ms.size() - 1, std::size_t(ms.size() * 0.95))];
    std::printf("frames: %zu at 1080x1920, pieces %zu, ripples alive %zu\n", ms.size(),
                board.pieces().size(), board.markers().live_ripples());
    std::printf("mean: %.3f ms\np95: %.3f ms (%.2f of the 8 ms goal)\n", mean, p95, p95 / 8.0);
    std::printf("frame: %.3f\n", p95);
    return 0;
}
