#pragma once
// What the two upgrade buttons of the idle-income panel share: a price
// label, a level label and a click that buys the upgrade. A button the
// balance does not cover is greyed, and a tap on it is answered: the
// refusal sound and the price shaking red.
#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"

class IncrementalFeature;

class IncrementalUpgradeButton : public engine::Component {
public:
    static constexpr float kRefusalSeconds = 0.4f;
    static inline const engine::Rgba kUnaffordable{0.36f, 0.38f, 0.37f, 1};
    static inline const engine::Rgba kRefusedPrice{1, 0.55f, 0.5f, 1};

    IncrementalFeature* incrementalFeature = nullptr;
    engine::Text* price = nullptr;
    engine::Text* levelOutput = nullptr;

    // Listens to the button widget on its own object.
    void Start() override;
    void Update() override;
    // Buys the upgrade.
    virtual void HandleClick() = 0;
    // The upgrade's next level, in plain decimal.
    void SetLevel(int level);
    // The price as money text ("$600").
    void SetPrice(std::int64_t value);
    bool refusing() const { return _refusal > 0; }

private:
    void Refuse();

    engine::Rgba _face{1, 1, 1, 1}, _priceColor{1, 1, 1, 1};
    float _priceX = 0;
    float _refusal = 0;
};
