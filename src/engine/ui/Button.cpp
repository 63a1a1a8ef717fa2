#include "engine/ui/Button.h"

namespace engine {

static void RunAll(const std::vector<Button::Listener>& listeners) {
    // A listener may change the list (remove all, add new): run a copy.
    const auto copy = listeners;
    for (const auto& l : copy) l();
}

void Button::Click() {
    if (!interactable || !isActiveAndEnabled()) return;
    if (onAnyClick) onAnyClick();
    RunAll(_onClick);
}
void Button::PointerDown() {
    if (interactable && isActiveAndEnabled()) RunAll(_onDown);
}
void Button::PointerUp() {
    if (isActiveAndEnabled()) RunAll(_onUp);
}

}  // namespace engine
