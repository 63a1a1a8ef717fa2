// The start menu under the publisher's consent card, left unanswered.
#include "session/screens/ShownScreen.h"

const ShownScreen consentScreen{
    .name = "consent",
    .keepsConsent = true,
    .pictures = {{"start-consent", 1.0f, "consent", ""}},
};
