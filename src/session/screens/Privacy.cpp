// The publisher's privacy settings, opened from the start menu's button.
#include "engine/scene/Scene.h"
#include "session/GameSession.h"
#include "session/screens/ShownScreen.h"
#include "ui/GDPROpenButton.h"

const ShownScreen privacyScreen{
    .name = "privacy",
    .enter =
        [](ScreenReach& r) {
            if (auto* privacy = r.session.scene().FindObjectOfType<GDPROpenButton>())
                ScreenReach::Press(privacy->gameObject());
            return true;
        },
    .pictures = {{"panel-privacy", 1.0f, "privacy", ""}},
};
