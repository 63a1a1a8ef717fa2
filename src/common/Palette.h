#pragma once
// The colour palettes: one row per group of five levels, five colours a row,
// and the colours of the current level that the pieces take when they are
// placed. A leaf header, so that pieces and panels that only want a colour
// need not know the level manager that sets it (GameMgr exposes the same
// names).
#include "engine/scene/Math.h"

struct Palette {
    static const engine::Rgba mapColors[6][5];
    static engine::Rgba mazeColor;
    static engine::Rgba deathPartColor;
    // Row of mapColors for a level.
    static int PaletteIndex(int level);
};
