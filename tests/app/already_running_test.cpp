// The second copy's window: it shows the lock's message, at a size one reads, with one
// button and returns once that is pressed; off screen no window is wanted (the two-copies test runs
// the real program there and expects it to end at once with status 3).
#include "app/already_running.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>

namespace {

TEST(AlreadyRunning, ShowsTheMessageUntilItsButtonIsPressed) {
    int argc = 1;
    char name[] = "already_running_test";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    EXPECT_FALSE(xq::already_running_window_wanted());  // this test runs off screen

    const QString message =
        QStringLiteral("青岚弈苑已在运行（进程 42）：同一个数据文件夹只能由一局游戏使用。");
    QString shown, button;
    bool visible = false;
    int text_px = 0;
    // Should the box never be found, close whatever modal window there is, so the test
    // fails on its checks instead of hanging.
    QTimer::singleShot(5000, [] {
        if (QWidget* w = QApplication::activeModalWidget()) w->close();
    });
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (!box || box->objectName() != QLatin1String("already_running")) continue;
            visible = box->isVisible();
            shown = box->text();
            if (const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
                text_px = QFontInfo(label->font()).pixelSize();
            const auto buttons = box->buttons();
            if (buttons.size() == 1) {
                button = buttons[0]->text();
                buttons[0]->click();
            }
        }
    });
    xq::show_already_running(message);
    EXPECT_TRUE(visible);
    EXPECT_EQ(shown, message);
    EXPECT_EQ(button, QStringLiteral("知道了"));
    // Read at the game's body size, not the system's small dialog type.
    EXPECT_GE(text_px, 18);
}

}  // namespace
