#pragma once
// Each level's approximate strength for the level picker ("约 1500 分"), read from
// assets/level_strength.json, which the calibration (./bench.sh strength) writes: one
// rating per level against fairy-stockfish as the yardstick.
#include <QString>
#include <QStringList>

namespace xq::ui {

// Six texts, one per level, each a rating rounded to 50 ("约 1500 分"); an empty text for a
// level the file does not rate, and six empty texts when the file is missing or damaged.
QStringList level_strength_texts(const QString& assets_dir);

}  // namespace xq::ui
