// The QtMultimedia back end with files that are missing or damaged: silence, one log
// line per file, no crash. (Nothing here waits on real playback: there may be no audio
// device, and then Qt's own playing flags cannot be trusted.)
#include "platform/qt/qt_audio_backend.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <string>
#include <vector>

namespace xq {

namespace {
// QVERIFY returns from this helper only, so a failed open marks the test failed while the caller
// carries on. The destructor closes the file, so the bytes are flushed before the path is loaded.
void write_file(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
}  // namespace

class QtAudioBackendTest : public QObject {
    Q_OBJECT
  private slots:
    void media_backend_is_pinned_to_gstreamer() {
        const QByteArray saved = qgetenv("QT_MEDIA_BACKEND");
        struct Case {
            const char* before;
            const char* after;
        };
        // The value must be replaced whether it is empty, names another backend, has a stray space
        // and capitals, or is already right.
        const Case cases[] = {{"", "gstreamer"},
                              {"ffmpeg", "gstreamer"},
                              {" FFmpeg", "gstreamer"},
                              {"gstreamer", "gstreamer"}};
        for (const auto& c : cases) {
            qputenv("QT_MEDIA_BACKEND", c.before);
            prepare_media_backend();
            QCOMPARE(qgetenv("QT_MEDIA_BACKEND"), QByteArray(c.after));
        }
        // The environment belongs to the whole process, and the slots below create their backends
        // after this one, so the old value is put back.
        qputenv("QT_MEDIA_BACKEND", saved);
    }

    void missing_files_are_silent_with_one_line_each() {
        std::vector<std::string> log;
        QtAudioBackend audio;
        // The sink holds a reference to log, which is declared before audio and therefore outlives
        // it.
        audio.set_log_sink([&](const std::string& l) { log.push_back(l); });
        QVERIFY(!audio.load_effect("/nonexistent/audio/白象棋.wav"));
        QVERIFY(!audio.load_music(""));
        // Starting a sound that failed to load must stay quiet: after three rounds of both calls
        // the log still holds the two lines from loading.
        for (int i = 0; i < 3; ++i) {
            audio.restart_effect();
            audio.start_music();
        }
        audio.set_music_volume_db(-12.0);
        audio.stop_music();
        QVERIFY(!audio.effect_available());
        QVERIFY(!audio.music_available());
        QVERIFY(!audio.music_playing());
        QCOMPARE(log.size(), std::size_t(2));
        QVERIFY(log[0].rfind("[SOUND] move sound /nonexistent/audio/白象棋.wav", 0) == 0);
        QVERIFY(log[1].rfind("[SOUND] music ", 0) == 0);
    }

    // Qt Test calls the slot with the _data suffix first and then runs the test once per row; the
    // column names must match the QFETCH names.
    void damaged_files_fall_silent_with_one_line_each_data() {
        QTest::addColumn<QByteArray>("wav");
        QTest::addColumn<QByteArray>("mp3");
        // A header that promises data which never comes (a cut download) and a header
        // followed by garbage; music that is text, or random bytes.
        const char header[] = "RIFF\x24\0\0\0WAVEfmt \x10\0\0\0";
        QTest::newRow("truncated") << QByteArray("RIFF\x04", 5) << QByteArray("ID3", 3);
        // The explicit length keeps the zero bytes inside the header: sizeof is 21, less the
        // terminator 20, whereas a plain C string conversion would stop after 5.
        QTest::newRow("garbage") << (QByteArray(header, sizeof header - 1) + QByteArray(64, 'j'))
                                 << QByteArray(4096, '\x5a');
    }

    void damaged_files_fall_silent_with_one_line_each() {
        QFETCH(QByteArray, wav);
        QFETCH(QByteArray, mp3);
        QTemporaryDir tmp;
        const QString wav_path = tmp.filePath("click.wav"), mp3_path = tmp.filePath("music.mp3");
        write_file(wav_path, wav);
        write_file(mp3_path, mp3);
        std::vector<std::string> log;
        QtAudioBackend audio;
        audio.set_log_sink([&](const std::string& l) { log.push_back(l); });
        // The results are not checked, because a file that exists may be refused at once or only
        // fail later while it is decoded.
        audio.load_effect(wav_path.toStdString());
        audio.load_music(mp3_path.toStdString());
        audio.start_music();
        audio.restart_effect();
        // This keeps the event loop running, so errors delivered through it can arrive before the
        // second round of starts.
        QTRY_VERIFY_WITH_TIMEOUT(!audio.effect_available() && !audio.music_available(), 10000);
        audio.start_music();
        audio.restart_effect();
        QTest::qWait(50);  // late errors must not add lines
        QVERIFY(!audio.music_playing());
        QCOMPARE(log.size(), std::size_t(2));
    }

    void packaged_sounds_are_accepted() {
        const std::string assets = XQ_BINARY_DIR "/assets/";
        std::vector<std::string> log;
        QtAudioBackend audio;
        audio.set_log_sink([&](const std::string& l) { log.push_back(l); });
        QVERIFY(audio.load_effect(assets + "audio/白象棋.wav"));
        QVERIFY(audio.load_music(assets + "music/中国风古筝弹奏优美宁静背景配乐.mp3"));
        QVERIFY(log.empty());
    }

    void finished_handler_is_not_called_for_a_broken_track() {
        bool finished = false;
        QtAudioBackend audio;
        audio.set_log_sink([](const std::string&) {});
        audio.set_music_finished_handler([&] { finished = true; });
        QVERIFY(!audio.load_music("/nonexistent.mp3"));
        audio.start_music();
        // The wait lets queued signals through, so a late finished call would be caught too.
        QTest::qWait(20);
        QVERIFY(!finished);
    }
};

}  // namespace xq

int main(int argc, char** argv) {
    xq::prepare_media_backend();  // as the game does, before the application exists
    QApplication app(argc, argv);
    xq::QtAudioBackendTest test;
    // qExec returns the number of failed tests, which becomes the exit code.
    return QTest::qExec(&test, argc, argv);
}
#include "qt_audio_backend_test.moc"
