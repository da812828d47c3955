/*
 * A muted label that lets mouse events through to whatever lies beneath it; it starts hidden, and
 * set_version_text shows it for non-empty text and then fits its size to the new text.
 */
#include "ui/kit/version_label.h"

#include "ui/kit/fonts.h"
#include "ui/kit/palette.h"

namespace xq::ui {

VersionLabel::VersionLabel(QWidget* parent) : QLabel(parent) {
    setObjectName(QStringLiteral("version_label"));
    setFont(Fonts::chinese(15));
    setStyleSheet(QStringLiteral("QLabel#version_label { color: %1; background: transparent; }")
                      .arg(Palette::css(Palette::MUTED)));
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    hide();
}

void VersionLabel::set_version_text(const std::string& text) {
    setText(QString::fromStdString(text));
    setVisible(!text.empty());
    adjustSize();
}

}  // namespace xq::ui
