// The window's icon: the seal at every icon size, cinnabar with its paper glyph on a clear
// ground.
#include "app/app_icon.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>

#include "ui/kit/palette.h"

namespace {

bool cinnabar(QRgb c) {
    return qAbs(qRed(c) - xq::ui::Palette::CINNABAR.red()) < 24 &&
           qAbs(qGreen(c) - xq::ui::Palette::CINNABAR.green()) < 24 &&
           qAbs(qBlue(c) - xq::ui::Palette::CINNABAR.blue()) < 24;
}
bool light(QRgb c) {
    return qGray(c) > 200;
}

TEST(AppIcon, IsTheSealAtEveryIconSize) {
    int argc = 1;
    char name[] = "app_icon_test";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    const QIcon icon = xq::app_icon();
    ASSERT_FALSE(icon.isNull());
    for (int size : {16, 32, 48, 256}) {
        SCOPED_TRACE(size);
        EXPECT_TRUE(icon.availableSizes().contains(QSize(size, size)));
        const QImage img = icon.pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(img.size(), QSize(size, size));
        EXPECT_EQ(qAlpha(img.pixel(0, 0)), 0);  // the corners stay clear
        int seal = 0, glyph = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const QRgb c = img.pixel(x, y);
                if (qAlpha(c) < 250) continue;
                seal += cinnabar(c);
                glyph += light(c);
            }
        EXPECT_GT(seal, size * size / 4);     // a solid cinnabar seal ...
        EXPECT_GT(glyph, size * size / 100);  // ... with paper lines and glyph cut in it
    }
}

}  // namespace
