// Index: random numbers; tileable noise; fibres; paper; board paper; bamboo; landscape.
#include "textures.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <vector>

namespace xq::textures {

namespace {

constexpr double PI = 3.14159265358979323846;

// splitmix64: the same stream on every compiler (std distributions are not portable).
class Rng {
  public:
    explicit Rng(std::uint64_t seed) : _s(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (_s += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    double uniform() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
    double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }

  private:
    std::uint64_t _s;
};

// Value noise on a lattice that wraps every `period` cells, summed over octaves: a field
// in 0..1 that tiles an image of `w` x `h` pixels when the periods divide it.
class TileNoise {
  public:
    TileNoise(int w, int h, int cells_x, int cells_y, int octaves, std::uint64_t seed)
        : _w(w), _h(h) {
        Rng rng(seed);
        for (int o = 0; o < octaves; ++o) {
            Layer l{cells_x << o, cells_y << o, {}};
            l.v.resize(static_cast<std::size_t>(l.cx) * l.cy);
            for (double& x : l.v) x = rng.uniform();
            _layers.push_back(std::move(l));
        }
    }
    double at(double x, double y) const {
        double sum = 0, amp = 1, total = 0;
        for (const Layer& l : _layers) {
            sum += amp * sample(l, x / _w * l.cx, y / _h * l.cy);
            total += amp;
            amp *= 0.5;
        }
        return sum / total;
    }

