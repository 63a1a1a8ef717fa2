#include "meta/SaveSettingsButton.h"

// Placeholder until the settings-panel work completes the class.
void SaveSettingsButton::Init() {}
