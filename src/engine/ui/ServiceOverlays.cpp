/*
 * Builds every overlay once, in Awake, as a tree under this object's own transform, and from then
 * on only switches parts of it on and off. LateUpdate polls the publisher and leaderboard services
 * and copies their state into the tree. The buttons do not touch the panels: each calls a service,
 * and the panel follows when LateUpdate next reads the state. The members set in Awake are used in
 * LateUpdate without null checks, so Awake has to create them all first.
 */
#include "engine/ui/ServiceOverlays.h"

#include <cmath>

#include "engine/platform/LeaderboardService.h"
#include "engine/platform/PublisherService.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
constexpr Vec2 kCentre{0.5f, 0.5f};
const Rgba kInk{0.2f, 0.2f, 0.22f, 1};
const Rgba kWhite{1, 1, 1, 1};
// Button faces dark enough for white captions at 4.5:1.
const Rgba kPressBlue{0.12f, 0.37f, 0.84f, 1};
const Rgba kPressRed{0.75f, 0.18f, 0.18f, 1};
}  // namespace

// The pivot keeps its default at the middle, so position is the offset of the element's centre
// from the anchor. The promotion tile, anchored to the right edge at x -100 and 180 wide,
// therefore spans 190 to 10 units in from that edge. The image stays a raycast target, which is
// what makes an element take touches.
SceneObject* ServiceOverlays::Element(const std::string& name, Transform* parent, Vec2 anchor,
                                      Vec2 position, Vec2 size, Rgba color, float corner) {
    SceneObject* o = scene().CreateObject(name, parent);
    auto* rt = o->AddComponent<RectTransform>();
    rt->SetAnchor(anchor);
    rt->sizeDelta = size;
    o->transform()->SetLocalPosition({position.x, position.y, 0});
    auto* img = o->AddComponent<Image>();
    img->color = color;
    img->cornerRadius = corner;
    return o;
}

// Text is not a raycast target by default, so a caption never takes the touch meant for the button
// or card behind it. The text is returned so that callers can recolour it or keep it for later
// updates.
Text* ServiceOverlays::Caption(Transform* parent, Vec2 position, Vec2 size, float fontSize,
                               const std::string& text) {
    SceneObject* o = scene().CreateObject("Caption", parent);
    auto* rt = o->AddComponent<RectTransform>();
    rt->SetAnchor(kCentre);
    rt->sizeDelta = size;
    o->transform()->SetLocalPosition({position.x, position.y, 0});
    auto* t = o->AddComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = kInk;
    return t;
}

// Half the height as corner radius gives fully round ends, and the caption scales with the height:
// a 110 high button gets radius 55 and font size 49.5. The action is a plain function pointer, so
// a lambda passed here cannot capture anything.
SceneObject* ServiceOverlays::Press(Transform* parent, Vec2 position, Vec2 size, Rgba color,
                                    const std::string& caption, void (*action)()) {
    SceneObject* o = Element("Button", parent, kCentre, position, size, color, size.y / 2);
    o->AddComponent<Button>()->AddListener(action);
    Caption(o->transform(), {0, 0}, size, size.y * 0.45f, caption)->color = kWhite;
    return o;
}

