/*
 * A click stores and applies the centred skin through SkinsFeature.
 */
#include "progression/UseSkinButton.h"

#include "progression/OwnButton.h"
#include "progression/SkinsFeature.h"

void UseSkinButton::Start() {
    meta::ListenToOwnButton(*this, [this] { skinsFeature->UseCurrent(); });
}
