/*
 * Turns maze build commands into SVG elements, kept as finished strings until the file is written.
 * Lengths and angles stay in maze units until the last step, where they are scaled to pixels and y
 * is negated. Shading and foreground go to separate lists because SVG paints in document order,
 * and the shading must end up underneath. Walls and the exit arrow also widen a bounding box that
 * sets the size of the picture, so everything has to be added before the file is written.
 */
#include "tools/MazeSvg.h"

#include <cmath>
#include <cstdio>
#include <numbers>
#include <sstream>

#include "engine/platform/OutputFile.h"

using engine::Vec2;

namespace {

constexpr float kScale = 20.0f;  // pixels per maze unit

// Angle 0 points up and angles grow clockwise, hence the sine for x: 90 degrees gives (radius, 0).
Vec2 Polar(float radius, float degrees) {
    const float a = degrees * std::numbers::pi_v<float> / 180.0f;
    return {radius * std::sin(a), radius * std::cos(a)};
}

// SVG's y runs down; the maze plane's up.
std::string Pt(Vec2 p) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.2f,%.2f", p.x * kScale, -p.y * kScale);
    return buf;
}

// Degrees covered going clockwise from one angle to the other, across 0 if need be: 350 to 10
// gives 20.
float ArcSpan(float from, float to) { return to >= from ? to - from : to + 360 - from; }

// Clockwise in the maze plane is clockwise on screen too: sweep flag 1.
std::string ArcTo(float radius, float from, float to, bool clockwise) {
    // The text continues a path that already stands at the arc's other end, at `from` when
    // clockwise and at `to` otherwise. The first flag picks the longer way round, needed beyond
    // 180 degrees.
    char buf[96];
    const float span = ArcSpan(from, to);
    std::snprintf(buf, sizeof buf, " A %.2f %.2f 0 %d %d %s", radius * kScale, radius * kScale,
                  span > 180 ? 1 : 0, clockwise ? 1 : 0,
                  Pt(Polar(radius, clockwise ? to : from)).c_str());
    return buf;
}

std::vector<Vec2> Corners(const MazeBuildCommand& c) {
    // Guide cells 12 to 15 have the shapes of filled cells 4 to 7. Type 4 has curved sides and is
    // handled in Shape before it gets here.
    const int base = c.type >= 12 ? c.type - 8 : c.type;
    if (base == 5) {
        // The two points are the middles of opposite sides, and n is half their distance turned by
        // 90 degrees. From (0,0) to (2,0), n is (0,1) and the corners are (0,-1), (2,-1), (2,1)
        // and (0,1).
        const Vec2 d = (c.point2 - c.point1) * 0.5f;
        const Vec2 n{-d.y, d.x};
        return {c.point1 - n, c.point2 - n, c.point2 + n, c.point1 + n};
    }
    if (base == 6) {
        // The size is the height of an equilateral triangle, so half its side is the height over
        // the root of 3. The point lies at half height, not at the centroid.
        const float h2 = c.size / 2, a = c.size / 1.7320508f;
        const Vec2 p = c.point1;
        if (c.isUp) return {{p.x - a, p.y - h2}, {p.x, p.y + h2}, {p.x + a, p.y - h2}};
        return {{p.x - a, p.y + h2}, {p.x + a, p.y + h2}, {p.x, p.y - h2}};
    }
    const float r = c.size / 2, hw = r * 1.7320508f / 2, qr = r / 2;
    const Vec2 p = c.point1;
    return {{p.x + hw, p.y}, {p.x + qr, p.y + hw}, {p.x - qr, p.y + hw},
            {p.x - hw, p.y}, {p.x - qr, p.y - hw}, {p.x + qr, p.y - hw}};
}

}  // namespace

Vec2 MazeSvg::CellCentre(const MazeBuildCommand& c) {
    const int base = c.type >= 12 ? c.type - 8 : c.type;
    if (base == 4) {
        // Halving the span rather than averaging the angles keeps cells across 0 right: 350 to 10
        // gives 360, where the plain average would give 180, the opposite side.
        const float mid = c.angle1 + ArcSpan(c.angle1, c.angle2) / 2;
        return Polar((c.radius1 + c.radius2) / 2, mid);
    }
    if (base == 5) return (c.point1 + c.point2) * 0.5f;
    return c.point1;
}

// The box starts as the single point (0,0), so the origin is part of the picture whatever is
// added.
void MazeSvg::Grow(Vec2 p) {
    _minX = std::min(_minX, p.x), _maxX = std::max(_maxX, p.x);
    _minY = std::min(_minY, p.y), _maxY = std::max(_maxY, p.y);
}

std::string MazeSvg::Shape(const MazeBuildCommand& c, const char* style) const {
    const int base = c.type >= 12 ? c.type - 8 : c.type;
    std::string d;
    // Runs clockwise along the outer arc, straight in to the inner radius at angle2, and back
    // along the inner arc to angle1, where Z closes it.
    if (base == 4) {
        d = "M " + Pt(Polar(c.radius2, c.angle1)) + ArcTo(c.radius2, c.angle1, c.angle2, true) +
            " L " + Pt(Polar(c.radius1, c.angle2)) + ArcTo(c.radius1, c.angle1, c.angle2, false);
    } else {
        for (const Vec2& p : Corners(c)) d += (d.empty() ? "M " : " L ") + Pt(p);
    }
    return "<path d=\"" + d + " Z\" " + style + "/>";
}

