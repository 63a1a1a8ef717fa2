#pragma once
// A clickable widget: listeners run on a click (pointer down and up on it
// while interactable). Pointer down and up are reported to their own
// listeners as well.
#include <functional>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {

class Button : public Component {
public:
    using Listener = std::function<void()>;
    bool interactable = true;
    // Runs before the listeners of any button's click (the press sound).
    static inline Listener onAnyClick;

    void AddListener(Listener l) { _onClick.push_back(std::move(l)); }
    void RemoveAllListeners() { _onClick.clear(); }
    void AddPointerDownListener(Listener l) { _onDown.push_back(std::move(l)); }
    void AddPointerUpListener(Listener l) { _onUp.push_back(std::move(l)); }
    size_t listenerCount() const { return _onClick.size(); }

    // Called by the interface's input handling (and by tests).
    void Click();
    void PointerDown();
    void PointerUp();

private:
    std::vector<Listener> _onClick, _onDown, _onUp;
};

}  // namespace engine
