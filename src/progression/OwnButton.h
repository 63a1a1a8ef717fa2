#pragma once
// The meta buttons all forward a click of the button widget on their own
// scene object; an object without one (a stand-in in tests) is left alone.
#include <functional>

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"

namespace meta {

inline void ListenToOwnButton(engine::Component& owner, std::function<void()> onClick) {
    if (auto* button = owner.gameObject()->GetComponent<engine::Button>())
        button->AddListener(std::move(onClick));
}

}  // namespace meta
