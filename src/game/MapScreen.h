#pragma once
// The level map as the game flow drives it. The map itself belongs to the
// progression above the flow; virtual also so that tests use a stand-in.
class MapScreen {
public:
    virtual ~MapScreen() = default;
    // Enables the map and shows its button.
    virtual void Init() = 0;
    virtual bool IsEnabled() const = 0;
    // Builds and shows the map for the level to play next.
    virtual void Construct(int level) = 0;
    // Tears the map down.
    virtual void Hide() = 0;
};
