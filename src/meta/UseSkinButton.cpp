/*
 * Passes clicks to UseCurrent; skinsFeature must be set before the first one.
 */
#include "meta/UseSkinButton.h"

#include "meta/OwnButton.h"
#include "meta/SkinsFeature.h"

void UseSkinButton::Start() {
    meta::ListenToOwnButton(*this, [this] { skinsFeature->UseCurrent(); });
}
