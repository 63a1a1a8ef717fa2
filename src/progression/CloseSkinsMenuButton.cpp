/*
 * Forwards a press of the object's own button to skinsFeature, which must be set by then.
 */
#include "progression/CloseSkinsMenuButton.h"

#include "progression/OwnButton.h"
#include "progression/SkinsFeature.h"

void CloseSkinsMenuButton::Start() {
    meta::ListenToOwnButton(*this, [this] { skinsFeature->CloseMenu(); });
}
