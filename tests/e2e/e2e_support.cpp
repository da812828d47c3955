/*
 * Carries the steps the window tests share: preparing and reading the save file, starting the
 * game, taking pictures and holding the clipboard. Both save readers load the file afresh at each
 * call, so a condition given to wait_until can poll them. Pictures build on each other: settled
 * compares successive grabs by difference, and press uses settled once before and once after its
 * click. launch has to succeed before a picture is taken, because grab asks the driver for the
 * window that launch found.
 */
#include "e2e_support.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QThread>
#include <QtTest>
#include <cstdlib>

namespace xq::e2e {

QString game_binary() {
    return QStringLiteral(XQ_GAME_BINARY);
}

QString assets_dir() {
    return QStringLiteral(XQ_BINARY_DIR "/assets");
}

QString shot_path(const QString& file) {
    const QString dir = QStringLiteral(XQ_BINARY_DIR "/screenshots/e2e");
    QDir().mkpath(dir);
    return dir + QLatin1Char('/') + file;
}

bool write_save(const QString& dir, const QByteArray& json) {
    QFile f(dir + QStringLiteral("/save.json"));
    return f.open(QIODevice::WriteOnly) && f.write(json) == json.size();
}

namespace {
QByteArray save_bytes(const QString& dir) {
    QFile f(dir + QStringLiteral("/save.json"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
}  // namespace

nlohmann::json read_save(const QString& dir) {
    // Parsing without exceptions turns damaged text into a discarded value, which is no object, so
    // a file caught half written reads as {} and a polling test just looks again.
    nlohmann::json j = nlohmann::json::parse(save_bytes(dir).toStdString(), nullptr, false);
    return j.is_object() ? j : nlohmann::json::object();
}

QJsonObject read_save_object(const QString& dir) {
    return QJsonDocument::fromJson(save_bytes(dir)).object();
}

nlohmann::json saved_game(const QString& dir) {
    const nlohmann::json save = read_save(dir);
    const auto it = save.find("active_game_v1");
    return it == save.end() ? nlohmann::json() : *it;
}

bool wait_until(const std::function<bool()>& ok, int ms, int poll_ms) {
    QElapsedTimer t;
    t.start();
    // The condition is tested before the clock, so it runs at least once even with ms at 0, and a
    // last wait that crosses the deadline is still followed by one more test.
    while (!ok()) {
        if (t.elapsed() > ms) return false;
        QTest::qWait(poll_ms);
    }
    return true;
}

QString launch(XdoDriver& xdo, const Launch& how) {
    QStringList args = {QStringLiteral("--data-dir"), how.data_dir};
    if (how.size.isValid()) {
        args << QStringLiteral("--size")
             << QStringLiteral("%1x%2").arg(how.size.width()).arg(how.size.height());
    }
    if (!xdo.start(game_binary(), args + how.extra, how.keep_errors))
        return QStringLiteral("the game did not start");
    if (!xdo.find_window()) return QStringLiteral("the game window did not appear");
    QThread::msleep(ENTRANCE_MS);
    return {};
}

QImage grab(XdoDriver& xdo) {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return {};
    const QRect g = xdo.window_geometry();
    return screen->grabWindow(0, g.x(), g.y(), g.width(), g.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

double difference(const QImage& a, const QImage& b, const QRect& r) {
    double sum = 0;
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            // Pixels missing from either picture are left out of sum and count, so a null picture
            // gives 0, the same as equal ones. Example: 100 pixels, one of them off by 30 in each
            // channel, give 90 / 300 = 0.3.
            if (!a.valid(x, y) || !b.valid(x, y)) continue;
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                   std::abs(qBlue(p) - qBlue(q));
            ++n;
        }
    }
    return n ? sum / (3.0 * n) : 0.0;
}

QImage settled(XdoDriver& xdo, const QImage& from, int ms, const QRect& region) {
    QElapsedTimer t;
    t.start();
    QImage last = grab(xdo);
    const QRect watched = region.isNull() ? from.rect() : region;
    while (!from.isNull() && t.elapsed() < ms && difference(last, from, watched) < 0.05) {
        QThread::msleep(100);
        last = grab(xdo);
    }
    while (t.elapsed() < ms) {
        QThread::msleep(250);
        QImage now = grab(xdo);
        // Sizes are compared first because difference ignores pixels outside the smaller picture,
        // and a window that had just grown could pass as still.
        if (!now.isNull() && now.size() == last.size() && difference(now, last, now.rect()) < 0.05)
            return now;
        last = now;
    }
    return last;
}

QImage press(XdoDriver& xdo, QPoint at, const QRect& region, int ms) {
    if (!xdo.move(at)) return {};
    // The pointer already rests on the spot here, so the hover look is part of the first picture
    // and is not mistaken for the answer.
    const QImage before = settled(xdo);
    if (!xdo.click(at)) return {};
    const QImage after = settled(xdo, before, ms, region);
    return difference(after, before, region.isNull() ? after.rect() : region) < 0.05 ? QImage()
                                                                                     : after;
}

QString x_clipboard() {
    QProcess xclip;
    xclip.start(QStringLiteral("timeout"),
                {QStringLiteral("5"), QStringLiteral("xclip"), QStringLiteral("-selection"),
                 QStringLiteral("clipboard"), QStringLiteral("-o")});
    if (!xclip.waitForFinished(8000)) return {};
    return QString::fromUtf8(xclip.readAllStandardOutput());
}

bool ClipboardOwner::offer(const QString& text) {
    stop();
    // With -quiet xclip stays in the foreground, so _xclip remains the process that owns the
    // selection and stop can end it.
    _xclip.start(QStringLiteral("xclip"),
                 {QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-i"),
                  QStringLiteral("-quiet")});
    if (!_xclip.waitForStarted(5000)) return false;
    _xclip.write(text.toUtf8());
    _xclip.waitForBytesWritten(3000);
    _xclip.closeWriteChannel();
    // xclip takes the selection a moment after its input closes.
    QThread::msleep(300);
    return true;
}

void ClipboardOwner::stop() {
    if (_xclip.state() == QProcess::NotRunning) return;
    _xclip.kill();
    _xclip.waitForFinished(3000);
}

}  // namespace xq::e2e
