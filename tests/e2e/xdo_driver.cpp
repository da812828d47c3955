/*
 * Plays the game from outside, as a player would: the game is a child process, and each pointer,
 * key or window request is one xdotool run made by _xdo under a time limit. start comes first,
 * then find_window, which stores the window id that the geometry, pointer-move and keyboard
 * requests pass along. Pointer positions are therefore relative to the window and stay right when
 * it moves.
 */
#include "xdo_driver.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QThread>

namespace xq::e2e {

XdoDriver::~XdoDriver() {
    if (_game.state() != QProcess::NotRunning) {
        _game.kill();
        _game.waitForFinished(5000);
    }
}

bool XdoDriver::start(const QString& binary, const QStringList& args, bool keep_errors) {
    // Forwarding just the output channel leaves the error stream readable for errors(); with both
    // forwarded, that method has nothing to collect.
    _game.setProcessChannelMode(keep_errors ? QProcess::ForwardedOutputChannel
                                            : QProcess::ForwardedChannels);
    _game.start(binary, args);
    return _game.waitForStarted(10000);
}

QString XdoDriver::errors() {
    _game.setReadChannel(QProcess::StandardError);
    // Reads on until 50 ms pass without new output. The text is added to _errors, so a later call
    // returns the earlier output too.
    while (_game.waitForReadyRead(50)) {
    }
    _errors += QString::fromUtf8(_game.readAllStandardError());
    return _errors;
}

QString XdoDriver::_xdo(const QStringList& args, int seconds) {
    QProcess p;
    p.start(QStringLiteral("timeout"),
            QStringList{QString::number(seconds), QStringLiteral("xdotool")} + args);
    // The extra 5 s let timeout end a hanging xdotool first and report it through a non-zero exit
    // code.
    if (!p.waitForFinished((seconds + 5) * 1000) || p.exitCode() != 0) return QString();
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    // A null string means failure, so a successful command that prints nothing, such as mousemove,
    // must come back empty but not null.
    return out.isNull() ? QStringLiteral("") : out;
}

bool XdoDriver::find_window(int seconds) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < seconds * 1000) {
        const QString out = _xdo({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                  QStringLiteral("--classname"), QStringLiteral("qinglan-xiangqi")},
                                 3);
        const QStringList ids = out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        if (!ids.isEmpty()) {
            _window = ids.last().trimmed();
            // A failed geometry request yields width 0, so a window that cannot be measured yet is
            // searched for again.
            if (window_geometry().width() > 0) return true;
        }
        if (_game.state() == QProcess::NotRunning) return false;
        QThread::msleep(200);
    }
    return false;
}

QRect XdoDriver::window_geometry() {
    const QString out =
        _xdo({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), _window});
    auto value = [&](const char* key) {
        const QRegularExpression re(QStringLiteral("%1=(-?\\d+)").arg(QLatin1String(key)));
        const auto m = re.match(out);
        // Keys that are absent count as 0, which makes the whole rectangle empty when the request
        // fails.
        return m.hasMatch() ? m.captured(1).toInt() : 0;
    };
    return {value("X"), value("Y"), value("WIDTH"), value("HEIGHT")};
}

bool XdoDriver::move(QPoint at) {
    return !_xdo({QStringLiteral("mousemove"), QStringLiteral("--window"), _window,
                  QString::number(at.x()), QString::number(at.y())})
                .isNull();
}

bool XdoDriver::click(QPoint at) {
    if (!move(at)) return false;
    QThread::msleep(120);
    return !_xdo({QStringLiteral("click"), QStringLiteral("1")}).isNull();
}

bool XdoDriver::drag(QPoint from, QPoint to, int steps) {
    auto move = [this](QPoint at) {
        return !_xdo({QStringLiteral("mousemove"), QStringLiteral("--window"), _window,
                      QString::number(at.x()), QString::number(at.y())})
                    .isNull();
    };
    if (!move(from)) return false;
    QThread::msleep(120);
    if (_xdo({QStringLiteral("mousedown"), QStringLiteral("1")}).isNull()) return false;
    for (int i = 1; i <= steps; ++i) {
        QThread::msleep(40);
        // The last step lands exactly on the target: from x 100 to 200 in 4 steps the pointer
        // visits 125, 150, 175 and 200.
        if (!move(from + (to - from) * i / steps)) return false;
    }
    QThread::msleep(120);
    return !_xdo({QStringLiteral("mouseup"), QStringLiteral("1")}).isNull();
}

bool XdoDriver::type(const QString& ascii) {
    return !_xdo({QStringLiteral("type"), QStringLiteral("--window"), _window,
                  QStringLiteral("--delay"), QStringLiteral("40"), ascii},
                 20)
                .isNull();
}

bool XdoDriver::key(const QString& name, int repeat) {
    return !_xdo({QStringLiteral("key"), QStringLiteral("--window"), _window,
                  QStringLiteral("--repeat"), QString::number(repeat), QStringLiteral("--delay"),
                  QStringLiteral("30"), name},
                 10)
                .isNull();
}

bool XdoDriver::wait_for_exit(int seconds) {
    if (_game.waitForFinished(seconds * 1000)) return true;
    // A game that outlasts the limit is ended here, yet the result stays false because it did not
    // quit by itself.
    _game.kill();
    _game.waitForFinished(5000);
    return false;
}

}  // namespace xq::e2e
