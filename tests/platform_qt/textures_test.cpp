// The generated pictures: reproducible, seamless where they tile, and looking like what
// they stand for (light paper, a darker ink landscape), plus the packaged copies.
#include "textures.h"

#include <QImage>
#include <QTest>
#include <cmath>

namespace xq {

namespace {
double lum(QRgb c) {
    return 0.299 * qRed(c) + 0.587 * qGreen(c) + 0.114 * qBlue(c);
}

// Mean luminance step across the seam (last column to first) against the mean step
// between neighbouring columns inside the picture: about 1 when seamless; two unrelated
// columns of these pictures give 1.5 to 2.3.
double seam_ratio(const QImage& img, bool horizontal) {
    const int w = img.width(), h = img.height();
    const int n = horizontal ? w : h, m = horizontal ? h : w;
    auto px = [&](int i, int j) { return lum(horizontal ? img.pixel(i, j) : img.pixel(j, i)); };
    double seam = 0, inside = 0;
    for (int j = 0; j < m; ++j) {
        seam += std::fabs(px(n - 1, j) - px(0, j));
        for (int i = 1; i < n; ++i) inside += std::fabs(px(i, j) - px(i - 1, j));
    }
    return (seam / m) / (inside / (static_cast<double>(m) * (n - 1)));
}

struct Stats {
    double mean = 0, sd = 0, min = 255;
};
Stats stats(const QImage& img) {
    Stats s;
    double sum = 0, sq = 0;
    const double n = static_cast<double>(img.width()) * img.height();
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const double l = lum(img.pixel(x, y));
            sum += l;
            sq += l * l;
            s.min = std::min(s.min, l);
        }
    s.mean = sum / n;
    s.sd = std::sqrt(std::max(0.0, sq / n - s.mean * s.mean));
    return s;
}
}  // namespace

class TexturesTest : public QObject {
    Q_OBJECT
  private slots:
    void same_seed_same_picture() {
        QCOMPARE(textures::paper_grain(64, 5), textures::paper_grain(64, 5));
        QVERIFY(textures::paper_grain(64, 5) != textures::paper_grain(64, 6));
        QCOMPARE(textures::bamboo_grain(128, 20, 1), textures::bamboo_grain(128, 20, 1));
    }

    void papers_are_light_quiet_and_seamless() {
        for (const QImage& img : {textures::paper_grain(256, 3), textures::board_paper(256, 3)}) {
            const Stats s = stats(img);
            QVERIFY2(s.mean > 200, qPrintable(QString::number(s.mean)));
            QVERIFY(s.sd > 0.8);  // not a flat fill
            QVERIFY(s.sd < 14);   // but calm enough to write on
            QVERIFY2(seam_ratio(img, true) < 1.3,
                     qPrintable(QString::number(seam_ratio(img, true))));
            QVERIFY(seam_ratio(img, false) < 1.3);
        }
        // The board's paper is the warmer, older one.
        QVERIFY(stats(textures::board_paper(128, 1)).mean <
                stats(textures::paper_grain(128, 1)).mean);
    }

    void bamboo_tiles_along_its_length_and_has_grain() {
        const QImage img = textures::bamboo_grain(512, 70, 9);
        QVERIFY(seam_ratio(img, true) < 1.3);
        const Stats s = stats(img);
        QVERIFY(s.mean > 120 && s.mean < 220);
        QVERIFY(s.sd > 1.5);
        // Fibres run along the slip: rows differ from each other more than columns do.
        double along = 0, across = 0;
        for (int y = 1; y < img.height(); ++y)
            for (int x = 1; x < img.width(); ++x) {
                along += std::fabs(lum(img.pixel(x, y)) - lum(img.pixel(x - 1, y)));
                across += std::fabs(lum(img.pixel(x, y)) - lum(img.pixel(x, y - 1)));
            }
        QVERIFY(across > along);
    }

    void landscape_has_ink_below_a_light_sky() {
        const QImage img = textures::menu_shanshui(400, 300, 2);
        const Stats s = stats(img);
        QVERIFY(s.min < 140);  // ink somewhere
        QVERIFY(s.sd > 10);
        const Stats sky = stats(img.copy(0, 0, 400, 60));
        const Stats hills = stats(img.copy(0, 150, 400, 100));
        QVERIFY(sky.mean > 225);
        QVERIFY(hills.mean < sky.mean - 15);
    }

    void packaged_pictures_are_built() {
        const QString dir = QStringLiteral(XQ_BINARY_DIR "/assets/");
        const struct {
            const char* file;
            int w, h;
        } files[] = {{"textures/paper_grain.png", 512, 512},
                     {"textures/board_paper.png", 512, 512},
                     {"bamboo_grain.png", 1024, 140},
                     {"menu_shanshui.png", 1600, 1200}};
        for (const auto& f : files) {
            const QImage img(dir + f.file);
            QVERIFY2(!img.isNull(), f.file);
            QCOMPARE(img.size(), QSize(f.w, f.h));
        }
    }
};

}  // namespace xq

QTEST_GUILESS_MAIN(xq::TexturesTest)
#include "textures_test.moc"
