#include "app/app_icon.h"

#include <QPainter>
#include <QPixmap>

#include "ui/screens/menu_fx.h"

namespace xq {

QIcon app_icon() {
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        // A small margin, as icons of a theme keep one.
        const double m = size / 16.0;
        ui::MenuSeal::paint(p, QRectF(m, m, size - 2 * m, size - 2 * m), QStringLiteral("弈"));
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

}  // namespace xq