void ServiceOverlays::Awake() {
    Transform* root = transform();
    // Across the whole bottom edge, 140 high: the game keeps its buttons above it.
    _banner = Element("AdBanner", root, {0.5f, 0}, {0, 70}, {0, 140}, {0.93f, 0.93f, 0.95f, 1});
    // Element sets a single anchor point, so the anchors are spread afterwards. sizeDelta adds to
    // their span: width is the parent's plus 0, height is 0 plus 140, and the centre at y 70 puts
    // the strip's lower side on the bottom edge.
    auto* strip = _banner->GetComponent<RectTransform>();
    strip->anchorMin = {0, 0};
    strip->anchorMax = {1, 0};
    Caption(_banner->transform(), {0, 0}, {1000, 120}, 44, "Advertisement · simulated banner");

    // On the right edge a little above the middle: clear of the start menu's
    // corner buttons and money, its upgrade panel and the narrow panels.
    _promotion = Element("CrossPromotion", root, {1, 0.5f}, {-100, 140}, {180, 180},
                         {1, 0.75f, 0.3f, 1}, 40);
    Caption(_promotion->transform(), {0, 0}, {170, 170}, 34, "More\ngames");

    // Panels over a shade of the whole screen: the game under them is out of reach.
    auto modal = [&](const char* name, SceneObject*& shade, Vec2 size = {900, 700}) {
        // The shade goes into the member and its card is made a child of it, so LateUpdate
        // switches the pair through the shade alone. The zero size is only a placeholder until
        // Stretch sets the anchors.
        shade = Element(name, root, kCentre, {0, 0}, {0, 0}, {0, 0, 0, 0.5f});
        shade->GetComponent<RectTransform>()->Stretch();
        return Element("Card", shade->transform(), kCentre, {0, 0}, size, kWhite, 50)->transform();
    };
    // Consent waits for its answer, as a platform's own consent screen does:
    // until OK nothing under it can be touched, and the map waits too.
    Transform* consent = modal("PrivacyBanner", _privacyBanner, {1000, 420});
    Caption(consent, {0, 80}, {940, 150}, 44,
            "We show adverts and count plays to improve the game.");
    // Press names every button alike, so this one is renamed to be told apart from the others.
    Press(consent, {0, -110}, {300, 110}, kPressBlue, "OK", [] {
        PublisherService::AnswerPrivacyBanner();
    })->name = "ConsentOK";

    Transform* privacy = modal("PrivacySettings", _privacySettings);
    Caption(privacy, {0, 200}, {840, 120}, 60, "Privacy settings");
    Caption(privacy, {0, 40}, {840, 160}, 40,
            "Adverts and play statistics stay on this device in this version.");
    Press(privacy, {0, -220}, {360, 120}, kPressBlue, "Close",
          [] { PublisherService::ClosePrivacySettings(); });

    // Nearly opaque and stretched over the whole parent; as an image it also takes the touches
    // that miss the close button.
    _advert = Element("Advert", root, kCentre, {0, 0}, {0, 0}, {0.05f, 0.06f, 0.1f, 0.96f});
    _advert->GetComponent<RectTransform>()->Stretch();
    _advertTitle = Caption(_advert->transform(), {0, 200}, {1000, 160}, 72, "Advertisement");
    _advertTitle->color = kWhite;
    _countdown = Caption(_advert->transform(), {0, 20}, {1000, 120}, 60, "");
    _countdown->color = {0.8f, 0.8f, 0.85f, 1};
    // Kept in a member because LateUpdate shows it only once the advert may be closed.
    _close = Press(_advert->transform(), {0, -240}, {360, 120}, kPressRed, "Close",
                   [] { PublisherService::CloseAd(); });

    Transform* board = modal("Leaderboard", _leaderboard);
    Caption(board, {0, 200}, {840, 120}, 64, "Leaderboard");
    _topScore = Caption(board, {0, 30}, {840, 140}, 56, "");
    Press(board, {0, -220}, {360, 120}, kPressBlue, "Close",
          [] { LeaderboardService::CloseLeaderboard(); });
    // Applies the services' state at once, so the panels do not stay as they were created until
    // the first regular LateUpdate. It must come last, since it uses every member set above.
    LateUpdate();
}

void ServiceOverlays::LateUpdate() {
    const PublisherOverlays& o = PublisherService::Overlays();
    _banner->SetActive(o.banner);
    _promotion->SetActive(o.crossPromotion);
    _privacyBanner->SetActive(o.privacyBanner);
    _privacySettings->SetActive(o.privacySettings);
    // The advert's texts and close button are refreshed only while one is showing; they keep their
    // old values while hidden.
    const bool advert = o.ad.kind != AdKind::None;
    _advert->SetActive(advert);
    if (advert) {
        const bool rewarded = o.ad.kind == AdKind::Rewarded;
        _advertTitle->text = rewarded ? "Rewarded advertisement" : "Advertisement";
        // Rounds up, so 2.3 seconds left reads as 3 and 0 appears only when the time has run out.
        // Negative time is held at 0.
        const int left = static_cast<int>(std::ceil(std::max(0.0f, o.ad.secondsLeft)));
        _countdown->text = rewarded ? "Reward in " + std::to_string(left) + " s"
                                    : "Closes in " + std::to_string(left) + " s";
        _close->SetActive(o.ad.canClose);
    }
    const bool board = LeaderboardService::IsLeaderboardOpen();
    _leaderboard->SetActive(board);
    if (board) {
        // Asked again on each update while the board is open, so a new best score shows without
        // reopening it. The test is for a missing result, not for zero: a stored score of 0 reads
        // "Best score: 0".
        const auto top = LeaderboardService::TopScore("lb_top_score");
        _topScore->text = top ? "Best score: " + std::to_string(*top) : "No score yet";
    }
}

}  // namespace engine
