/*
 * Builds the level trail from pooled nodes and plays its opening. Construct computes the level
 * ranges, places the nodes, sizes the scroll content and starts Appear, which rolls the content to
 * the current level and then fires the effects there. The content's local y is the one scroll
 * position: Appear writes it, and UpdateCamera reads it every frame to derive the camera height
 * and the colour zone. Hide stops the sequence and returns the nodes, and Construct does the same
 * clearing itself, so it can run on an open map.
 */
#include "progression/MapFeature.h"

#include <algorithm>
#include <cmath>

#include "common/Cohort.h"
#include "common/Palette.h"
#include "common/Pool.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/PublisherService.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"
#include "game/GameSystem.h"
#include "progression/MapComponent.h"

using engine::Rgba;
using engine::Vec3;

namespace {

constexpr float kNodeSpacing = 3.5f;
constexpr float kNodeSideX = 0.63f;
constexpr float kBlowSeconds = 1.5f;

// Moves c toward target as a point in (r, g, b, a) space by at most step.
void MoveTowards(Rgba& c, const Rgba& target, float step) {
    // The step is a distance in colour space, so all four channels arrive together.
    const glm::vec4 v = engine::MoveTowards(
        glm::vec4(c.r, c.g, c.b, c.a), glm::vec4(target.r, target.g, target.b, target.a), step);
    c = {v.r, v.g, v.b, v.a};
}

}  // namespace

void MapFeature::Init() {
    _enabled = true;
    if (mapButton) mapButton->SetActive(_enabled);
}

bool MapFeature::IsEnabled() const { return _enabled; }

void MapFeature::Construct(int level) {
    ApplyLighting();
    _isActive = true;
    // The entries point at pooled nodes, so they are dropped before the pools are reset.
    parts.clear();
    ResetMarbles();
    ResetPools();
    _cur = level;
    // Nodes reach beyond the scrollable range at both ends so that its edges do not look bare. For
    // level 50 the nodes cover 13 to 58, while the list scrolls from 18 to 50.
    _from = std::max(1, level - 37);
    _to = level + 8;
    _fromDisp = std::max(1, level - 32);
    _toDisp = level;
    PlaceNodes();
    // Must be set before UpdateCamera, which then snaps the colours to their zone instead of
    // gliding from those of the last opening.
    isFirstColorUpdate = true;
    SizeContent();
    UpdateCamera();
    StopAllSequences();
    StartSequence(Appear());
}

void MapFeature::Hide() {
    StopAllSequences();
    _isActive = false;
    parts.clear();
    ResetMarbles();
    ResetPools();
    // A teardown during the roll-in must not leave the burst for the next opening.
    if (blow) blow->SetActive(false);
}

void MapFeature::StartLevel() {
    if (gameSystem) gameSystem->StartLevel();
}

void MapFeature::HighlightLevel(bool isHighlight) {
    if (MapComponent* node = Node(_cur)) node->SetBackColor(isHighlight);
}

MapFeature::Shape MapFeature::ShapeOfLevel(int level) {
    const int L = level;
    // The order of the tests matters, as the first match wins. Levels 11, 16 and 21 are squares,
    // 13 and 18 circles, 25 and 35 hexagons, 12 and 17 triangles; 15 is caught as a circle before
    // the hexagon test.
    if (L == 3 || (L > 10 && L % 5 == 1)) return Shape::square;
    if (L % 10 == 0) return Shape::circle;
    if (L < 10 || L == 14 || L == 15 || (L > 10 && L % 5 == 3)) return Shape::circle;
    if (L > 20 && L % 10 == 5) return Shape::hexagon;
    return Shape::triangle;
}

MapComponent* MapFeature::GetComponentByLevel(int level) {
    const Shape shape = ShapeOfLevel(level);
    // Indexed by the Shape value, so this order must follow the enum.
    Pool* pools[] = {circlePool, squarePool, hexPool, trianglePool};
    Pool* pool = pools[static_cast<int>(shape)];
    MapComponent* node = pool ? pool->Get<MapComponent>() : nullptr;
    // Called for ordinary circles too, which clears the boss scale from a reused node.
    if (node && shape == Shape::circle) node->SetBossLevel(level % 10 == 0);
    return node;
}

MapComponent* MapFeature::Node(int level) const {
    const int i = level - _from;
    return i >= 0 && i < static_cast<int>(parts.size()) ? parts[i] : nullptr;
}

void MapFeature::ApplyLighting() {
    const bool newStyle = HasCohortFlag(cohort::NewStyle);
    scene().renderSettings.shadowDistance = newStyle ? 100.0f : 0.0f;
    if (mainLight)
        mainLight->transform()->SetLocalEulerAngles(newStyle ? Vec3(10, 2, 0) : Vec3(50, -30, 0));
}

void MapFeature::ResetMarbles() {
    if (!marbles) return;
    for (engine::Transform* child : marbles->transform()->children()) {
        child->gameObject()->SetActive(false);
        if (auto* body = child->gameObject()->GetComponent<engine::RigidBody>()) {
            // Speeds are cleared so that the next drop starts from rest.
            body->SetVelocity(Vec3(0));
            body->SetAngularVelocity(Vec3(0));
        }
    }
}

void MapFeature::ResetPools() {
    for (Pool* pool : {circlePool, squarePool, hexPool, trianglePool})
        if (pool) pool->Init();
}

void MapFeature::PlaceNodes() {
    for (int L = _from; L <= _to; ++L) {
        MapComponent* node = GetComponentByLevel(L);
        if (node) {
            const bool isLeft = L % 2 == 1;
            // With fromDisp 18, level 50 sits at y = -112, the height the camera has when the
            // content is at 32000.
            const float y = static_cast<float>(_fromDisp - L) * kNodeSpacing;
            node->transform()->SetLocalPosition({isLeft ? -kNodeSideX : kNodeSideX, y, 0});
            // The connector of level _cur - 1 is left empty here, because Appear fills it as part
            // of the opening.
            node->Init(isLeft, L < _cur, L + 1 < _cur, L);
        }
        // A null is stored as well, since Node finds a level by its offset from _from.
        parts.push_back(node);
    }
}

