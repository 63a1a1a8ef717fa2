/*
 * Forwards a click on its own button to the skins feature's CloseMenu.
 */
#include "meta/CloseSkinsMenuButton.h"

#include "meta/OwnButton.h"
#include "meta/SkinsFeature.h"

void CloseSkinsMenuButton::Start() {
    meta::ListenToOwnButton(*this, [this] { skinsFeature->CloseMenu(); });
}
