#pragma once
// Fonts: the brush font of the whole game, loaded once and cached.
//
// A player may drop a KaiTi file at assets/fonts/simkai.ttf and it wins; otherwise the
// packaged AR PL UKai (copied into the build's assets) is used, then the system copy of
// it. The family list always names UKai explicitly and then the usual CJK families, so a
// missing file never leaves tofu boxes: fontconfig on Linux never maps "KaiTi" to
// anything useful, and without an explicit CJK family Qt may pick Japanese glyph forms.
//
// `chinese` and `title` return the same cached face at the requested pixel size; `body`
// is the Song/Ming serif for paragraphs that are read rather than glanced at.
#include <QColor>
#include <QFont>
#include <QPointF>
#include <QString>
#include <QStringList>

class QPainter;

namespace xq::ui {

class Fonts {
  public:
    // The player-supplied font file, relative to the assets folder.
    static constexpr const char* FONT = "fonts/simkai.ttf";
    // The packaged brush font, relative to the assets folder.
    static constexpr const char* PACKAGED_FONT = "fonts/ukai.ttc";
    // Where Debian's fonts-arphic-ukai puts it, the last file tried.
    static constexpr const char* SYSTEM_FONT = "/usr/share/fonts/truetype/arphic/ukai.ttc";

    // The assets folder searched for the font files; set once before the first use.
    static void set_assets_dir(const QString& dir);

    // The brush font at `pixel_size` (values below 1 count as 1).
    static QFont chinese(int pixel_size);
    static QFont title(int pixel_size);
    // The serif for several lines of body text.
    static QFont body(int pixel_size);

    // Brush families in the order they are tried.
    static QStringList families();
    // The file the brush font was loaded from, empty when only system families are used.
    static QString loaded_file();

    // Draws one line so that its middle sits on `centre`:
    // x = centre.x - width / 2, baseline = centre.y + (ascent - descent) / 2 - descent / 4.
    static void draw_centered(QPainter& painter, const QFont& font, int pixel_size,
                              const QString& text, QPointF centre, const QColor& colour);
    // The baseline point draw_centered uses (exposed for tests).
    static QPointF centered_baseline(const QFont& font, int pixel_size, const QString& text,
                                     QPointF centre);

    // Drops the cache (tests that change the assets folder).
    static void reset_for_tests();
};

}  // namespace xq::ui
