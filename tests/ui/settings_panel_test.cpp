// The settings panel against the real Sound service over a fake audio back end and a
// temporary save folder; the rules dialog.
#include "ui/panels/settings_panel.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QTextLayout>
#include <QtTest>

#include "persistence/storage.h"
#include "platform/fake_audio_backend.h"
#include "platform/sound.h"
#include "ui/kit/panel_frame.h"
#include "ui/kit/panel_host.h"
#include "ui/kit/panel_style_sheet.h"
#include "ui/panels/rules_dialog.h"

using namespace xq;
using namespace xq::ui;

namespace {
PanelStyleSheet sheet(const char* name) {
    return PanelStyleSheet::load(QStringLiteral(XQ_SOURCE_DIR "/assets"), QLatin1String(name));
}

// The lowest row of the title's box with dark ink in it in the panel's picture: the paper,
// its border and the cinnabar stroke are all lighter or red.
int title_ink_bottom(QWidget* panel) {
    const auto* title = panel->findChild<QLabel*>(QStringLiteral("title"));
    if (!title) return -1;
    const QImage image = panel->grab().toImage();
    const QRect box = title->geometry();
    int bottom = -1;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            if (qGray(image.pixel(x, y)) < 100) bottom = y;
    return bottom;
}
}  // namespace

class SettingsPanelTest : public QObject {
    Q_OBJECT
    QTemporaryDir* _dir = nullptr;

  private slots:
    void init() {
        _dir = new QTemporaryDir;
        Storage::set_data_dir(_dir->path().toStdString());
    }
    void cleanup() {
        delete _dir;
        _dir = nullptr;
    }

    void toggles_ask_for_the_opposite_and_show_their_state() {
        FakeAudioBackend audio;
        Sound sound(audio, "/nowhere");
        QWidget window;
        window.resize(540, 960);
        SettingsPanel panel(sound, sheet("settings"), &window);
        panel.open();
        QCOMPARE(panel.sfx_toggle()->text(), QStringLiteral("开"));
        QVERIFY(panel.sfx_toggle()->styleSheet().contains(QStringLiteral("#231e1a")));
        panel.sfx_toggle()->click();
        QCOMPARE(sound.sfx_enabled(), false);
        QCOMPARE(Storage::get_value("sfx_enabled"), Storage::Json(false));
        QCOMPARE(panel.sfx_toggle()->text(), QStringLiteral("关"));
        QVERIFY(panel.sfx_toggle()->styleSheet().contains(QStringLiteral("#b53a2a")));
        panel.bgm_toggle()->click();
        QCOMPARE(sound.bgm_enabled(), false);
        QVERIFY(!audio.music_playing());
        QCOMPARE(panel.bgm_toggle()->text(), QStringLiteral("关"));
        panel.bgm_toggle()->click();
        QVERIFY(audio.music_playing());
        QCOMPARE(panel.bgm_toggle()->text(), QStringLiteral("开"));
    }

    void slider_sets_the_volume_and_outside_changes_do_not_echo() {
        FakeAudioBackend audio;
        Sound sound(audio, "/nowhere");
        QWidget window;
        window.resize(540, 960);
        SettingsPanel panel(sound, sheet("settings"), &window);
        panel.open();
        QCOMPARE(panel.volume_slider()->value(), 70);
        QCOMPARE(panel.volume_number()->text(), QStringLiteral("70"));
        const int writes = Storage::write_count();
        panel.volume_slider()->setValue(45);
        QCOMPARE(sound.bgm_volume(), 0.45);
        QCOMPARE(Storage::get_value("bgm_volume").get<double>(), 0.45);
        QCOMPARE(panel.volume_number()->text(), QStringLiteral("45"));
        QCOMPARE(Storage::write_count(), writes + 1);
        // A change made elsewhere shows at once and writes only once (no echo from the
        // slider being set).
        sound.set_bgm_volume(0.337);
        QCOMPARE(panel.volume_slider()->value(), 34);
        QCOMPARE(panel.volume_number()->text(), QStringLiteral("33"));
        QCOMPARE(Storage::write_count(), writes + 2);
        QCOMPARE(sound.bgm_volume(), 0.337);
        // Moving the slider again writes once; the same value again writes nothing.
        panel.volume_slider()->setValue(50);
        panel.volume_slider()->setValue(50);
        QCOMPARE(Storage::write_count(), writes + 3);
    }

    void out_of_range_stored_volume_shows_clamped() {
        Storage::set_value("bgm_volume", 1.7);
        FakeAudioBackend audio;
        Sound sound(audio, "/nowhere");
        QWidget window;
        window.resize(540, 960);
        SettingsPanel panel(sound, sheet("settings"), &window);
        panel.open();
        QCOMPARE(panel.volume_slider()->value(), 100);
        QCOMPARE(panel.volume_number()->text(), QStringLiteral("100"));
    }

