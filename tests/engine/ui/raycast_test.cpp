// Which interface elements lie under a screen point, topmost first, and
// how the event system turns presses into button and field events.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"

using namespace engine;

namespace {

// Fixture for a 1080 by 1920 screen. The canvases and elements stay at the screen centre unless a
// test gives another position, so an element at (0, 0) that is 400 wide covers 200 to each side of
// kCentre. Positive y points up.
class RaycastTest : public ::testing::Test {
protected:
    // Screen, Application and Input are set through static calls, so their state outlives a test.
    // Setting all three again here keeps a pointer or key left over from one test out of the next.
    void SetUp() override {
        Screen::SetSize(1080, 1920);
        Application::SetEditor(true);
        Input::Reset();
    }
    // Each call makes a separate canvas with its own raycaster. The higher sorting order lies on
    // top, whatever order the canvases were created in.
    GraphicRaycaster* NewCanvas(int order) {
        SceneObject* o = scene.CreateObject("Canvas");
        o->AddComponent<Canvas>()->sortingOrder = order;
        return o->AddComponent<GraphicRaycaster>();
    }
    // Builds an Image unless another graphic type is named. The position is relative to the
    // parent, so children move with it, and the RectTransform is there with its size before the
    // graphic is added.
    template <class G = Image>
    G* Element(Transform* parent, Vec2 pos, Vec2 size) {
        SceneObject* o = scene.CreateObject("e", parent);
        o->AddComponent<RectTransform>()->sizeDelta = size;
        o->transform()->SetLocalPosition({pos, 0});
        return o->AddComponent<G>();
    }
    std::vector<RaycastResult> Hits(Vec2 p) { return GraphicRaycaster::RaycastAll(scene, {p}); }

    Scene scene;
};

const Vec2 kCentre{540, 960};

TEST_F(RaycastTest, HitsAreTopmostFirstAcrossCanvasesAndSkipWhatCannotBeHit) {
    GraphicRaycaster* low = NewCanvas(0);
    GraphicRaycaster* high = NewCanvas(5);
    Image* back = Element(low->transform(), {0, 0}, {400, 400});
    Image* front = Element(low->transform(), {0, 0}, {200, 200});
    Image* over = Element(high->transform(), {0, 0}, {100, 100});
    Element<Text>(high->transform(), {0, 0}, {600, 600});  // texts are no targets by default
    // Larger than everything else and created later, so it would head the canvas's hits if
    // inactive objects were counted.
    Image* hidden = Element(low->transform(), {0, 0}, {900, 900});
    hidden->gameObject()->SetActive(false);
    Image* untouchable = Element(low->transform(), {0, 0}, {900, 900});
    untouchable->raycastTarget = false;

    // Expected order: the canvas with order 5 comes first, and within the low canvas the later
    // sibling lies above the earlier one, so front precedes back.
    auto hits = Hits(kCentre);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].graphic, over);
    EXPECT_EQ(hits[1].graphic, front);
    EXPECT_EQ(hits[2].graphic, back);
    // At 150 to the right only back is left: it reaches 200, front reaches 100 and over reaches
    // 50.
    EXPECT_EQ(Hits(kCentre + Vec2(150, 0)).size(), 1u);
    // At 300 to the right back has ended as well. The hidden and the untouchable image both reach
    // 450, so this point also shows that neither is counted.
    EXPECT_TRUE(Hits(kCentre + Vec2(300, 0)).empty());

    std::vector<RaycastResult> one;
    EXPECT_EQ(low->Raycast({kCentre}, one), 2) << "each raycaster sees only its canvas";
    // Deactivating the object that holds the raycaster takes it out of the active list, which
    // leaves the low one alone.
    high->gameObject()->SetActive(false);
    EXPECT_EQ(GraphicRaycaster::AllActive(scene), std::vector<GraphicRaycaster*>{low});
}

