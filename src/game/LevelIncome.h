#pragma once
// Where a finished level's score goes as money. The idle income sits above
// the game flow and is wired in when the scene is assembled.
#include <cstdint>

class LevelIncome {
public:
    virtual ~LevelIncome() = default;
    virtual void AddMoney(std::int64_t value) = 0;
};
