// The start-up benchmark's peer: a plain Qt window of the same size that reports its
// first painted frame the same way the game does, then ends.
#include <QApplication>
#include <QDateTime>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <cstdio>

namespace {
class Window : public QWidget {
  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(rect(), QColor(0xF3, 0xEA, 0xD7));
        if (_done) return;
        _done = true;
        QTimer::singleShot(0, [] {
            std::printf("first-frame-epoch-ms: %lld\n",
                        static_cast<long long>(QDateTime::currentMSecsSinceEpoch()));
            std::fflush(stdout);
            QApplication::exit(0);
        });
    }

  private:
    bool _done = false;
};
}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Window w;
    w.resize(540, 960);
    w.show();
    return app.exec();
}