std::string MazeSvg::Wall(const MazeBuildCommand& c) const {
    std::string d;
    if (c.type == 1)
        d = "M " + Pt(Polar(c.radius, c.angle1)) + ArcTo(c.radius, c.angle1, c.angle2, true);
    else if (c.type == 2)
        d = "M " + Pt(Polar(c.radius1, c.angle)) + " L " + Pt(Polar(c.radius2, c.angle));
    else
        d = "M " + Pt(c.point1) + " L " + Pt(c.point2);
    return "<path d=\"" + d + "\" class=\"wall\"/>";
}

void MazeSvg::Add(const std::vector<MazeBuildCommand>& commands) {
    for (const MazeBuildCommand& c : commands) {
        switch (c.type) {
            case 1:
                // Takes the extremes of the whole circle, however short the arc, so no arc can
                // reach outside the box.
                Grow(Polar(c.radius, 0)), Grow(Polar(c.radius, 180)), Grow(Polar(c.radius, 90)),
                    Grow(Polar(c.radius, 270));
                [[fallthrough]];
            case 2:
            case 3:
                Grow(c.point1), Grow(c.point2);
                _front.push_back(Wall(c));
                break;
            case 4:
            case 5:
            case 6:
            case 7:
                _back.push_back(Shape(c, "class=\"filled\""));
                break;
            case 8: {
                const Vec2 p = Polar(c.radius, c.angle);
                _front.push_back("<circle cx=\"" + std::to_string(p.x * kScale) + "\" cy=\"" +
                                 std::to_string(-p.y * kScale) + "\" r=\"4\" class=\"corner\"/>");
                break;
            }
            case 12:
            case 13:
            case 14:
            case 15: {
                // The cell goes underneath and its number on top. The 4 pixels lower the text's
                // baseline so that the digits sit about the middle. The counter is a member, so
                // numbering starts at 1 and runs on over further calls.
                _back.push_back(Shape(c, "class=\"guide\""));
                const Vec2 p = CellCentre(c);
                _front.push_back("<text x=\"" + std::to_string(p.x * kScale) + "\" y=\"" +
                                 std::to_string(-p.y * kScale + 4) + "\">" +
                                 std::to_string(++_guideNumber) + "</text>");
                break;
            }
            default:
                break;
        }
    }
}

void MazeSvg::AddCentreCells(const std::vector<MazeBuildCommand>& guides) {
    // These cells do not widen the box; the walls have to reach around them.
    for (const MazeBuildCommand& c : guides) _back.push_back(Shape(c, "class=\"centre\""));
}

void MazeSvg::MarkCentre(Vec2 at) {
    _front.push_back("<circle cx=\"" + std::to_string(at.x * kScale) + "\" cy=\"" +
                     std::to_string(-at.y * kScale) + "\" r=\"7\" class=\"mark\"/>");
    _front.push_back("<text x=\"" + std::to_string(at.x * kScale) + "\" y=\"" +
                     std::to_string(-at.y * kScale - 10) + "\" class=\"label\">centre</text>");
}

void MazeSvg::MarkExit(const MazeBuildCommand& lastGuide, Vec2 centre) {
    const Vec2 from = CellCentre(lastGuide);
    // The last cell must not lie on the centre itself, as a zero vector has no direction.
    const Vec2 dir = glm::normalize(from - centre);
    const Vec2 to = from + dir * 4.0f;
    Grow(to);
    _front.push_back("<path d=\"M " + Pt(from) + " L " + Pt(to) + "\" class=\"exit\"/>");
    _front.push_back("<text x=\"" + std::to_string(to.x * kScale) + "\" y=\"" +
                     std::to_string(-to.y * kScale) + "\" class=\"label\">exit</text>");
}

std::string MazeSvg::Escaped(const std::string& text) {
    std::string out;
    // Working character by character keeps the ampersand of an inserted entity from being escaped
    // again.
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&apos;";
                break;
            default:
                // XML allows no control characters but tab and line ends.
                if (static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\n') out += c;
        }
    }
    return out;
}

bool MazeSvg::Write(const std::string& path) const {
    std::ostringstream out;
    const float m = 2.0f;
    char box[128];
    // Negating y makes the highest maze point the top edge, hence -_maxY as the start. With a box
    // from -10 to 10 both ways and the margin of 2, this gives "-240 -240 480 480".
    std::snprintf(box, sizeof box, "%.0f %.0f %.0f %.0f", (_minX - m) * kScale,
                  (-_maxY - m) * kScale, (_maxX - _minX + 2 * m) * kScale,
                  (_maxY - _minY + 2 * m) * kScale);
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"" << box << "\">\n"
        << "<style>.wall{stroke:#222;stroke-width:3;fill:none;stroke-linecap:round}"
           ".filled{fill:#bbb}.guide{fill:#bfe8bf}.centre{fill:#cfe0ff}"
           ".corner{fill:#d33}.mark{fill:#36c}.exit{stroke:#d33;stroke-width:4}"
           "text{font-family:sans-serif;font-size:11px;text-anchor:middle}.label{font-size:14px;"
           "font-weight:bold}"
           "</style>\n<rect x=\""
        << (_minX - m) * kScale << "\" y=\"" << (-_maxY - m) * kScale
        << "\" width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
    // The title stands inside the margin, one unit below the top edge, and is the text from
    // outside that needs escaping.
    if (!_title.empty())
        out << "<text x=\"" << (_minX - m + 0.5f) * kScale << "\" y=\"" << (-_maxY - m + 1) * kScale
            << "\" style=\"text-anchor:start\" class=\"label\">" << Escaped(_title) << "</text>\n";
    for (const std::string& s : _back) out << s << "\n";
    for (const std::string& s : _front) out << s << "\n";
    out << "</svg>\n";
    return engine::WriteWholeFile(path, out.str());
}
