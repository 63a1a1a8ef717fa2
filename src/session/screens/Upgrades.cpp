// The idle income's upgrades on the start menu, with money to spend.
#include "session/screens/IncomeSetUp.h"

const ShownScreen upgradesScreen{
    .name = "upgrades",
    .prepare = [] { PrepareIncome(); },
    .pictures = {{"panel-upgrades", 1.0f, "upgrades", ""}},
};