void MapFeature::SizeContent() {
    if (!mapUIContent) return;
    if (auto* rect = mapUIContent->GetComponent<engine::RectTransform>())
        rect->sizeDelta = {
            // For levels 18 to 50 the height is 32 * 1000 + 2688 = 34688, so the scroll range ends
            // at 32000, exactly on the current level.
            0, static_cast<float>(_toDisp - _fromDisp) * kLevelScroll + kViewportHeight};
    mapUIContent->transform()->SetLocalPosition(Vec3(0));
}

float MapFeature::ContentY() const {
    return mapUIContent ? mapUIContent->transform()->localPosition().y : 0.0f;
}

void MapFeature::SetContentY(float y) {
    if (mapUIContent) mapUIContent->transform()->SetLocalPosition({0, y, 0});
}

void MapFeature::LateUpdate() {
    if (_isActive) UpdateCamera();
}

void MapFeature::UpdateCamera() {
    const float y = ContentY();
    const int k = static_cast<int>(std::floor(y / kLevelScroll));
    // k + _fromDisp is the level in view, and each zone spans five levels: with k = 32 and
    // _fromDisp = 18, level 50 falls in zone 9 and uses palette row 3.
    const int z = (k + _fromDisp - 1) / 5;
    // Floor modulo: a view far above the first level still names a zone.
    const int r = (z % 6 + 6) % 6;
    targetMazeColor = Palette::mapColors[r][4];
    targetSkyboxColor = Palette::mapColors[r][3];
    targetBackgroundColor = Palette::mapColors[r][1];
    // The colours travel at most one unit of colour distance per second.
    const float step = scene().clock().deltaTime();
    MoveTowards(mazeColor, targetMazeColor, step);
    MoveTowards(skyboxColor, targetSkyboxColor, step);
    MoveTowards(backgroundColor, targetBackgroundColor, step);
    if (isFirstColorUpdate) {
        mazeColor = targetMazeColor;
        skyboxColor = targetSkyboxColor;
        backgroundColor = targetBackgroundColor;
        isFirstColorUpdate = false;
    }
    if (skybox) skybox->SetColor("_Color2", skyboxColor);
    if (background)
        if (auto* r = background->GetComponent<engine::MeshRenderer>())
            r->material()->SetColor(backgroundColor);
    if (mainCamera)
        mainCamera->transform()->SetPosition({50, -kNodeSpacing * y / kLevelScroll, -10});
}

engine::Sequence MapFeature::Appear() {
    // The opening is played once the consent card is answered, not behind it.
    while (engine::PublisherService::Overlays().privacyBanner) co_await engine::NextFrame();
    // Rolls over at most the last 20 levels. For level 50 the steps run from 31 to 50, starting at
    // level 30's position; for level 1 the loop does not run.
    for (int i = std::max(_cur - 20, _fromDisp) + 1; i <= _cur; ++i) co_await ScrollStep(i);
    // A step ends when its time is up, usually a little short of its level, so the exact position
    // is set here.
    SetContentY(static_cast<float>(_cur - _fromDisp) * kLevelScroll);
    // Level 1 has no level before it and so no connector to fill.
    if (_cur != 1) co_await FillConnector(Node(_cur - 1));
    MapComponent* current = Node(_cur);
    const Vec3 at = current ? current->transform()->localPosition() : Vec3(0);
    DropMarbles(at);
    if (blow) {
        blow->transform()->SetLocalPosition(at);
        blow->SetActive(true);
    }
    if (current) current->Pulse();
    co_await engine::Seconds(kBlowSeconds);
    if (blow) blow->SetActive(false);
}

// Scrolls from the level before `level` to `level`; nearer the current
// level the steps slow down.
engine::Sequence MapFeature::ScrollStep(int level) {
    // The last step takes 0.3 s, while one 19 levels earlier takes 0.11 s.
    const float lt = 0.2f / static_cast<float>(_cur - level + 1) + 0.1f;
    const float base = static_cast<float>(level - _fromDisp - 1) * kLevelScroll;
    for (float t = 0; t < lt; t += scene().clock().deltaTime()) {
        SetContentY(base + std::min(kLevelScroll, kLevelScroll * t / lt));
        co_await engine::NextFrame();
    }
}

engine::Sequence MapFeature::FillConnector(MapComponent* node) {
    if (!node) co_return;
    float p = 0;
    node->SetGaugeProgress(p);
    co_await engine::NextFrame();
    for (;;) {
        // Fills in about a quarter second, starting one frame after the empty bar was shown.
        p += 4 * scene().clock().deltaTime();
        if (p >= 1) break;
        node->SetGaugeProgress(p);
        co_await engine::NextFrame();
    }
    node->SetGaugeProgress(1);
}

void MapFeature::DropMarbles(const Vec3& at) {
    if (!marbles) return;
    marbles->transform()->SetLocalPosition(at);
    const auto& children = marbles->transform()->children();
    for (size_t k = 0; k < children.size(); ++k) {
        const float fk = static_cast<float>(k);
        // Spreads the marbles in a row from x = -0.25, 1/52 apart, with the sine varying their
        // heights by up to a third. Each is placed before it is activated, so it does not appear
        // at its old spot.
        children[k]->SetLocalPosition({fk / 52 - 0.25f, std::sin(fk) / 3, -0.1f});
        children[k]->gameObject()->SetActive(true);
    }
}
