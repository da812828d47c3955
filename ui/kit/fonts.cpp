#include "ui/kit/fonts.h"

#include <QDebug>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>

namespace xq::ui {
namespace {

// Families tried after the loaded file, the usual Windows and macOS names first so a
// system that has them uses them, then the Linux CJK families we know exist here.
const QStringList FALLBACK_FAMILIES = {
    QStringLiteral("AR PL UKai CN"),
    QStringLiteral("KaiTi"),
    QStringLiteral("STKaiti"),
    QStringLiteral("SimSun"),
    QStringLiteral("NSimSun"),
    QStringLiteral("Microsoft YaHei"),
    QStringLiteral("PingFang SC"),
    QStringLiteral("Noto Sans CJK SC"),
    QStringLiteral("Source Han Sans SC"),
    QStringLiteral("DengXian"),
    QStringLiteral("Noto Serif CJK SC"),
};

struct Cache {
    bool loaded = false;
    QString assets_dir;
    QString file;
    QStringList families;
};

Cache& cache() {
    static Cache c;
    return c;
}

// Tries each candidate file in turn; the first that Qt accepts gives the first family.
void load() {
    Cache& c = cache();
    if (c.loaded) return;
    c.loaded = true;
    QStringList candidates;
    if (!c.assets_dir.isEmpty()) {
        candidates << c.assets_dir + QLatin1Char('/') + QLatin1String(Fonts::FONT)
                   << c.assets_dir + QLatin1Char('/') + QLatin1String(Fonts::PACKAGED_FONT);
    }
    candidates << QLatin1String(Fonts::SYSTEM_FONT);
    // The player's own file is optional: only a damaged one is worth a line. The packaged
    // file should always be there, so its absence is reported too — once, in one line.
    QString problem;
    QStringList loaded_families;
    for (const QString& path : candidates) {
        const bool optional = path.endsWith(QLatin1String(Fonts::FONT));
        if (!QFile::exists(path)) {
            if (!optional && problem.isEmpty() && path != QLatin1String(Fonts::SYSTEM_FONT)) {
                problem = QStringLiteral("%1 is missing").arg(path);
            }
            continue;
        }
        const int id = QFontDatabase::addApplicationFont(path);
        if (id >= 0) loaded_families = QFontDatabase::applicationFontFamilies(id);
        if (loaded_families.isEmpty()) {
            if (problem.isEmpty()) problem = QStringLiteral("%1 is damaged").arg(path);
            continue;
        }
        c.file = path;
        break;
    }
    if (c.file.isEmpty()) {
        qWarning().noquote() << "[UI] brush font not found; using system CJK fonts";
    } else if (!problem.isEmpty()) {
        qWarning().noquote()
            << QStringLiteral("[UI] brush font: %1; using %2").arg(problem, c.file);
    }
    // A .ttc holds several regional variants: prefer the simplified-Chinese one.
    QStringList families;
    for (const QString& f : loaded_families) {
        if (f.endsWith(QLatin1String(" CN"))) families << f;
    }
    for (const QString& f : loaded_families) {
        if (!families.contains(f)) families << f;
    }
    for (const QString& f : FALLBACK_FAMILIES) {
        if (!families.contains(f)) families << f;
    }
    c.families = families;
}

QFont make(const QStringList& families, int pixel_size) {
    QFont f;
    f.setFamilies(families);
    f.setPixelSize(pixel_size < 1 ? 1 : pixel_size);
    // Grey antialiasing and light hinting keep brush strokes soft at every size.
    f.setStyleStrategy(QFont::StyleStrategy(QFont::PreferAntialias | QFont::NoSubpixelAntialias));
    f.setHintingPreference(QFont::PreferVerticalHinting);
    f.setWeight(QFont::Normal);
    return f;
}

}  // namespace

void Fonts::set_assets_dir(const QString& dir) {
    Cache& c = cache();
    if (c.assets_dir == dir) return;
    c.assets_dir = dir;
    c.loaded = false;
    c.file.clear();
}

QStringList Fonts::families() {
    load();
    return cache().families;
}

QString Fonts::loaded_file() {
    load();
    return cache().file;
}

QFont Fonts::chinese(int pixel_size) {
    return make(families(), pixel_size);
}

QFont Fonts::title(int pixel_size) {
    return chinese(pixel_size);
}

QFont Fonts::body(int pixel_size) {
    QStringList fams = {QStringLiteral("Noto Serif CJK SC")};
    for (const QString& f : families()) {
        if (!fams.contains(f)) fams << f;
    }
    return make(fams, pixel_size);
}

QPointF Fonts::centered_baseline(const QFont& font, int pixel_size, const QString& text,
                                 QPointF centre) {
    QFont f = font;
    f.setPixelSize(pixel_size < 1 ? 1 : pixel_size);
    const QFontMetricsF fm(f);
    const double width = fm.horizontalAdvance(text);
    const double ascent = fm.ascent();
    const double descent = fm.descent();
    return {centre.x() - width / 2.0, centre.y() + (ascent - descent) / 2.0 - descent / 4.0};
}

void Fonts::draw_centered(QPainter& painter, const QFont& font, int pixel_size, const QString& text,
                          QPointF centre, const QColor& colour) {
    QFont f = font;
    f.setPixelSize(pixel_size < 1 ? 1 : pixel_size);
    painter.save();
    painter.setFont(f);
    painter.setPen(colour);
    painter.drawText(centered_baseline(f, pixel_size, text, centre), text);
    painter.restore();
}

void Fonts::reset_for_tests() {
    Cache& c = cache();
    c.loaded = false;
    c.file.clear();
    c.families.clear();
}

}  // namespace xq::ui
