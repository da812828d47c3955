/*
 * Loads one picture behind checks that run from cheap to costly: folder, file, size, then the full
 * decode. A failed check only fills `why`, which the end turns into the one warning.
 */
#include "ui/kit/packaged_image.h"

#include <QDebug>
#include <QFileInfo>
#include <QImageReader>

namespace xq::ui {

QImage load_packaged_image(const QString& assets_dir, const QString& relative) {
    const QString path = assets_dir + QLatin1Char('/') + relative;
    QString why;
    QImage image;
    if (assets_dir.isEmpty()) {
        why = QStringLiteral("no assets folder");
    } else if (!QFileInfo(path).isFile()) {
        why = QStringLiteral("missing");
    } else {
        QImageReader reader(path);
        // The size is read ahead of the pixels, so a 5000x100 picture is refused before it is
        // decoded.
        const QSize size = reader.size();
        if (!size.isValid() || size.isEmpty()) {
            why = QStringLiteral("damaged (%1)").arg(reader.errorString());
        } else if (size.width() > MAX_PACKAGED_IMAGE_SIDE ||
                   size.height() > MAX_PACKAGED_IMAGE_SIDE) {
            why = QStringLiteral("damaged (%1x%2)").arg(size.width()).arg(size.height());
        } else if (!reader.read(&image) || image.isNull()) {
            // A failed read may leave part of a picture behind.
            image = QImage();
            why = QStringLiteral("damaged (%1)").arg(reader.errorString());
        }
    }
    if (!why.isEmpty()) {
        qWarning().noquote()
            << QStringLiteral("[UI] picture %1 %2; drawn in plain colours").arg(relative, why);
    }
    return image;
}

}  // namespace xq::ui
