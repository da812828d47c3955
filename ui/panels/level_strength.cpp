/*
 * Reads the ratings file and returns one text per level, starting from six empty texts and filling
 * in only the entries that pass every check.
 */
#include "ui/panels/level_strength.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

namespace xq::ui {

namespace {

constexpr int LEVELS = 6;
// Ratings outside this range are not believed (a damaged or hand-edited file).
constexpr double LOWEST = 0.0;
constexpr double HIGHEST = 4000.0;
constexpr qint64 MAX_FILE_BYTES = 64 * 1024;

}  // namespace

QStringList level_strength_texts(const QString& assets_dir) {
    QStringList texts;
    // Filled up front, so each early return still gives six entries and the index below stays in
    // range.
    for (int i = 0; i < LEVELS; ++i) texts << QString();
    if (assets_dir.isEmpty()) return texts;
    QFile file(assets_dir + QStringLiteral("/level_strength.json"));
    if (!file.open(QIODevice::ReadOnly) || file.size() > MAX_FILE_BYTES) return texts;
    // Broken JSON gives an empty document, hence an empty array and no loop passes.
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll());
    const QJsonArray levels = doc.object().value(QStringLiteral("levels")).toArray();
    for (const QJsonValue& v : levels) {
        const QJsonObject o = v.toObject();
        const QJsonValue level = o.value(QStringLiteral("level"));
        const QJsonValue elo = o.value(QStringLiteral("elo"));
        if (!level.isDouble() || !elo.isDouble()) continue;
        const double index = level.toDouble();
        const double rating = elo.toDouble();
        // A fractional level such as 2.5 is skipped, not truncated. If a level occurs twice, the
        // later valid entry wins.
        if (index != std::floor(index) || index < 0 || index >= LEVELS) continue;
        if (!(rating >= LOWEST && rating <= HIGHEST)) continue;
        // 1530 / 50 = 30.6 rounds to 31, giving 1550.
        const int rounded = static_cast<int>(std::lround(rating / 50.0)) * 50;
        texts[static_cast<int>(index)] = QStringLiteral("约 %1 分").arg(rounded);
    }
    return texts;
}

}  // namespace xq::ui
