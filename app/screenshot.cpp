#include "app/screenshot.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>

#include "ui/layout_audit.h"
#include "app/main_window.h"
#include "ui/menu_fx.h"
#include "ui/privacy_panel.h"
#include "ui/rules_dialog.h"
#include "ui/settings_panel.h"

namespace xq {

QStringList screenshot_screens() {
    return {QStringLiteral("menu"),  QStringLiteral("levels"),  QStringLiteral("settings"),
            QStringLiteral("rules"), QStringLiteral("privacy"), QStringLiteral("consent")};
}

QString render_screenshot(MainWindow& window, const QString& name, const QString& fen,
                          const QString& path) {
    Q_UNUSED(fen);
    if (!screenshot_screens().contains(name)) {
        return QStringLiteral("unknown screen \"%1\" (known: %2)")
            .arg(name, screenshot_screens().join(QStringLiteral(", ")));
    }
    window.show_menu();
    if (name == QLatin1String("levels")) window.menu()->open_difficulty_picker();
    if (name == QLatin1String("settings")) window.settings()->open();
    if (name == QLatin1String("rules")) window.rules()->open();
    if (name == QLatin1String("privacy")) window.privacy()->open();
    // "consent": a first run, where the consent panel is already open over the menu.
    // Let every pending layout and polish run before rendering.
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    const QPixmap shot = window.grab();
    if (shot.isNull() || !shot.save(path, "PNG")) {
        return QStringLiteral("cannot write %1").arg(path);
    }
    // The picture is kept for looking at even when its layout is faulty.
    const QStringList problems = layout_problems(&window);
    if (!problems.isEmpty()) {
        return QStringLiteral("layout of %1 at %2x%3:\n  %4")
            .arg(name)
            .arg(window.width())
            .arg(window.height())
            .arg(problems.join(QStringLiteral("\n  ")));
    }
    return {};
}

}  // namespace xq
