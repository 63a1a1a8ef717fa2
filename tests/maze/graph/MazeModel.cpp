/*
 * Rebuilds a maze from its commands so that tests can judge the result apart from the generator. A
 * factory lays out the cells and the sides between them, Apply then matches commands to sides or
 * cells and counts walls, and the queries read or walk the outcome. Ring shapes find a side by
 * index arithmetic, polygon shapes by a key made of two vertex ids, so both depend on the order in
 * which _sides was filled. Walls, guides and filled cells add up over calls to Apply, so each maze
 * needs a fresh model or a copy of an unused one.
 */
#include "MazeModel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <queue>
#include <set>

namespace mazetest {

namespace {
// Serves two scales: maze units when vertices and cell centres are compared, and fractions of a
// ring or of an angle step when a command's radius or angle is turned into an index.
constexpr double kTol = 2e-3;
constexpr double kSqrt3 = 1.7320508;
bool Near(double a, double b) { return std::abs(a - b) < kTol; }
}  // namespace

bool SameCommands(const std::vector<MazeBuildCommand>& a, const std::vector<MazeBuildCommand>& b) {
    const auto same = [](const MazeBuildCommand& x, const MazeBuildCommand& y) {
        return x.type == y.type && x.radius == y.radius && x.angle1 == y.angle1 &&
               x.angle2 == y.angle2 && x.radius1 == y.radius1 && x.radius2 == y.radius2 &&
               x.angle == y.angle && x.point1 == y.point1 && x.point2 == y.point2 &&
               x.size == y.size && x.isUp == y.isUp && x.isLeft == y.isLeft;
    };
    // The sizes must be compared first, because this form of std::equal reads b for as many
    // elements as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), same);
}

MazeModel MazeModel::Ring(int layers, int angles, double step) {
    MazeModel m;
    m._ring = true;
    m._layers = layers;
    m._angles = angles;
    m._step = step;
    m._isCentre.assign(1 + layers * angles, false);
    m._isCentre[0] = true;
    // Arc sides first (boundary b, cell k), then radial sides (ring L, right of k).
    for (int b = 0; b <= layers; ++b)
        for (int k = 0; k < angles; ++k) {
            // Cell 0 is the disc and cell k of ring l is 1 + l * angles + k. Boundary b lies
            // between rings b - 1 and b, so every arc of boundary 0 has the disc on its inner
            // side. With 4 layers of 6 there are 25 cells, then 30 arc sides followed by 24 radial
            // ones; ApplyRing relies on exactly this order.
            const int inner = b == 0 ? 0 : 1 + (b - 1) * angles + k;
            const int outer = b == layers ? kOutside : 1 + b * angles + k;
            m._sides.push_back({inner, outer});
        }
    for (int l = 0; l < layers; ++l)
        for (int k = 0; k < angles; ++k)
            m._sides.push_back({1 + l * angles + k, 1 + l * angles + (k + 1) % angles});
    return m;
}

MazeModel MazeModel::Square(int size, int centreSize) {
    MazeModel m;
    const double cell = 30.0 / size, half = cell / 2;
    // The centre block starts here in both directions: size 9 with centre 3 gives rows and columns
    // 3 to 5, size 10 with centre 4 gives 3 to 6.
    const int lo = (size - centreSize) / 2;
    for (int i = 0; i < size; ++i)
        for (int j = 0; j < size; ++j) {
            const double x = cell * (j + 0.5 - size * 0.5);
            // Row 0 is the top row, so y falls as i grows.
            const double y = cell * ((size - 1 - i) + 0.5 - size * 0.5);
            const bool centre = i >= lo && i < lo + centreSize && j >= lo && j < lo + centreSize;
            m.AddPolygonCell({{x - half, y - half},
                              {x - half, y + half},
                              {x + half, y + half},
                              {x + half, y - half}},
                             centre, {x, y});
        }
    m.FinishPolygons();
    return m;
}

MazeModel MazeModel::Hexa(int size) {
    MazeModel m;
    const int mid = size / 2;
    // The corners are not those of a regular hexagon: along r they reach hw, not rr. With rows qr
    // + hw apart, the tip at r + hw then falls on the lower corners (r - qr) of the next row,
    // which lets VertexId merge them.
    const double rr = 42.0 / size * 0.5, hw = rr * kSqrt3 * 0.5, qr = rr * 0.5;
    for (int i = 0; i < size; ++i) {
        const int len = size - std::abs(mid - i);
        for (int j = 0; j < len; ++j) {
            const double c = rr * kSqrt3 * (j + 0.5 - len * 0.5);
            const double r = (qr + hw) * ((size - 1 - i) + 0.5 - size * 0.5);
            // Seven cells: three in the middle row and two in each row next to it. Those rows are
            // one cell shorter, so their middle pair is mid - 1 and mid.
            const bool centre = (i == mid && std::abs(j - mid) <= 1) ||
                                (std::abs(i - mid) == 1 && (j == mid - 1 || j == mid));
            // In the maze plane x = r, y = c.
            m.AddPolygonCell({{r + hw, c},
                              {r + qr, c + hw},
                              {r - qr, c + hw},
                              {r - hw, c},
                              {r - qr, c - hw},
                              {r + qr, c - hw}},
                             centre, {r, c});
        }
    }
    m.FinishPolygons();
    return m;
}

MazeModel MazeModel::Triangle(int size) {
    MazeModel m;
    int c = size / 2 + 1;
    // Cells with even j point up, and the top cell of the centre is (c - 1, c - 1), so c must be
    // odd for the centre to be an upright triangle of 1 + 3 + 5 cells. Size 9 gives c = 5; sizes
    // 10 and 11 both give 7.
    if (c % 2 == 0) ++c;
    const double a = 20.0 / size, h = a * kSqrt3;
    for (int i = 0; i < size; ++i)
        for (int j = 0; j <= 2 * i; ++j) {
            const double x = a * (j - i);
            const double y = 2.5 * h + h * ((size - 1 - i) + 0.5 - size * 0.5);
            const bool centre =
                i >= c - 1 && i <= c + 1 && j >= c - 1 && j <= c - 1 + 2 * (i - c + 1);
            if (j % 2 == 0)
                m.AddPolygonCell({{x - a, y - h / 2}, {x, y + h / 2}, {x + a, y - h / 2}}, centre,
                                 {x, y});
            else
                m.AddPolygonCell({{x - a, y + h / 2}, {x + a, y + h / 2}, {x, y - h / 2}}, centre,
                                 {x, y});
        }
    m.FinishPolygons();
    return m;
}

int MazeModel::VertexId(double x, double y, bool create) {
    // Neighbouring cells compute the same corner by different sums, so corners within the
    // tolerance share one id. Without that no side would be recognised as common to two cells.
    for (std::size_t i = 0; i < _vertices.size(); ++i)
        if (Near(_vertices[i].x, x) && Near(_vertices[i].y, y)) return static_cast<int>(i);
    if (!create) return -1;
    _vertices.push_back({x, y});
    return static_cast<int>(_vertices.size()) - 1;
}

// Corners must be given in order around the cell, since FinishPolygons takes each consecutive pair
// as a side. The centreKey is the point by which CellAt later finds the cell.
void MazeModel::AddPolygonCell(const std::vector<Vertex>& corners, bool centre, Vertex centreKey) {
    std::vector<int> ids;
    for (const Vertex& v : corners) ids.push_back(VertexId(v.x, v.y, true));
    _cellCorners.push_back(ids);
    _cellCentres.push_back(centreKey);
    _isCentre.push_back(centre);
}

void MazeModel::FinishPolygons() {
    for (int cell = 0; cell < CellCount(); ++cell) {
        const std::vector<int>& ids = _cellCorners[cell];
        for (std::size_t k = 0; k < ids.size(); ++k) {
            const int p = ids[k], q = ids[(k + 1) % ids.size()];
            // Ordering the ids makes the key the same from both cells: vertices 12 and 7 give
            // 700012 either way round. Ids must stay below 100000 for keys to be unique.
            const long long key = static_cast<long long>(std::min(p, q)) * 100000 + std::max(p, q);
            bool shared = false;
            for (std::size_t s = 0; s < _sideKeys.size(); ++s)
                if (_sideKeys[s] == key) {
                    // The first cell to own a side entered it as a border side; a second owner
                    // turns it into an inner one. Sides left with kOutside at the end form the
                    // outer boundary.
                    _sides[s].b = cell;
                    shared = true;
                }
            if (!shared) {
                _sideKeys.push_back(key);
                _sides.push_back({cell, kOutside});
            }
        }
    }
}

int MazeModel::CellAt(double x, double y) const {
    for (int cell = 0; cell < CellCount(); ++cell)
        if (Near(_cellCentres[cell].x, x) && Near(_cellCentres[cell].y, y)) return cell;
    return -1;
}

int MazeModel::RingBoundary(double radius) const {
    // Boundary 0 has radius 5. With step 3, radius 11 gives 2, while 12 gives 2.33 and is refused
    // as lying between boundaries.
    const double b = (radius - 5) / _step;
    const int bi = static_cast<int>(std::lround(b));
    return Near(b, bi) && bi >= 0 && bi <= _layers ? bi : -1;
}

// Index k with angle = g * k + offset (mod 360), or -1.
int MazeModel::RingAngle(double angle, double offset) const {
    const double g = 360.0 / _angles;
    const double k = (angle - offset) / g;
    const long ki = std::lround(k);
    if (!Near(k, ki)) return -1;
    // In C++ the remainder of a negative number is negative, hence the second wrap: with 6 angles,
    // -30 degrees at offset 30 gives k = -1, which becomes 5.
    return static_cast<int>(((ki % _angles) + _angles) % _angles);
}

int MazeModel::RingCellOf(double radius1, double angle1) const {
    const int b = RingBoundary(radius1);
    const int k = RingAngle(angle1, -180.0 / _angles);
    return b < 0 || b >= _layers || k < 0 ? -1 : 1 + b * _angles + k;
}

bool MazeModel::ApplyRing(const MazeBuildCommand& c) {
    const double h = 180.0 / _angles;
    switch (c.type) {
        case 1: {
            const int b = RingBoundary(c.radius), k = RingAngle(c.angle1, -h);
            // Cell k spans h degrees either side of its middle, so both ends must name the same k.
            // With 6 angles, 90 to 150 is cell 2, but 90 to 210 is refused.
            if (b < 0 || k < 0 || RingAngle(c.angle2, h) != k) return false;
            ++_sides[b * _angles + k].walls;
            return true;
        }
        case 2: {
            const int l = RingBoundary(c.radius1), k = RingAngle(c.angle, h);
            if (l < 0 || l >= _layers || k < 0 || RingBoundary(c.radius2) != l + 1) return false;
            // Radial sides follow all the arcs. With 4 layers of 6, a wall in ring 0 at 330
            // degrees has k = 5 and index 35, the side between cells 6 and 1.
            ++_sides[(_layers + 1) * _angles + l * _angles + k].walls;
            return true;
        }
        case 4:
        case 12: {
            const int cell = RingCellOf(c.radius1, c.angle1);
            if (cell < 0 || RingBoundary(c.radius2) != RingBoundary(c.radius1) + 1) return false;
            (c.type == 4 ? _filled : _guides).push_back(cell);
            return true;
        }
        case 8:
            ++_corners;
            return RingBoundary(c.radius) >= 0 && RingAngle(c.angle, h) >= 0;
        default:
            return false;
    }
}

bool MazeModel::ApplyPolygon(const MazeBuildCommand& c) {
    if (c.type == 3) {
        // Lookup must not create vertices here, or a misplaced wall would add its own corner
        // instead of being reported.
        const int p = VertexId(c.point1.x, c.point1.y, false);
        const int q = VertexId(c.point2.x, c.point2.y, false);
        if (p < 0 || q < 0) return false;
        const long long key = static_cast<long long>(std::min(p, q)) * 100000 + std::max(p, q);
        for (std::size_t s = 0; s < _sideKeys.size(); ++s)
            if (_sideKeys[s] == key) return ++_sides[s].walls, true;
        return false;
    }
    const bool filled = c.type >= 5 && c.type <= 7;
    const bool guide = c.type >= 13 && c.type <= 15;
    if (!filled && !guide) return false;
    // Types 5 and 13 give two points whose midpoint is the cell centre; the other filled and guide
    // types carry the centre itself in point1.
    const double x = c.type % 4 == 1 ? (c.point1.x + c.point2.x) / 2 : c.point1.x;
    const double y = c.type % 4 == 1 ? (c.point1.y + c.point2.y) / 2 : c.point1.y;
    const int cell = CellAt(x, y);
    if (cell < 0) return false;
    (filled ? _filled : _guides).push_back(cell);
    return true;
}

bool MazeModel::Apply(const std::vector<MazeBuildCommand>& commands, std::string& error) {
    for (std::size_t i = 0; i < commands.size(); ++i) {
        const MazeBuildCommand& c = commands[i];
        // Stops at the first command that fits nothing. Those before it stay applied, so the model
        // is of no use after a failure.
        if (!(_ring ? ApplyRing(c) : ApplyPolygon(c))) {
            error = "command " + std::to_string(i) + " of type " + std::to_string(c.type) +
                    " matches nothing: (" + std::to_string(c.point1.x) + ", " +
                    std::to_string(c.point1.y) + ") r " + std::to_string(c.radius) + " a " +
                    std::to_string(c.angle1);
            return false;
        }
    }
    return true;
}

std::vector<int> MazeModel::Reachable(bool& reachesOutside) const {
    std::vector<std::vector<int>> open(CellCount());
    reachesOutside = false;
    std::vector<bool> seen(CellCount(), false);
    std::queue<int> todo;
    for (int cell = 0; cell < CellCount(); ++cell)
        if (_isCentre[cell]) seen[cell] = true, todo.push(cell);
    // Border sides are kept out of the adjacency lists because kOutside is -1 and cannot index
    // them; they only decide whether the outside is reached.
    for (const Side& s : _sides)
        if (s.walls == 0 && s.b != kOutside) {
            open[s.a].push_back(s.b);
            open[s.b].push_back(s.a);
        }
    std::set<int> outsideOpen;
    for (const Side& s : _sides)
        if (s.walls == 0 && s.b == kOutside) outsideOpen.insert(s.a);
    std::vector<int> out;
    // Breadth-first from all centre cells at once. A cell is marked when queued, so it is visited
    // once even if several open sides lead to it; centre cells are walked through but left out of
    // the result.
    while (!todo.empty()) {
        const int v = todo.front();
        todo.pop();
        if (!_isCentre[v]) out.push_back(v);
        if (outsideOpen.count(v)) reachesOutside = true;
        for (int u : open[v])
            if (!seen[u]) seen[u] = true, todo.push(u);
    }
    return out;
}

// Purely geometric: a side counts whether or not it carries a wall.
bool MazeModel::AreNeighbours(int a, int b) const {
    for (const Side& s : _sides)
        if ((s.a == a && s.b == b) || (s.a == b && s.b == a)) return true;
    return false;
}

std::vector<int> MazeModel::BorderGaps() const {
    std::set<int> cells;
    // The set sorts the cells and lists a corner cell once even when both of its border sides are
    // open.
    for (const Side& s : _sides)
        if (s.b == kOutside && s.walls == 0) cells.insert(s.a);
    return {cells.begin(), cells.end()};
}

}  // namespace mazetest