  private:
    struct Layer {
        int cx, cy;
        std::vector<double> v;
    };
    static double smooth(double t) { return t * t * (3 - 2 * t); }
    static double sample(const Layer& l, double x, double y) {
        const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
        const double fx = smooth(x - x0), fy = smooth(y - y0);
        auto v = [&](int i, int j) {
            i = ((i % l.cx) + l.cx) % l.cx;
            j = ((j % l.cy) + l.cy) % l.cy;
            return l.v[static_cast<std::size_t>(j) * l.cx + i];
        };
        const double a = v(x0, y0) + (v(x0 + 1, y0) - v(x0, y0)) * fx;
        const double b = v(x0, y0 + 1) + (v(x0 + 1, y0 + 1) - v(x0, y0 + 1)) * fx;
        return a + (b - a) * fy;
    }
    int _w, _h;
    std::vector<Layer> _layers;
};

QRgb mix(QColor base, double shade, double grain) {
    // shade: -1 darker .. +1 lighter; grain: small per-pixel jitter.
    auto ch = [&](int c) {
        double v = c * (1.0 + 0.09 * shade) + grain;
        return std::clamp(static_cast<int>(std::lround(v)), 0, 255);
    };
    return qRgb(ch(base.red()), ch(base.green()), ch(base.blue()));
}

// Paper fibres: thin, slightly curved strokes, drawn nine times shifted by the image size
// so those that cross an edge come back on the other side.
void draw_fibres(QImage& img, Rng& rng, int count, double min_len, double max_len, QColor light,
                 QColor dark) {
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const int w = img.width(), h = img.height();
    for (int i = 0; i < count; ++i) {
        const double x = rng.range(0, w), y = rng.range(0, h);
        const double len = rng.range(min_len, max_len), angle = rng.range(0, PI);
        const double bend = rng.range(-0.35, 0.35) * len;
        QPainterPath path(QPointF(0, 0));
        path.quadTo(QPointF(len / 2, bend), QPointF(len, rng.range(-0.1, 0.1) * len));
        QColor c = rng.uniform() < 0.7 ? light : dark;
        c.setAlphaF(static_cast<float>(rng.range(0.10, 0.32)));
        p.setPen(QPen(c, rng.range(0.5, 1.3), Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        for (int dx = -1; dx <= 1; ++dx) {
            for (int dy = -1; dy <= 1; ++dy) {
                p.save();
                p.translate(x + dx * w, y + dy * h);
                p.rotate(angle * 180 / PI);
                p.drawPath(path);
                p.restore();
            }
        }
    }
}

}  // namespace

QImage paper_grain(int size, std::uint64_t seed) {
    Rng rng(seed);
    QImage img(size, size, QImage::Format_RGB32);
    const TileNoise clouds(size, size, 4, 4, 5, rng.next());
    const TileNoise fine(size, size, 64, 64, 2, rng.next());
    const QColor base(0xF3, 0xEC, 0xDC);
    for (int y = 0; y < size; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < size; ++x) {
            const double shade = (clouds.at(x, y) - 0.5) * 0.9 + (fine.at(x, y) - 0.5) * 0.5;
            row[x] = mix(base, shade, rng.range(-2.5, 2.5));
        }
    }
    draw_fibres(img, rng, size * 3 / 2, 6, 28, QColor(0xFF, 0xFD, 0xF6), QColor(0xB8, 0xA8, 0x88));
    return img;
}

QImage board_paper(int size, std::uint64_t seed) {
    Rng rng(seed);
    QImage img(size, size, QImage::Format_RGB32);
    const TileNoise clouds(size, size, 3, 3, 5, rng.next());
    const TileNoise stains(size, size, 6, 6, 3, rng.next());
    const TileNoise fine(size, size, 96, 96, 2, rng.next());
    const QColor base(0xE9, 0xDA, 0xB9);
    for (int y = 0; y < size; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < size; ++x) {
            double shade = (clouds.at(x, y) - 0.5) * 1.1 + (fine.at(x, y) - 0.5) * 0.45;
            // Faint tea-coloured stains where the stain field peaks.
            const double s = stains.at(x, y);
            if (s > 0.62) shade -= (s - 0.62) * 2.2;
            row[x] = mix(base, shade, rng.range(-3.0, 3.0));
        }
    }
    draw_fibres(img, rng, size * 2, 8, 36, QColor(0xF8, 0xEF, 0xD8), QColor(0xA0, 0x8A, 0x62));
    return img;
}

QImage bamboo_grain(int width, int height, std::uint64_t seed) {
    Rng rng(seed);
    QImage img(width, height, QImage::Format_RGB32);
    // Across the slip: a profile of fibre bands (darker and lighter lines); along it,
    // slow variation that wraps around the length so the strip tiles end to end.
    std::vector<double> across(static_cast<std::size_t>(height));
    double band = 0;
    for (int y = 0; y < height; ++y) {
        band += rng.range(-0.35, 0.35);
        band *= 0.8;
        across[y] = band + (rng.uniform() < 0.06 ? rng.range(-1.4, -0.6) : 0.0);
    }
    const TileNoise along(width, height, 8, 1, 4, rng.next());
    const TileNoise streak(width, height, 3, 2, 3, rng.next());
    const QColor base(0xD2, 0xB0, 0x72);
    const double node_x = width * 0.37;
    for (int y = 0; y < height; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(img.scanLine(y));
        // Rounded slip: a little darker towards both long edges.
        const double v = (y + 0.5) / height * 2 - 1;
        const double edge = -0.9 * v * v * v * v;
        for (int x = 0; x < width; ++x) {
            double shade = across[y] * 0.6 + (along.at(x, y) - 0.5) * 1.1 + edge;
            const double st = streak.at(x, y);
            if (st > 0.6) shade -= (st - 0.6) * 2.5;
            // One faint node ring across the slip.
            const double d = std::fabs(x - node_x);
            if (d < 6) shade -= 0.5 * (1 - d / 6);
            row[x] = mix(base, shade, rng.range(-2.0, 2.0));
        }
    }
    return img;
}

QImage menu_shanshui(int width, int height, std::uint64_t seed) {
    Rng rng(seed);
    QImage img(width, height, QImage::Format_RGB32);
    // Sky: paper white at the top warming towards the horizon.
    for (int y = 0; y < height; ++y) {
        const double t = static_cast<double>(y) / height;
        const QColor c =
            QColor::fromRgbF(0.965f - 0.03f * t, 0.950f - 0.04f * t, 0.915f - 0.05f * t);
        QRgb* row = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < width; ++x) row[x] = c.rgb();
    }
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // A pale cinnabar sun.
    QRadialGradient sun(QPointF(width * 0.72, height * 0.22), width * 0.07);
    sun.setColorAt(0, QColor(0xC8, 0x4B, 0x31, 70));
    sun.setColorAt(0.8, QColor(0xC8, 0x4B, 0x31, 40));
    sun.setColorAt(1, QColor(0xC8, 0x4B, 0x31, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(sun);
    p.drawEllipse(QPointF(width * 0.72, height * 0.22), width * 0.07, width * 0.07);

    // Ridges from far to near: each is a midpoint-displacement line, filled with ink
    // that fades downwards into a band of mist; nearer ridges are darker and rougher.
    const int layers = 5;
    for (int k = 0; k < layers; ++k) {
        const double depth = static_cast<double>(k) / (layers - 1);  // 0 far .. 1 near
        const double base_y = height * (0.42 + 0.12 * k);
        const double rough = height * (0.10 + 0.05 * depth);
        const int n = 257;
        std::vector<double> ys(n, 0.0);
        ys[0] = rng.range(-0.5, 0.5) * rough;
        ys[n - 1] = rng.range(-0.5, 0.5) * rough;
        for (int step = (n - 1) / 2, amp = 1; step >= 1; step /= 2, ++amp) {
            for (int i = step; i < n - 1; i += 2 * step) {
                ys[i] = (ys[i - step] + ys[i + step]) / 2 +
                        rng.range(-1, 1) * rough * std::pow(0.55, amp - 1);
            }
        }
        // One or two peaks per ridge, so it reads as mountains rather than hills.
        const double peak_at = rng.range(0.1, 0.9);
        QPainterPath ridge;
        for (int i = 0; i < n; ++i) {
            const double fx = static_cast<double>(i) / (n - 1);
            const double peak = std::exp(-std::pow((fx - peak_at) / 0.12, 2)) * rough * 1.6;
            const QPointF pt(fx * width, base_y + ys[i] - peak);
            if (i == 0) {
                ridge.moveTo(pt);
            } else {
                ridge.lineTo(pt);
            }
        }
        const double mist = height * (0.10 + 0.06 * depth);
        ridge.lineTo(width, base_y + mist + rough * 2);
        ridge.lineTo(0, base_y + mist + rough * 2);
        ridge.closeSubpath();
        const int ink = static_cast<int>(150 - 110 * depth);  // grey-blue ink, darker near
        QLinearGradient fade(0, base_y - rough * 2, 0, base_y + mist + rough);
        fade.setColorAt(0, QColor(ink - 10, ink + 5, ink + 8, static_cast<int>(120 + 100 * depth)));
        fade.setColorAt(0.55, QColor(ink, ink + 8, ink + 10, static_cast<int>(70 + 60 * depth)));
        fade.setColorAt(1, QColor(0xEE, 0xE8, 0xDA, 0));
        p.setBrush(fade);
        p.drawPath(ridge);
    }
    // Mist over the foot of the picture.
    QLinearGradient fog(0, height * 0.7, 0, height);
    fog.setColorAt(0, QColor(0xF2, 0xEC, 0xDF, 0));
    fog.setColorAt(1, QColor(0xF2, 0xEC, 0xDF, 230));
    p.setBrush(fog);
    p.drawRect(0, 0, width, height);
    p.end();
    // A breath of paper grain so the wash does not look digital.
    const TileNoise grain(width, height, 64, 48, 2, rng.next());
    for (int y = 0; y < height; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int d =
                static_cast<int>(std::lround((grain.at(x, y) - 0.5) * 10 + rng.range(-1.5, 1.5)));
            row[x] =
                qRgb(std::clamp(qRed(row[x]) + d, 0, 255), std::clamp(qGreen(row[x]) + d, 0, 255),
                     std::clamp(qBlue(row[x]) + d, 0, 255));
        }
    }
    return img;
}

}  // namespace xq::textures
