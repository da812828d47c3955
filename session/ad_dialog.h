#pragma once
// AdDialog: the offer to top up hints or take-backs by watching a rewarded video, and
// its view once today's limit is reached. Logic only: it fills OfferDialogView and raises
// `closed` and `watch_requested`; the screen draws it above everything else.
#include <functional>
#include <string>

#include "session/screen_publisher.h"

namespace xq {

class AdDialog {
  public:
    explicit AdDialog(ScreenPublisher& view) : _view(view) {}

    void show_dialog(const std::string& kind);
    void show_daily_limit(const std::string& kind = "");
    // Where this version can show no video: says so, with no watch button.
    void show_unavailable(const std::string& kind);
    void hide_dialog();
    // The close button: `closed`, then hidden.
    void close();
    // The watch button (ignored while disabled or hidden).
    void press_watch();

    bool visible() const { return _visible; }
    const OfferDialogView& state() const { return _state; }

    std::function<void()> closed;
    std::function<void(const std::string&)> watch_requested;

  private:
    ScreenPublisher& _view;
    OfferDialogView _state;
    bool _visible = false;
};

}  // namespace xq
