/*
 * Splits the circle into equal cells, each centred on a multiple of their width: nine cells are 40
 * degrees wide, so cell 0 starts at 340.
 */
#include "maze/graph/RingGrid.h"

#include "engine/scene/Math.h"

RingGrid::RingGrid(int layers, int anglesCnt, float step)
    : _layers(layers),
      _angles(anglesCnt),
      _step(step),
      _g(360.0f / static_cast<float>(anglesCnt)),
      _h(_g * 0.5f) {}

float RingGrid::ArcStart(int k) const { return engine::WrapDegrees(_g * k - _h); }