// The item spans y 150 to 250 while the viewport ends at y 200. The point at 230 is therefore on
// the item but outside the viewport, and the point at 180 is inside both.
TEST_F(RaycastTest, ScrolledAwayContentIsClippedByTheViewport) {
    GraphicRaycaster* r = NewCanvas(0);
    Image* viewport = Element(r->transform(), {0, 0}, {400, 400});
    Image* item = Element(viewport->transform(), {0, 200}, {100, 100});  // half inside
    // With the viewport itself no target, each hit counted below can only be the item.
    viewport->raycastTarget = false;
    EXPECT_EQ(Hits(kCentre + Vec2(0, 230)).size(), 1u);
    // Clipping is a property of the parent's rectangle and works even though that parent takes no
    // hits itself.
    viewport->gameObject()->GetComponent<RectTransform>()->clipsChildren = true;
    EXPECT_TRUE(Hits(kCentre + Vec2(0, 230)).empty());
    const auto inside = Hits(kCentre + Vec2(0, 180));
    ASSERT_EQ(inside.size(), 1u);
    EXPECT_EQ(inside.front().graphic, item) << "the visible part still counts";
}

// The three flags of Process read, from the sequences used here, as held, pressed in this frame
// and released in this frame. A press is (true, true, false), a drag (true, false, false) and a
// release (false, false, true).
TEST_F(RaycastTest, ButtonsClickOnReleaseOverThemAndNotAfterADragAway) {
    GraphicRaycaster* r = NewCanvas(0);
    Image* img = Element(r->transform(), {0, 0}, {300, 150});
    auto* button = img->gameObject()->AddComponent<Button>();
    auto* events = scene.CreateObject("EventSystem")->AddComponent<EventSystem>();
    int clicks = 0, downs = 0, ups = 0;
    button->AddListener([&] { ++clicks; });
    button->AddPointerDownListener([&] { ++downs; });
    button->AddPointerUpListener([&] { ++ups; });

    events->Process(true, true, false, kCentre);
    events->Process(false, false, true, kCentre);
    // One comparison covers all three counters, in the order clicks, downs, ups.
    EXPECT_EQ((std::array{clicks, downs, ups}), (std::array{1, 1, 1}));

    events->Process(true, true, false, kCentre);
    events->Process(true, false, false, kCentre + Vec2(400, 0));
    events->Process(false, false, true, kCentre + Vec2(400, 0));
    // The pressed button still gets its pointer-up when the release happens 400 away, beyond its
    // half width of 150. Downs and ups so stay paired at 2 each, while the click count stays at 1.
    EXPECT_EQ((std::array{clicks, downs, ups}), (std::array{1, 2, 2})) << "released elsewhere";

    // Only the click count is checked from here on. It must stay at 1, first because the button is
    // not interactable and then because its listeners are gone.
    button->interactable = false;
    events->Process(true, true, false, kCentre);
    events->Process(false, false, true, kCentre);
    EXPECT_EQ(clicks, 1);
    button->interactable = true;
    button->RemoveAllListeners();
    events->Process(true, true, false, kCentre);
    events->Process(false, false, true, kCentre);
    EXPECT_EQ(clicks, 1) << "listeners removed";
}

// Here nothing calls Process directly: the scene's frame has to make the EventSystem read Input.
// The press and the release are put into separate input frames, as real mouse events would be.
TEST_F(RaycastTest, AFrameOfMouseInputReachesTheButtonThroughInput) {
    GraphicRaycaster* r = NewCanvas(0);
    auto* button =
        Element(r->transform(), {0, 0}, {300, 150})->gameObject()->AddComponent<Button>();
    scene.CreateObject("EventSystem")->AddComponent<EventSystem>();
    int clicks = 0;
    button->AddListener([&] { ++clicks; });
    // Lets the new components run one frame before any input arrives.
    scene.Frame(0.02f);
    Input::BeginFrame();
    Input::MouseMove(kCentre);
    Input::MouseButton(0, true);
    scene.Frame(0.02f);
    Input::BeginFrame();
    Input::MouseButton(0, false);
    scene.Frame(0.02f);
    EXPECT_EQ(clicks, 1);
}

