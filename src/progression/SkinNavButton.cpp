/*
 * Turns a click into one carousel step, +1 or -1 as isNext says.
 */
#include "progression/SkinNavButton.h"

#include "progression/OwnButton.h"
#include "progression/SkinsFeature.h"

void SkinNavButton::Start() {
    meta::ListenToOwnButton(*this, [this] { skinsFeature->Navigate(isNext ? 1 : -1); });
}
