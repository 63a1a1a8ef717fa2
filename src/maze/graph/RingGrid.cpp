/*
 * Computes cell angles in degrees, with cell 0 centred on angle 0.
 */
#include "maze/graph/RingGrid.h"

RingGrid::RingGrid(int layers, int anglesCnt, float step)
    : _layers(layers),
      _angles(anglesCnt),
      _step(step),
      _g(360.0f / static_cast<float>(anglesCnt)),
      _h(_g * 0.5f) {}

float RingGrid::ArcStart(int k) const {
    const float a = _g * k - _h;
    // With 12 cells, k = 0 gives -15, returned as 345.
    return a < 0 ? a + 360 : a;
}
