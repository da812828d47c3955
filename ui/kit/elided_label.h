#pragma once
// ElidedLabel: one line of text that is cut with an ellipsis ("…") when it does not fit,
// used for the game screen's status line. The full text stays available (and is the
// tooltip) so nothing the player was told is lost.
#include <QColor>
#include <QWidget>

#include "ui/kit/painted_text.h"

namespace xq::ui {

class ElidedLabel : public QWidget, public PaintedTextSource {
    Q_OBJECT
  public:
    explicit ElidedLabel(QWidget* parent = nullptr);

    void set_text(const QString& text);
    QString text() const { return _text; }
    // The text as drawn at the present width.
    QString shown_text() const;
    void set_colour(const QColor& c);
    QColor colour() const { return _colour; }
    void set_alignment(Qt::Alignment a);
    // The status line, at its role (body unless tagged otherwise).
    std::vector<PaintedText> painted_texts() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QString _text;
    QColor _colour;
    Qt::Alignment _align = Qt::AlignLeft | Qt::AlignVCenter;
};

}  // namespace xq::ui