    void open_centres_the_design_size_and_buttons_raise_events() {
        FakeAudioBackend audio;
        Sound sound(audio, "/nowhere");
        QWidget window;
        window.resize(800, 400);  // the height sets the page's scale
        window.show();
        SettingsPanel panel(sound, sheet("settings"), &window);
        QVERIFY(!panel.is_open());
        panel.open();
        QVERIFY(panel.is_open());
        QVERIFY2(qFuzzyCompare(panel.host()->factor(), 400 / 720.0 / 1.7),
                 qPrintable(QStringLiteral("%1 at %2x%3")
                                .arg(panel.host()->factor())
                                .arg(panel.host()->width())
                                .arg(panel.host()->height())));
        QCOMPARE(panel.host()->panel()->size(), QSize(600, 680));
        QSignalSpy privacy(&panel, &SettingsPanel::privacy_requested);
        QSignalSpy rules(&panel, &SettingsPanel::rules_requested);
        panel.privacy_button()->click();
        panel.rules_button()->click();
        QCOMPARE(privacy.count(), 1);
        QCOMPARE(rules.count(), 1);
        QSignalSpy copy_position(&panel, &SettingsPanel::copy_position_requested);
        QSignalSpy copy_game(&panel, &SettingsPanel::copy_game_requested);
        QSignalSpy paste(&panel, &SettingsPanel::paste_requested);
        panel.copy_position_button()->click();
        panel.copy_game_button()->click();
        panel.paste_button()->click();
        QCOMPARE(copy_position.count(), 1);
        QCOMPARE(copy_game.count(), 1);
        QCOMPARE(paste.count(), 1);
        panel.close_button()->click();
        QVERIFY(!panel.is_open());
    }

    // The rules read as evenly filled lines: a quoted word ("马走“日”字") may break next
    // to its quotes, so no line but a paragraph's last ends more than a few characters
    // short of the text's width (Qt keeps a curly quote on its neighbours' line).
    void rules_text_lines_are_filled_up_to_the_width() {
        QWidget window;
        window.resize(540, 960);
        window.show();
        RulesDialog rules(sheet("rules"), &window);
        rules.append_duel_paragraph();
        rules.open();
        QApplication::processEvents();
        const QLabel* label = rules.text_label();
        const double width = label->contentsRect().width();
        const QFontMetricsF fm(label->font());
        const double slack = 3 * fm.horizontalAdvance(QString::fromUtf8("字"));
        QVERIFY(width > 4 * slack);  // some fifteen characters a line
        for (const QString& para : label->text().split(QLatin1Char('\n'))) {
            // A Latin word ("Ctrl+Shift+C") breaks only at its spaces: there a short line
            // is right.
            if (para.contains(QRegularExpression(QStringLiteral("[A-Za-z]")))) continue;
            QTextLayout layout(para, label->font());
            layout.beginLayout();
            QList<double> lines;
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                line.setLineWidth(width);
                lines << line.naturalTextWidth();
            }
            layout.endLayout();
            for (int i = 0; i + 1 < lines.size(); ++i)
                QVERIFY2(lines[i] >= width - slack, qPrintable(para.left(20)));
        }
    }

    // The short cinnabar stroke under a panel's title stays clear of the brush glyphs (it
    // ran through the foot of 置 and 说).
    void title_stroke_runs_under_the_title_ink() {
        FakeAudioBackend audio;
        Sound sound(audio, "/nowhere");
        QWidget window;
        window.resize(540, 960);
        SettingsPanel settings(sound, sheet("settings"), &window);
        RulesDialog rules(sheet("rules"), &window);
        for (QWidget* panel : {settings.host()->panel(), rules.host()->panel()}) {
            const auto* frame = qobject_cast<PanelFrame*>(panel);
            QVERIFY(frame);
            const int ink = title_ink_bottom(panel);
            QVERIFY2(ink > 0, qPrintable(panel->objectName()));
            QVERIFY2(frame->title_stroke_y() >= ink + 4,
                     qPrintable(QStringLiteral("%1: ink to %2, stroke at %3")
                                    .arg(panel->objectName())
                                    .arg(ink)
                                    .arg(frame->title_stroke_y())));
        }
    }

    void rules_dialog_holds_the_paragraphs_and_closes_on_ok() {
        QWidget window;
        window.resize(540, 960);
        window.show();
        RulesDialog rules(sheet("rules"), &window);
        // The base paragraphs and the keyboard's.
        QCOMPARE(rules.paragraphs().size(), RulesDialog::BASE_PARAGRAPHS + 1);
        rules.append_duel_paragraph();
        rules.append_duel_paragraph();
        QCOMPARE(rules.paragraphs().size(), RulesDialog::BASE_PARAGRAPHS + 2);
        const QString text = rules.text_label()->text();
        for (const char* needle :
             {"默认执红", "高亮", "蹩马腿", "困毙", "长捉", "职业", "每天最多 10 次",
              "将帅不能被移除", "残局精力", "H 提示", "U 悔棋", "N 新开局", "Ctrl+V"}) {
            QVERIFY2(text.contains(QString::fromUtf8(needle)), needle);
        }
        // Energy is 精力 in every text of the game.
        QVERIFY(!text.contains(QString::fromUtf8("体力")));
        rules.open();
        QVERIFY(rules.is_open());
        QCOMPARE(rules.ok_button()->text(), QStringLiteral("知道了"));
        rules.ok_button()->click();
        QVERIFY(!rules.is_open());
    }
};

QTEST_MAIN(SettingsPanelTest)
#include "settings_panel_test.moc"
