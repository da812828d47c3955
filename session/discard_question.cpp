#include "session/discard_question.h"

#include <utility>

namespace xq {

void DiscardQuestion::ask(const ConfirmView& question, std::function<void()> go_ahead) {
    _pending = std::move(go_ahead);
    _view.set_confirm(question);
}

void DiscardQuestion::answer(bool go_ahead) {
    if (!_pending) return;
    // Taken out first: the command may ask again.
    std::function<void()> command = std::exchange(_pending, {});
    _view.set_confirm(std::nullopt);
    if (go_ahead) command();
}

}  // namespace xq
