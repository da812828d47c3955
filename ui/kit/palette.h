#pragma once
// Palette: the named colours of the ink-on-rice-paper look. The board, pieces, markers and
// menus take their colours from here so one change retunes the whole game. The meaningful
// ones: CINNABAR is Red (pieces, marks, ripples) and the single accent; INK is Black and
// all text; HINT marks a suggested move; CAPTURE / CAPTURE_SOFT mark capture destinations;
// ACCENT_SOFT / MOVE_DOT mark quiet destinations.
#include <QColor>
#include <QString>

namespace xq::ui {

struct Palette {
    static inline const QColor PAPER{0xF3, 0xEA, 0xD7};
    static inline const QColor PAPER_DEEP{0xE6, 0xD8, 0xBC};
    static inline const QColor INK{0x23, 0x1E, 0x1A};
    static inline const QColor INK_SOFT{0x4A, 0x42, 0x3B};
    static inline const QColor MUTED{0x9A, 0x8F, 0x80};
    static inline const QColor LINE{0xB9, 0xA9, 0x8F};
    static inline const QColor CINNABAR{0xB5, 0x3A, 0x2A};
    static inline const QColor CINNABAR_SOFT{0xD9, 0x8C, 0x7E};
    static inline const QColor HINT{0x3E, 0x7D, 0x5A};
    static inline const QColor CAPTURE{0xB5, 0x3A, 0x2A};
    static inline const QColor CAPTURE_SOFT{0xD9, 0x8C, 0x7E, 0x70};
    static inline const QColor ACCENT_SOFT{0xC9, 0xB4, 0x8A};
    static inline const QColor MOVE_DOT{0x4A, 0x42, 0x3B, 0xA0};
    // The shade laid over the page behind an open panel.
    static inline const QColor SHADE{0x23, 0x1E, 0x1A, 0x66};

    // "#rrggbb" or "rgba(r, g, b, a)" for style sheets.
    static QString css(const QColor& c);
};

}  // namespace xq::ui
