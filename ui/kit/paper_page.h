#pragma once
// PaperPage: the ground of every full-screen page — warm rice paper with a faint fibre
// grain and, optionally, distant ink-wash hills along the bottom. The picture is drawn
// once per size into a cached pixmap, so an idle page costs nothing to keep on screen.
#include <QImage>
#include <QPixmap>
#include <QWidget>

namespace xq::ui {

class PaperPage : public QWidget {
    Q_OBJECT
  public:
    explicit PaperPage(QWidget* parent = nullptr, bool hills = true);

    // The 256 x 256 grain tile (fixed seed; opacity stays under 6 %).
    static const QImage& grain_tile();
    // Paints the paper, grain and hills into `rect` of `painter`.
    static void paint_paper(QPainter& painter, const QRect& rect, bool hills);

  protected:
    void paintEvent(QPaintEvent* ev) override;

  private:
    bool _hills;
    QPixmap _cache;
};

}  // namespace xq::ui
