// Every screen at every size the game must handle, rendered by the real executable:
// the picture must exist at the requested size and must not be blank or almost one
// colour (a page that failed to draw, or drew only its paper), and the command's layout
// audit must find no cut text, no overlapping controls, nothing outside its box and no
// text below its role's size for the window.
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

namespace {

struct Stats {
    double dominant_share = 1.0;  // share of pixels close to the most common colour
    int clusters = 0;             // coarse colour buckets holding at least 0.05 %
};

// Colours are bucketed at 5 bits per channel; "close" means within 24 per channel of the
// most common bucket, which absorbs paper grain and washes but not ink or cinnabar.
Stats analyse(const QImage& src) {
    const QImage img = src.convertToFormat(QImage::Format_RGB32);
    QHash<quint32, qint64> buckets;
    const qint64 total = qint64(img.width()) * img.height();
    for (int y = 0; y < img.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const QRgb c = line[x];
            buckets[((qRed(c) >> 3) << 10) | ((qGreen(c) >> 3) << 5) | (qBlue(c) >> 3)]++;
        }
    }
    quint32 top = 0;
    qint64 top_n = -1;
    Stats s;
    for (auto it = buckets.cbegin(); it != buckets.cend(); ++it) {
        if (it.value() > top_n) {
            top = it.key();
            top_n = it.value();
        }
        if (it.value() * 2000 >= total) ++s.clusters;
    }
    const int tr = ((top >> 10) & 31) * 8 + 4, tg = ((top >> 5) & 31) * 8 + 4,
              tb = (top & 31) * 8 + 4;
    qint64 close = 0;
    for (auto it = buckets.cbegin(); it != buckets.cend(); ++it) {
        const int r = ((it.key() >> 10) & 31) * 8 + 4, g = ((it.key() >> 5) & 31) * 8 + 4,
                  b = (it.key() & 31) * 8 + 4;
        if (qAbs(r - tr) <= 24 && qAbs(g - tg) <= 24 && qAbs(b - tb) <= 24) close += it.value();
    }
    s.dominant_share = double(close) / double(total);
    return s;
}

// The screen rows run in shards, several ctest tests side by side on the machine's cores:
// XQ_SCREENSHOT_ROWS=K/N keeps every N-th row from the K-th (1-based), "none" keeps none
// (the test of the other checks); unset, all rows.
struct Shard {
    int index = 0, count = 1;
    int next = 0;  // rows seen so far
    bool take() { return count > 0 && next++ % count == index; }
};

Shard shard_from_environment() {
    const QString rows = qEnvironmentVariable("XQ_SCREENSHOT_ROWS");
    if (rows == QLatin1String("none")) return {0, 0};
    const QStringList kn = rows.split(QLatin1Char('/'));
    const int k = kn.size() == 2 ? kn[0].toInt() : 0, n = kn.size() == 2 ? kn[1].toInt() : 0;
    if (k < 1 || k > n) {
        if (!rows.isEmpty()) qFatal("XQ_SCREENSHOT_ROWS is none or K/N, not %s", qPrintable(rows));
        return {};
    }
    return {k - 1, n};
}

}  // namespace

class ScreenshotTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { QVERIFY(QDir().mkpath(QStringLiteral(XQ_SCREENSHOT_DIR))); }

    void the_check_itself_tells_empty_from_drawn() {
        QImage blank(200, 200, QImage::Format_RGB32);
        blank.fill(QColor(0xF3, 0xEA, 0xD7));
        QVERIFY(analyse(blank).dominant_share > 0.99);
        QImage drawn = blank;
        for (int y = 40; y < 80; ++y)
            for (int x = 20; x < 180; ++x) drawn.setPixelColor(x, y, QColor(0xB5, 0x3A, 0x2A));
        QVERIFY(analyse(drawn).dominant_share < 0.9);
        QVERIFY(analyse(drawn).clusters >= 2);
    }

    void screen_data() {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("size");
        const QStringList screens = {
            QStringLiteral("menu"),          QStringLiteral("levels"),
            QStringLiteral("settings"),      QStringLiteral("rules"),
            QStringLiteral("privacy"),       QStringLiteral("consent"),
            QStringLiteral("board"),         QStringLiteral("result"),
            QStringLiteral("review"),        QStringLiteral("offer"),
            QStringLiteral("editor"),        QStringLiteral("library"),
            QStringLiteral("endgames"),      QStringLiteral("endgame_list"),
            QStringLiteral("endgame_picker")};
        const QStringList sizes = {
            QStringLiteral("360x780"),   QStringLiteral("540x960"),  QStringLiteral("1080x2340"),
            QStringLiteral("1920x1080"), QStringLiteral("1280x800"), QStringLiteral("1366x768"),
            QStringLiteral("720x1280"),  QStringLiteral("320x480"),  QStringLiteral("3840x2160")};
        Shard shard = shard_from_environment();
        auto row = [&](const QString& screen, const QString& size) {
            if (shard.take())
                QTest::newRow(qPrintable(screen + QLatin1Char('_') + size)) << screen << size;
        };
        for (const QString& screen : screens) {
            for (const QString& size : sizes) row(screen, size);
        }
        // The move list: the side column's list and the phone's unfolded strip.
        for (const char* size : {"1280x800", "360x780"})
            row(QStringLiteral("moves"), QString::fromLatin1(size));
        // The question before an unfinished game is thrown away, over the game.
        for (const char* size : {"360x780", "1280x800", "1920x1080"})
            row(QStringLiteral("question"), QString::fromLatin1(size));
        // The two-player pages and the editor's save dialog at the four sizes of the style
        // checks, and the pages at the common laptop size.
        for (const char* screen : {"duel_choice", "duel_local", "duel_lan", "duel_join",
                                   "duel_create", "duel_lobby", "editor_save"})
            for (const QString& size : sizes.mid(0, 5)) row(QString::fromLatin1(screen), size);
        if (shard.count == 0)  // QtTest wants a row; it skips below
            QTest::newRow("run_by_the_shards") << QString() << QString();
    }
    void screen() {
        QFETCH(QString, screen);
        QFETCH(QString, size);
        if (screen.isEmpty()) QSKIP("the screen rows run in the screenshot_screens tests");
        const QString out = QStringLiteral(XQ_SCREENSHOT_DIR "/%1_%2.png").arg(screen, size);
        QFile::remove(out);
        QProcess game;
        game.start(QStringLiteral(XQ_GAME_BINARY),
                   {QStringLiteral("--screenshot"), out, QStringLiteral("--screen"), screen,
                    QStringLiteral("--size"), size});
        QVERIFY(game.waitForFinished(60000));
        QVERIFY2(game.exitCode() == 0, game.readAllStandardError().constData());
        const QImage img(out);
        QVERIFY2(!img.isNull(), qPrintable(out));
        const QStringList wh = size.split(QLatin1Char('x'));
        QCOMPARE(img.size(), QSize(wh[0].toInt(), wh[1].toInt()));
        const Stats s = analyse(img);
        QVERIFY2(s.dominant_share < 0.99,
                 qPrintable(QStringLiteral("%1: %2 of the picture is one colour")
                                .arg(out)
                                .arg(s.dominant_share)));
        QVERIFY2(s.clusters >= 3, qPrintable(out));
    }

    // With every packaged file gone the game still draws its screens from built-in copies
    // and plain colours, and says once for each file what it fell back from.
    void an_empty_assets_folder_still_draws_every_panel() {
        QTemporaryDir empty;
        QVERIFY(empty.isValid());
        for (const QString& screen :
             {QStringLiteral("menu"), QStringLiteral("settings"), QStringLiteral("consent")}) {
            const QString out = empty.filePath(screen + QStringLiteral(".png"));
            QProcess game;
            game.start(QStringLiteral(XQ_GAME_BINARY),
                       {QStringLiteral("--assets"), empty.path(), QStringLiteral("--screenshot"),
                        out, QStringLiteral("--screen"), screen, QStringLiteral("--size"),
                        QStringLiteral("540x960")});
            QVERIFY(game.waitForFinished(60000));
            const QString err = QString::fromUtf8(game.readAllStandardError());
            QVERIFY2(game.exitCode() == 0, qPrintable(err));
            QVERIFY2(analyse(QImage(out)).dominant_share < 0.99, qPrintable(out));
            QStringList lines;
            for (const QString& l : err.split(QLatin1Char('\n'))) {
                if (l.startsWith(QLatin1String("[UI] ")) || l.startsWith(QLatin1String("[AD] ")))
                    lines << l;
            }
            for (const char* what : {"picture bamboo_grain.png", "brush font", "style sheet menu",
                                     "deployment_settings.json"}) {
                QCOMPARE(lines.filter(QLatin1String(what)).size(), 1);
            }
            QCOMPARE(QSet<QString>(lines.begin(), lines.end()).size(), lines.size());
        }
    }

    // The board screen shows the position it is given.
    void board_follows_the_fen() {
        const QString a = QStringLiteral(XQ_SCREENSHOT_DIR "/fen_a.png");
        const QString b = QStringLiteral(XQ_SCREENSHOT_DIR "/fen_b.png");
        QCOMPARE(render({QStringLiteral("--screen"), QStringLiteral("board")}, a), 0);
        QCOMPARE(
            render({QStringLiteral("--screen"), QStringLiteral("board"), QStringLiteral("--fen"),
                    QStringLiteral("3k5/9/9/9/9/9/9/9/9/4K4 w - - 0 1")},
                   b),
            0);
        QVERIFY(QImage(a) != QImage(b));
    }

    void bad_requests_are_refused_data() {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("unknown screen") << QStringList{"--screen", "nowhere"};
        QTest::newRow("unreadable position") << QStringList{"--screen", "board", "--fen", "xyz"};
        QTest::newRow("one king only")
            << QStringList{"--screen", "board", "--fen", "4k4/9/9/9/9/9/9/9/9/9 w - - 0 1"};
        QTest::newRow("no mate to show")
            << QStringList{"--screen", "result", "--fen",
                           "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w - - 0 1"};
    }
    void bad_requests_are_refused() {
        QFETCH(QStringList, args);
        const QString out = QStringLiteral(XQ_SCREENSHOT_DIR "/nothing.png");
        QFile::remove(out);
        QVERIFY(render(args, out) != 0);
        QVERIFY(!QFile::exists(out));
    }

  private:
    // Runs the game's screenshot command; its exit code.
    static int render(const QStringList& args, const QString& out) {
        QProcess game;
        game.start(QStringLiteral(XQ_GAME_BINARY),
                   QStringList{QStringLiteral("--screenshot"), out, QStringLiteral("--size"),
                               QStringLiteral("540x960")} +
                       args);
        if (!game.waitForFinished(60000)) return -1;
        return game.exitStatus() == QProcess::NormalExit ? game.exitCode() : -1;
    }
};

QTEST_MAIN(ScreenshotTest)
#include "screenshot_test.moc"
