#pragma once
// Packaged pictures (textures under the assets folder). The game draws everything it
// needs without them, so a picture that is missing, unreadable, damaged or of absurd size
// gives a null image and one "[UI] picture ..." warning, and the caller paints its plain
// colours instead.
#include <QImage>
#include <QString>

namespace xq::ui {

// Larger sides are taken as damage rather than decoded.
constexpr int MAX_PACKAGED_IMAGE_SIDE = 4096;

// `relative` is a path under `assets_dir`, e.g. "bamboo_grain.png".
QImage load_packaged_image(const QString& assets_dir, const QString& relative);

}  // namespace xq::ui
