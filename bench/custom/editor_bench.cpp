// One change on the editor board as a player makes it: a placement through the board's
// rules, the whole-position check the editor runs before saving, and the redraw of the
// board widget (drawn into an image off screen, at a phone's and a desktop's size).
// Prints the median and the 95th percentile per size and the ratio of the worse p95 to
// the 4 ms goal; the last line is "editor change p95: <ms>".
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "endgames/custom_endgames.h"
#include "ui/kit/fonts.h"
#include "ui/screens/editor_board.h"

namespace {

using Clock = std::chrono::steady_clock;

double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(p * v.size()))];
}

// `changes` placements on a board of `size`, alternating two pieces over a set of points
// so every change really changes the position (and now and then replaces a piece).
std::vector<double> run(QSize size, int changes) {
    xq::ui::EditorBoard board;
    board.resize(size);
    QImage frame(size, QImage::Format_ARGB32_Premultiplied);
    board.render(&frame);  // the board art is drawn once per size
    const xq::Point points[] = {{0, 0}, {8, 0}, {1, 2}, {7, 2}, {0, 4}, {8, 4}, {2, 3}, {6, 3}};
    std::vector<double> ms;
    ms.reserve(changes);
    int sink = 0;
    for (int i = 0; i < changes; ++i) {
        const int code = (i / 8) % 2 == 0 ? xq::BoardState::CHARIOT : -xq::BoardState::HORSE;
        const xq::Point at = points[i % 8];
        const auto t0 = Clock::now();
        board.model().place_piece(code, at);
        sink += static_cast<int>(xq::CustomEndgames::validate_fen(board.model().fen()).size());
        QPainter p(&frame);
        board.render(&p);
        p.end();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        if (board.model().count(code) >= 2)
            board.model().reset_position(xq::CustomEndgames::DEFAULT_FEN);
    }
    if (sink < 0) std::printf("%d\n", sink);
    // A figure from a board that drew nothing would mean nothing.
    if (frame.pixelColor(size.width() / 2, size.height() / 2).alpha() == 0) {
        std::fprintf(stderr, "the board drew nothing at %dx%d\n", size.width(), size.height());
        std::exit(1);
    }
    return ms;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (const QByteArray dir = qgetenv("XQ_ASSETS"); !dir.isEmpty())
        xq::ui::Fonts::set_assets_dir(QString::fromLocal8Bit(dir));
    double worst = 0;
    for (const QSize size : {QSize(360, 400), QSize(1000, 700)}) {
        run(size, 50);  // warm the glyph and piece caches
        const std::vector<double> ms = run(size, 600);
        const double p95 = percentile(ms, 0.95);
        worst = std::max(worst, p95);
        std::printf("editor change at %dx%d: %.3f ms median, %.3f ms p95 (%.3f of the 4 ms goal)\n",
                    size.width(), size.height(), percentile(ms, 0.5), p95, p95 / 4.0);
    }
    std::printf("editor change p95: %.3f ms (%.3f of the 4 ms goal)\n", worst, worst / 4.0);
    return 0;
}
