#include "app/already_running.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QIcon>
#include <QLayout>
#include <QMessageBox>

#include "ui/kit/fonts.h"
#include "ui/kit/ink_ui.h"
#include "ui/kit/palette.h"
#include "ui/kit/text_roles.h"

namespace xq {

bool already_running_window_wanted() {
#ifdef Q_OS_ANDROID
    return false;
#else
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
#endif
}

void show_already_running(const QString& message) {
    using ui::Palette;
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("青岚弈苑"), message, QMessageBox::Ok);
    box.setObjectName(QStringLiteral("already_running"));
    // The game's paper, ink and body type: the system's small grey box with its blue icon
    // read like another program's and its text was 12 px.
    box.setFont(ui::Fonts::body(static_cast<int>(ui::TextRoles::units(ui::TextRole::BODY))));
    box.setStyleSheet(QStringLiteral("QMessageBox { background: %1; } QLabel { color: %2; }")
                          .arg(Palette::css(Palette::PAPER), Palette::css(Palette::INK)));
    QAbstractButton* ok = box.button(QMessageBox::Ok);
    ok->setText(QStringLiteral("知道了"));
    ui::InkUI::button(ok, true, static_cast<int>(ui::TextRoles::units(ui::TextRole::BUTTON)));
    ok->setIcon(QIcon());  // the style's check-mark icon is no part of an ink button
    ok->setMinimumSize(160, 48);
    if (QLayout* layout = box.layout()) layout->setContentsMargins(28, 24, 28, 20);
    box.exec();
}

}  // namespace xq
