/*
 * Passes clicks to OpenMenu; skinsFeature must be set before the first one.
 */
#include "meta/SkinsMenuButton.h"

#include "meta/OwnButton.h"
#include "meta/SkinsFeature.h"

void SkinsMenuButton::Start() {
    meta::ListenToOwnButton(*this, [this] { skinsFeature->OpenMenu(); });
}
