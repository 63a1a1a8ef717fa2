/*
 * Turns a click into a step of 1 or -1, reading isNext at the time of the click.
 */
#include "meta/SkinNavButton.h"

#include "meta/OwnButton.h"
#include "meta/SkinsFeature.h"

void SkinNavButton::Start() {
    meta::ListenToOwnButton(*this, [this] { skinsFeature->Navigate(isNext ? 1 : -1); });
}
