// Where the window opens: inside the screen's available area, portrait, centred on a
// first start; a remembered place pulled back inside a smaller or moved screen.
#include "app/window_placement.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

using xq::WindowPlacement;

namespace {

void expect_inside(const QRect& r, const QRect& available) {
    EXPECT_TRUE(available.contains(r))
        << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
}

TEST(WindowPlacement, FirstStartIsPortraitCentredAndFits) {
    struct Case {
        QRect available;
    };
    // Laptop screens with a panel, a tall monitor, a tiny screen, a second screen at an offset.
    const Case cases[] = {{QRect(0, 27, 1280, 773)},    {QRect(0, 0, 1366, 728)},
                          {QRect(0, 0, 1920, 1040)},    {QRect(0, 0, 1080, 1890)},
                          {QRect(1920, 0, 1280, 1024)}, {QRect(0, 0, 800, 560)}};
    for (const Case& c : cases) {
        const QRect r = WindowPlacement::first_start(c.available);
        expect_inside(r, c.available);
        EXPECT_GT(r.height(), r.width());
        EXPECT_LE(r.height(), WindowPlacement::DESIGN_HEIGHT);
        EXPECT_LE(std::abs(r.center().x() - c.available.center().x()), 1);
        EXPECT_LE(std::abs(r.center().y() - c.available.center().y()), 1);
    }
    // 1280x800 with a 27 px panel: the whole 9:16 window shows, none of it under the edge.
    const QRect laptop = WindowPlacement::first_start(QRect(0, 27, 1280, 773));
    EXPECT_EQ(laptop.height(), 773 * 94 / 100);
    EXPECT_EQ(laptop.width(), laptop.height() * 9 / 16);
}

TEST(WindowPlacement, ReopenKeepsTheWindowOnScreen) {
    const QRect screen(0, 0, 1280, 800);
    // Where it was left, when that still fits.
    EXPECT_EQ(WindowPlacement::reopen(QRect(100, 50, 500, 700), screen), QRect(100, 50, 500, 700));
    // Left on a monitor that is gone: back inside, same size.
    const QRect gone = WindowPlacement::reopen(QRect(2500, 300, 500, 700), screen);
    expect_inside(gone, screen);
    EXPECT_EQ(gone.size(), QSize(500, 700));
    // Larger than the screen now: shrunk to it.
    expect_inside(WindowPlacement::reopen(QRect(0, 0, 1600, 1200), screen), screen);
    // Smaller than the minimum (hand-edited): grown to it.
    EXPECT_EQ(WindowPlacement::reopen(QRect(10, 10, 50, 50), screen).size(),
              WindowPlacement::minimum());
}

TEST(WindowPlacement, StoredRectangleRoundTripsAndDamageIsIgnored) {
    QTemporaryDir dir;
    xq::Storage::set_data_dir(dir.path().toStdString());
    EXPECT_FALSE(WindowPlacement::load());
    WindowPlacement::save(QRect(12, 34, 560, 900));
    xq::Storage::set_data_dir(dir.path().toStdString());  // read back from the file
    ASSERT_TRUE(WindowPlacement::load());
    EXPECT_EQ(*WindowPlacement::load(), QRect(12, 34, 560, 900));
    const xq::Storage::Json damaged[] = {"x",
                                         {{"x", 1}, {"y", 2}, {"w", 3}},
                                         {{"x", 1}, {"y", 2}, {"w", "3"}, {"h", 4}},
                                         {{"x", 1}, {"y", 2}, {"w", 0}, {"h", 4}},
                                         {{"x", 1e12}, {"y", 2}, {"w", 3}, {"h", 4}}};
    for (const auto& d : damaged) {
        xq::Storage::set_value(WindowPlacement::KEY, d);
        EXPECT_FALSE(WindowPlacement::load()) << d.dump();
    }
}

}  // namespace
