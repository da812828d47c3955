/*
 * Works out the data and asset folders from the command line, the executable's location and Qt's
 * standard locations, and builds the paths of single packaged files. resolve() collects problems
 * in `error` and carries on, so one bad folder does not hide the other. set_current() copies a
 * result into one global that current() returns by reference; before that its paths are empty.
 */
#include "platform/qt/app_paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace xq {

namespace {

AppPaths g_current;

QString q(const std::string& s) {
    return QString::fromStdString(s);
}
std::string s(const QString& q) {
    return q.toStdString();
}

// A folder merely named "assets" does not count; without the marker file the search moves on.
bool is_packaged_assets(const QString& dir) {
    return QFileInfo(dir + QLatin1Char('/') + QLatin1String(AppPaths::ASSETS_MARKER)).isFile();
}

}  // namespace

std::string find_assets_dir(const std::string& exe_dir) {
    const QString base = q(exe_dir);
    for (const char* rel : {"assets", "../assets", "../../assets"}) {
        QString dir = QDir::cleanPath(base + QLatin1Char('/') + QLatin1String(rel));
        if (is_packaged_assets(dir)) return s(QDir(dir).absolutePath());
    }
    const QString share =
        QStringLiteral("share/") + QLatin1String(AppPaths::APP_ID) + QStringLiteral("/assets");
    // From here on being a folder is enough; the marker is not asked for.
    QString installed = QDir::cleanPath(base + QStringLiteral("/../") + share);
    if (QFileInfo(installed).isDir()) return s(QDir(installed).absolutePath());
    QString found =
        QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                               QLatin1String(AppPaths::APP_ID) + QStringLiteral("/assets"),
                               QStandardPaths::LocateDirectory);
    return found.isEmpty() ? std::string() : s(QDir(found).absolutePath());
}

std::string default_data_dir() {
    return s(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

AppPaths AppPaths::resolve(const CommandLine& cl) {
    AppPaths paths;
    QString data = cl.data_dir.empty() ? q(default_data_dir()) : q(cl.data_dir);
    if (data.isEmpty()) {
        paths.error = "no per-user data folder is known; use --data-dir DIR";
    } else {
        data = QDir::cleanPath(QDir(data).absolutePath());
        if (!QDir().mkpath(data)) paths.error = "cannot create the data folder " + s(data);
        paths.data_dir = s(data);
    }

    if (!cl.assets_dir.empty()) {
        QString dir = QDir::cleanPath(QDir(q(cl.assets_dir)).absolutePath());
        if (!QFileInfo(dir).isDir()) {
            // Separates this problem from one already noted for the data folder.
            if (!paths.error.empty()) paths.error += "; ";
            paths.error += "the asset folder " + s(dir) + " does not exist";
        }
        // Stored even when the folder is missing, so an explicit choice is not replaced by a
        // search.
        paths.assets_dir = s(dir);
    } else {
        paths.assets_dir = find_assets_dir(s(QCoreApplication::applicationDirPath()));
    }
    return paths;
}

std::string AppPaths::asset(const std::string& relative) const {
    if (assets_dir.empty()) return {};
    std::string rel = relative;
    // The 7 is the length of "assets/". "assets/audio/x.wav" becomes "audio/x.wav"; slashes left
    // in front are dropped too, so the join below has just one.
    if (rel.rfind("assets/", 0) == 0) rel.erase(0, 7);
    while (!rel.empty() && rel.front() == '/') rel.erase(0, 1);
    return assets_dir + "/" + rel;
}

const AppPaths& AppPaths::current() {
    return g_current;
}
void AppPaths::set_current(const AppPaths& paths) {
    g_current = paths;
}

}  // namespace xq
