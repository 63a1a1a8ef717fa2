#pragma once
// The fields of the developer settings panel, as the screens see them: the
// panel refills them from the stored state each time it opens. The form
// itself lives with the progression it edits, above the screens.
class SettingsForm {
public:
    virtual ~SettingsForm() = default;
    virtual void Init() = 0;
};
