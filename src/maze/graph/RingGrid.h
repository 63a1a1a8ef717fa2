#pragma once
// Numbering and geometry of a ring maze: `layers` rings of A cells around a
// centre disc of radius 5. Vertex 0 is the disc, cell (L, k) is
// 1 + L * A + k (L outward, k clockwise from the top), the exit is last.
class RingGrid {
public:
    // step: radial width of a ring.
    RingGrid(int layers, int anglesCnt, float step);

    int Layers() const { return _layers; }
    int Angles() const { return _angles; }
    int CellCount() const { return _layers * _angles; }
    int Exit() const { return CellCount() + 1; }
    int VertexCount() const { return CellCount() + 2; }
    int Cell(int layer, int k) const { return 1 + layer * _angles + k; }
    int LayerOf(int vertex) const { return (vertex - 1) / _angles; }
    int AngleOf(int vertex) const { return (vertex - 1) % _angles; }

    // Radius of the boundary between rings L - 1 and L (5 for L = 0).
    float Radius(int layer) const { return _step * layer + 5; }
    // Angular extent of cell k: ArcStart wraps into 0..360, ArcEnd does not.
    float ArcStart(int k) const;
    float ArcEnd(int k) const { return _g * k + _h; }
    // Unwrapped side angles of cell k (the radial walls and corners).
    float LeftSide(int k) const { return _g * k - _h; }
    float RightSide(int k) const { return _g * k + _h; }

private:
    int _layers;
    int _angles;
    float _step;
    float _g;
    float _h;
};
