#pragma once
// RulesDialog: "玩法说明", the fixed rules text in one scrollable column with a single
// "知道了" button. The paragraphs come from the packaged text resource; the paragraph on
// two-player games is appended once the two-player screens exist.
#include <QObject>
#include <QStringList>

#include "ui/kit/panel_style_sheet.h"

class QLabel;
class QPushButton;
class QScrollArea;
class QWidget;

namespace xq::ui {

class PanelHost;

class RulesDialog : public QObject {
    Q_OBJECT
  public:
    static constexpr double DESIGN_WIDTH = 640.0;
    static constexpr double DESIGN_HEIGHT = 1060.0;
    static constexpr int BASE_PARAGRAPHS = 6;

    RulesDialog(const PanelStyleSheet& texts, QWidget* window);

    // Adds the two-player paragraph (once).
    void append_duel_paragraph();
    QStringList paragraphs() const { return _paragraphs; }

    void open();
    void close();
    bool is_open() const;

    PanelHost* host() const { return _host; }
    QPushButton* ok_button() const { return _ok; }
    QLabel* text_label() const { return _text; }

  private:
    void _refresh_text();

    PanelStyleSheet _texts;
    QStringList _paragraphs;
    bool _duel = false;
    PanelHost* _host = nullptr;
    QScrollArea* _scroll = nullptr;
    QLabel* _text = nullptr;
    QPushButton* _ok = nullptr;
};

}  // namespace xq::ui
