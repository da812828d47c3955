#pragma once
// NoticeCard: a small paper card with one message and "知道了", for what a player must
// read on the menu (an old save that could not be read and where its copy lies, a saved
// game that could not be restored). The text wraps, so a long folder path still fits.
// Designed at 600 x 420 panel pixels with the kit's text roles and shown through a PanelHost; the
// card only reports the press, the session decides when the notice goes.
#include <QWidget>

class QLabel;
class QPushButton;

namespace xq::ui {

class NoticeCard : public QWidget {
    Q_OBJECT
  public:
    static constexpr double DESIGN_WIDTH = 600.0;
    static constexpr double DESIGN_HEIGHT = 420.0;

    explicit NoticeCard(QWidget* parent = nullptr);

    void set_text(const QString& text);

    QLabel* text_label() const { return _text; }
    QPushButton* ok_button() const { return _ok; }

  signals:
    void ok_pressed();

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QLabel* _title;
    QLabel* _text;
    QPushButton* _ok;
};

}  // namespace xq::ui
