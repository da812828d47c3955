#include "app/already_running.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QMessageBox>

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
    QMessageBox box(QMessageBox::Information, QStringLiteral("青岚弈苑"), message, QMessageBox::Ok);
    box.setObjectName(QStringLiteral("already_running"));
    box.button(QMessageBox::Ok)->setText(QStringLiteral("知道了"));
    box.exec();
}

}  // namespace xq
