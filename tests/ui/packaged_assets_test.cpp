// Missing and damaged packaged files never stop the game: pictures come back null (the
// caller paints plain colours), the brush font falls back to the next file or to the
// system CJK families, and each fault writes exactly one "[UI] " line.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QtTest>

#include "ui/kit/fonts.h"
#include "ui/kit/packaged_image.h"

using namespace xq;
using namespace xq::ui;

namespace {

QStringList g_lines;

void capture(QtMsgType, const QMessageLogContext&, const QString& msg) {
    if (msg.startsWith(QLatin1String("[UI] "))) g_lines << msg;
}

void write(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray png_of(QSize size) {
    QImage img(size, QImage::Format_RGB32);
    img.fill(Qt::darkYellow);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return bytes;
}

}  // namespace

class PackagedAssetsTest : public QObject {
    Q_OBJECT
    QtMessageHandler _previous = nullptr;

  private slots:
    void init() {
        g_lines.clear();
        _previous = qInstallMessageHandler(capture);
    }
    void cleanup() {
        qInstallMessageHandler(_previous);
        Fonts::reset_for_tests();
        Fonts::set_assets_dir(QString());
    }

    void pictures_data() {
        QTest::addColumn<QByteArray>("bytes");  // null: no file
        QTest::addColumn<bool>("loads");
        const QByteArray good = png_of(QSize(64, 16));
        QTest::newRow("good") << good << true;
        QTest::newRow("missing") << QByteArray() << false;
        QTest::newRow("empty") << QByteArray("") << false;
        QTest::newRow("text") << QByteArray("not a picture at all") << false;
        QTest::newRow("cut short") << good.left(good.size() / 2) << false;
        // A valid header that claims 5000 x 10 pixels: refused before decoding.
        QTest::newRow("absurd size") << png_of(QSize(5000, 10)) << false;
    }
    void pictures() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, loads);
        QTemporaryDir dir;
        if (!bytes.isNull()) write(dir.filePath(QStringLiteral("bamboo_grain.png")), bytes);
        const QImage img = load_packaged_image(dir.path(), QStringLiteral("bamboo_grain.png"));
        QCOMPARE(!img.isNull(), loads);
        QCOMPARE(g_lines.size(), loads ? 0 : 1);
        if (!loads)
            QVERIFY2(g_lines.first().contains(QLatin1String("bamboo_grain.png")),
                     qPrintable(g_lines.first()));
    }

    void the_packaged_picture_loads() {
        const QImage img = load_packaged_image(QStringLiteral(XQ_BINARY_DIR "/assets"),
                                               QStringLiteral("bamboo_grain.png"));
        QVERIFY(!img.isNull());
        QVERIFY(g_lines.isEmpty());
    }

    // The packaged font missing or damaged, or the player's own file damaged: the next
    // file is used and one line says why. With the packaged font in place nothing is said.
    void brush_font_falls_back_data() {
        QTest::addColumn<QByteArray>("players");   // fonts/simkai.ttf; null: absent
        QTest::addColumn<QByteArray>("packaged");  // fonts/ukai.ttc; null: absent
        QTest::addColumn<int>("lines");
        QFile real(QStringLiteral(XQ_BINARY_DIR "/assets/fonts/ukai.ttc"));
        QVERIFY(real.open(QIODevice::ReadOnly));
        const QByteArray ukai = real.readAll();
        const QByteArray junk(4096, '\x17');
        QTest::newRow("packaged in place") << QByteArray() << ukai << 0;
        QTest::newRow("packaged missing") << QByteArray() << QByteArray() << 1;
        QTest::newRow("packaged damaged") << QByteArray() << junk << 1;
        QTest::newRow("player's file damaged") << junk << ukai << 1;
    }
    void brush_font_falls_back() {
        QFETCH(QByteArray, players);
        QFETCH(QByteArray, packaged);
        QFETCH(int, lines);
        QTemporaryDir dir;
        if (!players.isNull()) write(dir.filePath(QLatin1String(Fonts::FONT)), players);
        if (!packaged.isNull()) write(dir.filePath(QLatin1String(Fonts::PACKAGED_FONT)), packaged);
        Fonts::reset_for_tests();
        Fonts::set_assets_dir(dir.path());
        const QString file = Fonts::loaded_file();
        QCOMPARE(g_lines.size(), lines);
        // Whatever happened, the brush families and the CJK fall-backs are named.
        QVERIFY(Fonts::families().contains(QStringLiteral("Noto Sans CJK SC")));
        if (packaged == QByteArray() || packaged.startsWith('\x17')) {
            QVERIFY(file.isEmpty() || file == QLatin1String(Fonts::SYSTEM_FONT));
        } else {
            QCOMPARE(file, dir.filePath(QLatin1String(Fonts::PACKAGED_FONT)));
        }
    }
};

QTEST_MAIN(PackagedAssetsTest)
#include "packaged_assets_test.moc"
