// Where the data folder and the packaged assets are found: flags first, then the folder
// next to the executable (build tree or installed layout).
#include "platform/qt/app_paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace xq {

namespace {
// mkpath also creates missing parents and succeeds when the folder already exists, so the tests
// can build their trees in any order.
void make_dir(const QString& path) {
    QVERIFY(QDir().mkpath(path));
}
// Opening for writing is enough to create an empty file, and the destructor closes it. The parent
// folder must exist already.
void touch(const QString& path) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
}
std::string s(const QString& q) {
    return q.toStdString();
}
}  // namespace

class AppPathsTest : public QObject {
    Q_OBJECT
  private slots:
    void data_dir_flag_is_made_absolute_and_created() {
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        const QString old = QDir::currentPath();
        // A relative flag is resolved against the current folder, so the test moves into the
        // temporary one to know the expected result.
        QVERIFY(QDir::setCurrent(tmp.path()));
        CommandLine cl;
        cl.data_dir = "nested/./saves";
        AppPaths p = AppPaths::resolve(cl);
        // The old folder is restored before any check, because a failing check leaves the function
        // early and later tests would then run from a deleted folder.
        QDir::setCurrent(old);
        QCOMPARE(QString::fromStdString(p.data_dir),
                 QDir(tmp.path()).absoluteFilePath("nested/saves"));
        QVERIFY(QFileInfo(QString::fromStdString(p.data_dir)).isDir());
        QVERIFY2(p.error.empty(), p.error.c_str());
    }

    void data_dir_that_cannot_be_created_is_reported() {
        QTemporaryDir tmp;
        // A regular file stands where a parent folder would be needed, so "file/sub" cannot be
        // created whatever the user's permissions are.
        touch(tmp.filePath("file"));
        CommandLine cl;
        cl.data_dir = s(tmp.filePath("file/sub"));
        AppPaths p = AppPaths::resolve(cl);
        QVERIFY(p.error.find("cannot create the data folder") != std::string::npos);
    }

    void default_data_dir_is_the_standard_location() {
        // Test mode redirects the standard locations, so resolve() does not create or touch the
        // user's real data folder. The expected path must be read while the mode is still on, and
        // the mode is turned off before the checks, which may return early.
        QStandardPaths::setTestModeEnabled(true);
        CommandLine cl;
        AppPaths p = AppPaths::resolve(cl);
        const QString expected = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        QStandardPaths::setTestModeEnabled(false);
        QVERIFY(!expected.isEmpty());
        QCOMPARE(QString::fromStdString(p.data_dir), QDir::cleanPath(expected));
        QVERIFY(QFileInfo(expected).isDir());
    }

    void assets_flag_wins_and_a_missing_folder_is_reported() {
        QTemporaryDir tmp;
        CommandLine cl;
        // The data folder is given as well, so that this test does not fall back to the standard
        // location.
        cl.data_dir = s(tmp.filePath("data"));
        cl.assets_dir = s(tmp.path());
        AppPaths p = AppPaths::resolve(cl);
        QCOMPARE(QString::fromStdString(p.assets_dir), QDir::cleanPath(tmp.path()));
        QVERIFY(p.error.empty());
        // The same flags are resolved again with just the assets folder changed, so the new error
        // can come from nothing else.
        cl.assets_dir = s(tmp.filePath("nope"));
        p = AppPaths::resolve(cl);
        QVERIFY(p.error.find("does not exist") != std::string::npos);
    }

    // The build tree: <build>/app/exe and <build>/tests/x/exe both find <build>/assets,
    // but only when it carries the marker (a stray "assets" folder is not ours).
    void build_tree_folder_is_found_by_its_marker() {
        QTemporaryDir tmp;
        const QString root = tmp.path();
        make_dir(root + "/build/assets");
        make_dir(root + "/build/app");
        make_dir(root + "/build/tests/platform_qt");
        make_dir(root + "/build/app/assets");  // unmarked, must be skipped
        // At this point neither "assets" folder has the marker, so the search gives an empty
        // string and not the nearest folder by name.
        QCOMPARE(find_assets_dir(s(root + "/build/app")), std::string());
        touch(root + "/build/assets/" + AppPaths::ASSETS_MARKER);
        const std::string want = s(root + "/build/assets");
        // The unmarked app/assets is closer but is passed over, and the search goes on one level
        // up to build/assets.
        QCOMPARE(find_assets_dir(s(root + "/build/app")), want);
        // From tests/platform_qt the marked folder is two levels up, and in the next line it lies
        // directly in the starting folder.
        QCOMPARE(find_assets_dir(s(root + "/build/tests/platform_qt")), want);
        QCOMPARE(find_assets_dir(s(root + "/build")), want);
    }

    void installed_share_folder_is_found() {
        QTemporaryDir tmp;
        const QString prefix = tmp.path() + "/usr";
        make_dir(prefix + "/bin");
        // No marker is placed here: the installed folder is accepted by its fixed place relative
        // to bin, ../share/qinglan-xiangqi/assets.
        make_dir(prefix + "/share/qinglan-xiangqi/assets");
        QCOMPARE(find_assets_dir(s(prefix + "/bin")), s(prefix + "/share/qinglan-xiangqi/assets"));
    }

    void this_build_finds_its_own_assets_with_the_font() {
        CommandLine cl;
        QTemporaryDir tmp;
        cl.data_dir = s(tmp.path());
        AppPaths p = AppPaths::resolve(cl);
        // The build folder is joined to "/assets" at compile time, so XQ_BINARY_DIR must be
        // defined as a quoted string literal.
        QCOMPARE(QString::fromStdString(p.assets_dir),
                 QDir::cleanPath(QStringLiteral(XQ_BINARY_DIR "/assets")));
        // The packaged font is checked just on machines that have this system font, so the test
        // still passes where it is not installed.
        if (QFileInfo::exists("/usr/share/fonts/truetype/arphic/ukai.ttc")) {
            QVERIFY(QFileInfo(QString::fromStdString(p.asset("fonts/ukai.ttc"))).isFile());
        }
    }

    void asset_paths_accept_the_assets_prefix() {
        AppPaths p;
        // With no assets folder the answer is empty, not a relative path that would depend on the
        // current folder.
        QCOMPARE(p.asset("audio/a.wav"), std::string());  // no folder known
        p.assets_dir = "/opt/x/assets";
        QCOMPARE(p.asset("audio/a.wav"), std::string("/opt/x/assets/audio/a.wav"));
        // A leading "assets/" is dropped before joining, or the path would contain the folder
        // twice; the leading slash below is treated the same way and does not make the path
        // absolute.
        QCOMPARE(p.asset("assets/audio/a.wav"), std::string("/opt/x/assets/audio/a.wav"));
        QCOMPARE(p.asset("/audio/a.wav"), std::string("/opt/x/assets/audio/a.wav"));
    }

    void current_is_process_wide() {
        AppPaths p;
        p.data_dir = "/d";
        // The value stays set for the rest of the process, so a test added after this one would
        // see "/d" until it sets its own.
        AppPaths::set_current(p);
        QCOMPARE(AppPaths::current().data_dir, std::string("/d"));
    }
};

}  // namespace xq

// The guiless macro creates a QCoreApplication, so these tests run without a display.
QTEST_GUILESS_MAIN(xq::AppPathsTest)
#include "app_paths_test.moc"
