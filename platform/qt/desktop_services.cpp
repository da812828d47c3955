/*
 * Reaches the system clipboard and the web browser through Qt, checking for a QGuiApplication
 * before touching either.
 */
#include "platform/qt/desktop_services.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QUrl>

namespace xq {

namespace {
QClipboard* clipboard() {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return nullptr;
    return QGuiApplication::clipboard();
}
}  // namespace

std::string clipboard_text() {
    QClipboard* cb = clipboard();
    return cb ? cb->text().toStdString() : std::string();
}

bool set_clipboard_text(const std::string& text) {
    QClipboard* cb = clipboard();
    if (!cb) return false;
    cb->setText(QString::fromStdString(text));
    return true;
}

bool open_web_page(const std::string& url) {
    QUrl u(QString::fromStdString(url), QUrl::StrictMode);
    // Strict parsing makes malformed text invalid instead of repairing it, and the host test drops
    // forms such as "https:page", which name no site.
    if (!u.isValid() || u.host().isEmpty()) return false;
    const QString scheme = u.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) return false;
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return false;
    return QDesktopServices::openUrl(u);
}

}  // namespace xq
