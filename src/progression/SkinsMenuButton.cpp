/*
 * A click opens the skins menu through the linked SkinsFeature.
 */
#include "progression/SkinsMenuButton.h"

#include "progression/OwnButton.h"
#include "progression/SkinsFeature.h"

void SkinsMenuButton::Start() {
    meta::ListenToOwnButton(*this, [this] { skinsFeature->OpenMenu(); });
}