// The content is 2000 high in a viewport of 800, which leaves 1200 to scroll. The normalized
// position runs from 1 at the top to 0 at the bottom.
TEST_F(RaycastTest, DraggingAScrollViewMovesItsContentAndCancelsTheClick) {
    GraphicRaycaster* r = NewCanvas(0);
    Image* viewport = Element(r->transform(), {0, 0}, {600, 800});
    auto* view = viewport->gameObject()->AddComponent<ScrollView>();
    view->viewport = viewport->gameObject()->GetComponent<RectTransform>();
    SceneObject* content = scene.CreateObject("Content", viewport->transform());
    auto* crt = content->AddComponent<RectTransform>();
    // Anchor and pivot both sit at the top centre, so the content's y is 0 at the top of the
    // scroll and grows as it is pushed up.
    crt->SetAnchor({0.5f, 1});
    crt->pivot = {0.5f, 1};
    crt->sizeDelta = {600, 2000};
    view->content = crt;
    // Without inertia the content rests exactly where the drag left it, which the exact
    // comparisons below rely on.
    view->inertia = false;
    Image* item = Element(content->transform(), {0, -400}, {600, 200});
    auto* button = item->gameObject()->AddComponent<Button>();
    int clicks = 0;
    button->AddListener([&] { ++clicks; });
    auto* events = scene.CreateObject("EventSystem")->AddComponent<EventSystem>();
    Canvas* canvas = r->gameObject()->GetComponent<Canvas>();
    // This test never runs a scene frame, so it lays the canvas out itself before reading sizes
    // from it.
    canvas->Layout({1080, 1920});
    EXPECT_FLOAT_EQ(view->scrollRange(), 1200);
    EXPECT_FLOAT_EQ(view->verticalNormalizedPosition(), 1);

    events->Process(true, true, false, kCentre);
    events->Process(true, false, false, kCentre + Vec2(0, 300));
    events->Process(false, false, true, kCentre + Vec2(0, 300));
    EXPECT_EQ(clicks, 0);
    EXPECT_FLOAT_EQ(content->transform()->localPosition().y, 300);
    // A drag of 300 up uses 300 of the 1200 units: 1 - 300 / 1200 = 0.75.
    EXPECT_FLOAT_EQ(view->verticalNormalizedPosition(), 0.75f);
    view->SetVerticalNormalizedPosition(-3);
    EXPECT_FLOAT_EQ(content->transform()->localPosition().y, 1200) << "clamped to the bottom";
}

TEST_F(RaycastTest, InputFieldTakesFocusTypingKeysAndEndsOnReturn) {
    GraphicRaycaster* r = NewCanvas(0);
    Image* box = Element(r->transform(), {0, 0}, {400, 100});
    auto* field = box->gameObject()->AddComponent<InputField>();
    // The text covers the box but is no raycast target by default, so the press reaches the box
    // that holds the field.
    field->textComponent = Element<Text>(box->transform(), {0, 0}, {400, 100});
    field->contentType = InputField::ContentType::IntegerNumber;
    field->characterLimit = 4;
    std::string ended;
    field->AddEndEditListener([&](const std::string& s) { ended = s; });
    auto* events = scene.CreateObject("EventSystem")->AddComponent<EventSystem>();
    scene.Frame(0.02f);

    events->Process(true, true, false, kCentre);
    EXPECT_TRUE(field->isFocused());
    // Each step sends either typed text or one key. Key::Count stands for no key, and text is what
    // the field must hold afterwards.
    struct Step {
        const char* typed;
        Key key;
        // The letter is dropped from "12a3", and Backspace removes the 3. Left puts the caret
        // between 1 and 2, where the 9 of "-9" goes in without its minus, giving "192". The caret
        // is now behind the 9, and the limit of four lets in just one of the three sevens: "1972".
        const char* text;
    } steps[] = {{"12a3", Key::Count, "123"}, {"", Key::Backspace, "12"},
                 {"", Key::Left, "12"},       {"-9", Key::Count, "192"},
                 {"777", Key::Count, "1972"}, {"", Key::Return, "1972"}};
    for (const Step& s : steps) {
        Input::BeginFrame();
        Input::TextTyped(s.typed);
        if (s.key != Key::Count) {
            // Down and up arrive within one frame, so the field has to react to the press and not
            // to the key still being held.
            Input::KeyEvent(s.key, true);
            Input::KeyEvent(s.key, false);
        }
        scene.Frame(0.02f);
        EXPECT_EQ(field->text(), s.text) << "after '" << s.typed << "'";
        EXPECT_EQ(field->textComponent->text, s.text);
    }
    // Return ends the editing: focus is dropped and the listener receives the final text.
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, "1972");
}

}  // namespace
