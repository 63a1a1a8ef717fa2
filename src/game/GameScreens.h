#pragma once
#include <cstdint>

// The menus, banners and touch blockers as the game flow drives them. The
// screens sit above the flow; virtual also so that tests use a stand-in.
class GameScreens {
public:
    virtual ~GameScreens() = default;
    virtual void ShowStartMenu() = 0;
    virtual void ShowMap() = 0;
    virtual void ShowGameMenu() = 0;
    virtual void ShowFinishMenu() = 0;
    virtual void ToggleSettingsButton(int option) = 0;
    // False while a panel or a transition holds the touches.
    virtual bool CanHandleTouchAction() const = 0;
    virtual void RenderPerfect(std::int64_t score) = 0;
    virtual void ShowBossLevelLabel() = 0;
};
