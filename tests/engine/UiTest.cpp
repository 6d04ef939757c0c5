/*
 * Builds small UI worlds, in code or from JSON scenes, feeds them pointer and text input, ticks
 * frames and checks the outcome. Recorders, button listeners and a touch watcher can write to one
 * shared journal, so comparing its lines checks both who reacted and in which order. Input is
 * handed to the world first and its effect is read after a tick; layout, group alpha and rich text
 * are computed on request and mostly checked without one. Expected coordinates assume a 1920 by
 * 1080 screen with its origin at the bottom-left. The closing tests load components by registered
 * name, so they also cover field parsing and the binding of events to operations.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/ComponentRegistry.hpp"
#include "platform/engine/Input.hpp"
#include "platform/engine/World.hpp"
#include "platform/engine/ui/Button.hpp"
#include "platform/engine/ui/Canvas.hpp"
#include "platform/engine/ui/CanvasGroup.hpp"
#include "platform/engine/ui/Dropdown.hpp"
#include "platform/engine/ui/Image.hpp"
#include "platform/engine/ui/InputField.hpp"
#include "platform/engine/ui/PointerTrigger.hpp"
#include "platform/engine/ui/RectTransform.hpp"
#include "platform/engine/ui/RichText.hpp"
#include "platform/engine/ui/Text.hpp"
#include "platform/engine/ui/UiComponents.hpp"
#include "platform/engine/ui/UiDrawOrder.hpp"
#include "platform/engine/ui/UiRaycaster.hpp"
#include "support/TestWorld.hpp"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Makes a top-level canvas. The default order equals that of the fixture's own canvas, so a test
// passes another value only when canvases have to compete.
GameObject& makeCanvas(World& w, const std::string& name, int sortOrder = 0) {
    GameObject& o = w.createObject(name);
    o.add<Canvas>().sortOrder = sortOrder;
    return o;
}

// An element covering r (min and max corners) of its parent, measured from the parent's bottom-left.
GameObject& makeElement(World& w, const std::string& name, GameObject& parent, Rect r) {
    GameObject& o = w.createObject(name, &parent);
    auto& rt = o.add<RectTransform>();
    // With anchors and pivot all at zero, the anchored position is the bottom-left corner and
    // sizeDelta is the whole size. For r = {{100, 100}, {300, 200}} that gives position (100, 100)
    // and size 200 by 100, whatever size the parent has.
    rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
    rt.anchoredPosition = r.min;
    rt.sizeDelta = r.size();
    return o;
}

// Writes every pointer event it gets, and every frame's update, to one journal.
struct Journal {
    std::vector<std::string> lines;
};

struct PointerRecorder : Component, PointerHandler {
    PointerRecorder(Journal& j, std::string n) : journal(j), name(std::move(n)) {}
    // Held by reference, so the journal must still exist whenever a frame is ticked; the handlers
    // below write to it through note.
    Journal& journal;
    std::string name;
    // Whole drag events are kept because a journal line holds only the name, the kind of event and
    // the touch id, not the positions.
    std::vector<PointerEvent> drags;
    // Builds lines such as "front.down#4": object name, event, touch id. The expected lists spell
    // this format out in full, so changing it breaks them all.
    void note(const char* what, const PointerEvent& e) {
        journal.lines.push_back(name + "." + what + "#" + std::to_string(e.touchId));
    }
    void onPointerDown(const PointerEvent& e) override { note("down", e); }
    void onPointerDrag(const PointerEvent& e) override {
        drags.push_back(e);
        note("drag", e);
    }
    void onPointerUp(const PointerEvent& e) override { note("up", e); }
    void onPointerClick(const PointerEvent& e) override { note("click", e); }
};

// Indexes the table with the enum's numeric value, so the names must stay in the order of
// TouchPhase. There is no range check: a new phase needs a new entry here too.
const char* phaseName(TouchPhase p) {
    static const char* names[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
    return names[static_cast<int>(p)];
}

// Notes in update what touches the frame has, as a tap system would read them.
struct TouchWatcher : Component {
    explicit TouchWatcher(Journal& j) : journal(j) {}
    Journal& journal;
    // Writes one line per touch per frame, so a frame without touches leaves no trace. Because it
    // runs in update, the place of its lines relative to a click line shows which of the two came
    // first within a frame.
    void update() override {
        for (const Touch& t : world().input().touches()) journal.lines.push_back(std::string("update sees ") + phaseName(t.phase));
    }
};

class UiTest : public ::testing::Test {
protected:
    // Must stay declared before canvas, whose initialiser already creates an object in it; members
    // are initialised in declaration order.
    World world;
    Journal journal;
    GameObject& canvas = makeCanvas(world, "Canvas");

    // Names the recorder after its object, so the names passed to makeElement are the ones that
    // turn up in the expected journal lines.
    PointerRecorder& recorder(GameObject& o) { return o.add<PointerRecorder>(journal, o.name()); }
    Button& button(const std::string& name, GameObject& parent, Rect r) {
        GameObject& o = makeElement(world, name, parent, r);
        o.add<Image>();
        Button& b = o.add<Button>();
        // The name is captured by copy because the parameter is a reference that may be gone when
        // the click arrives. Capturing this is fine as long as the fixture outlives the ticks that
        // deliver clicks.
        b.addClickListener([this, name] { journal.lines.push_back(name + ".clicked"); });
        return b;
    }
    // A tap needs two frames: the first tick delivers the press, the second the release and, with
    // it, the click. After a single tick no click would have been seen yet.
    void tapAt(Vec2 p) {
        world.input().tap(p);
        world.tick(kFrame);
        world.tick(kFrame);
    }
};

TEST_F(UiTest, ButtonClickRunsBeforeUpdateAndTheTouchIsStillThere) {
    Button& b = button("Pause", canvas, {{100, 100}, {300, 200}});
    // Copies the touch list at the moment of the click, so it can be examined after the frames
    // have passed.
    std::vector<Touch> seenByClick;
    b.addClickListener([&] { seenByClick = world.input().touches(); });
    world.createObject("Player").add<TouchWatcher>(journal);

    tapAt({150, 150});
    // The order is the point here: in the second frame the click line stands before the update
    // line, and update still sees the touch as Ended. A tap system reading touches in update can
    // therefore know that a button has already reacted.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"update sees Began", "Pause.clicked", "update sees Ended"}));
    ASSERT_EQ(seenByClick.size(), 1u);
    EXPECT_EQ(seenByClick[0].phase, TouchPhase::Ended);
}

TEST_F(UiTest, PressDragReleaseAndClickGoToTheTopmostElementOnly) {
    // Spans the whole area the pointer travels through, including (500, 500), so a drag or release
    // sent to whatever lies under the pointer would show up as a "back" line.
    GameObject& back = makeElement(world, "back", canvas, {{0, 0}, {1000, 1000}});
    back.add<Image>();
    recorder(back);
    GameObject& front = makeElement(world, "front", canvas, {{100, 100}, {300, 300}});  // later sibling: on top
    front.add<Image>();
    PointerRecorder& frontRec = recorder(front);

    // A touch id other than 0 proves that the id given to the input is the one the events carry;
    // the taps further down arrive as touch 0.
    world.input().pointerDown(4, {150, 150});
    world.tick(kFrame);
    world.input().pointerMove(4, {500, 500});  // dragging off the element still drags it
    world.tick(kFrame);
    world.input().pointerUp(4, {500, 500});  // released over another element: no click
    world.tick(kFrame);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"front.down#4", "front.drag#4", "front.up#4"}));
    ASSERT_EQ(frontRec.drags.size(), 1u);
    EXPECT_EQ(frontRec.drags[0].position, (Vec2{500, 500}));
    // The press position stays where the touch began while position follows the pointer, so a
    // handler can work out the total drag, here (350, 350).
    EXPECT_EQ(frontRec.drags[0].pressPosition, (Vec2{150, 150}));

    journal.lines.clear();
    tapAt({150, 150});
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"front.down#0", "front.up#0", "front.click#0"}));
    journal.lines.clear();
    // (800, 800) lies outside front's 100 to 300 square, so back is now the topmost hit. This also
    // proves that back can receive events and was silent earlier only because front took them.
    tapAt({800, 800});
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"back.down#0", "back.up#0", "back.click#0"}));
}

TEST_F(UiTest, EventsBubbleFromTheHitGraphicToTheNearestHandler) {
    // The journal line comes from the listener added by the button helper; the label gets no
    // handler of its own, so a click can only be reported through its parent.
    Button& b = button("Play", canvas, {{100, 100}, {500, 200}});
    GameObject& label = makeElement(world, "Label", b.gameObject(), {{0, 0}, {400, 100}});
    label.add<Text>().setText("あそぶ");  // drawn over the button and hit first
    tapAt({200, 150});
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"Play.clicked"}));
    // Removes the helper's journal listener as well, so the second tap adds nothing and the count
    // stays at 1.
    b.removeClickListeners();
    tapAt({200, 150});
    EXPECT_EQ(journal.lines.size(), 1u);
}

TEST_F(UiTest, TwoFingersPressTwoElementsAtOnce) {
    GameObject& left = makeElement(world, "left", canvas, {{0, 0}, {500, 500}});
    left.add<Image>();
    recorder(left);
    GameObject& right = makeElement(world, "right", canvas, {{1000, 0}, {1500, 500}});
    right.add<Image>();
    recorder(right);
    world.input().pointerDown(0, {100, 100});
    world.input().pointerDown(1, {1100, 100});
    world.tick(kFrame);
    // The release of touch 1 is issued before the move of touch 0, yet the expected journal has
    // left.drag#0 first. Events within a frame therefore do not follow the order of the input
    // calls.
    world.input().pointerUp(1, {1100, 100});
    world.input().pointerMove(0, {120, 100});
    world.tick(kFrame);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"left.down#0", "right.down#1", "left.drag#0", "right.up#1",
                                                       "right.click#1"}));
}

TEST_F(UiTest, CanvasSortOrderBeatsCreationOrder) {
    // Both canvases get an element over the same square, so only the sort order can decide who
    // receives the tap: 10 beats 0 although Popups was created first.
    GameObject& popups = makeCanvas(world, "Popups", 10);
    GameObject& hud = makeCanvas(world, "Hud", 0);  // made later, drawn below
    GameObject& onTop = makeElement(world, "popup", popups, {{0, 0}, {400, 400}});
    onTop.add<Image>();
    recorder(onTop);
    GameObject& below = makeElement(world, "hud", hud, {{0, 0}, {400, 400}});
    below.add<Image>();
    recorder(below);
    tapAt({200, 200});
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"popup.down#0", "popup.up#0", "popup.click#0"}));

    // The collected order runs from the bottom to the top, the reverse of who is hit first. The
    // fixture's own canvas holds no graphics and adds no entry, hence exactly two.
    const auto order = UiDrawOrder::collect(world);
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(&order[0]->gameObject(), &below);
    EXPECT_EQ(&order[1]->gameObject(), &onTop);
}

// A cover over a button, changed one way per case: does the button still get the click?
struct CoverCase {
    const char* name;
    // Runs after the cover has received its Image, so a case may dereference get<Image>() without
    // checking it.
    std::function<void(GameObject& cover)> change;
    bool buttonClicked;
};

// The cover is a later sibling spanning the whole screen, so it lies above the button.
// Transparency alone does not open it: with alpha 0 it still blocks. What opens it is a graphic
// that is not a raycast target, is disabled or sits on an inactive object, or a group with
// blocksRaycasts off. A group that is merely not interactable keeps blocking.
TEST_F(UiTest, WhatACoverOverAButtonLetsThrough) {
    const std::vector<CoverCase> cases = {
        {"opaque cover blocks", [](GameObject&) {}, false},
        {"invisible cover still blocks", [](GameObject& c) { c.get<Image>()->color.a = 0; }, false},
        {"cover not a raycast target", [](GameObject& c) { c.get<Image>()->raycastTarget = false; }, true},
        {"cover inactive", [](GameObject& c) { c.setActive(false); }, true},
        {"cover image disabled", [](GameObject& c) { c.get<Image>()->setEnabled(false); }, true},
        {"cover group lets touches through",
         [](GameObject& c) { c.add<CanvasGroup>().blocksRaycasts = false; }, true},
        {"cover group not interactable still blocks",
         [](GameObject& c) { c.add<CanvasGroup>().interactable = false; }, false},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        // A new world per case keeps one case's change from leaking into the next; the fixture's
        // world is not used here.
        World w;
        GameObject& root = makeCanvas(w, "Canvas");
        GameObject& target = makeElement(w, "Button", root, {{0, 0}, {400, 400}});
        target.add<Image>();
        bool clicked = false;
        target.add<Button>().addClickListener([&clicked] { clicked = true; });
        GameObject& cover = makeElement(w, "Loading", root, {{0, 0}, {1920, 1080}});
        cover.add<Image>();
        // Has to come before the tap, so that both the press and the release meet the changed
        // cover.
        tc.change(cover);
        w.input().tap({200, 200});
        w.tick(kFrame);
        w.tick(kFrame);
        EXPECT_EQ(clicked, tc.buttonClicked);
    }
}

// A button changed one way per case: is it clicked, and does its graphic still hide what is
// beneath?
struct UsableCase {
    const char* name;
    std::function<void(Button&)> change;
    bool clicked;
    // Tells "the button ignored the tap" apart from "the button was not hit". A button that is
    // disabled or not interactable still swallows the tap with its graphic; an inactive one lets
    // it through.
    bool reachesBeneath;
};

// Each case taps the same point and looks at two results: whether the listener ran, and whether
// the recorder on the full-screen element beneath got anything.
TEST_F(UiTest, OnlyAUsableButtonIsClicked) {
    const std::vector<UsableCase> cases = {
        {"usable", [](Button&) {}, true, false},
        {"not interactable", [](Button& b) { b.interactable = false; }, false, false},
        {"component disabled", [](Button& b) { b.setEnabled(false); }, false, false},
        {"object inactive", [](Button& b) { b.gameObject().setActive(false); }, false, true},
        {"group above not interactable",
         [](Button& b) { b.gameObject().parent()->add<CanvasGroup>().interactable = false; }, false, false},
        {"group above blocks no raycasts",
         [](Button& b) { b.gameObject().parent()->add<CanvasGroup>().blocksRaycasts = false; }, false, true},
        {"group above with alpha only",
         [](Button& b) { b.gameObject().parent()->add<CanvasGroup>().alpha = 0.2f; }, true, false},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        World w;
        Journal j;
        GameObject& root = makeCanvas(w, "Canvas");
        GameObject& beneath = makeElement(w, "beneath", root, {{0, 0}, {1920, 1080}});
        beneath.add<Image>();
        // This element is a sibling of the panel, not an ancestor of the button. An event bubbling
        // up from the button therefore cannot reach it, and a journal line means that the button's
        // graphic was not hit.
        beneath.add<PointerRecorder>(j, "beneath");
        // The panel has no graphic, so it cannot take the tap itself. It is there as the parent to
        // which the group cases attach their CanvasGroup.
        GameObject& panel = makeElement(w, "Panel", root, {{0, 0}, {1920, 1080}});
        GameObject& o = makeElement(w, "Button", panel, {{0, 0}, {400, 400}});
        o.add<Image>();
        Button& b = o.add<Button>();
        bool clicked = false;
        b.addClickListener([&clicked] { clicked = true; });
        tc.change(b);
        w.input().tap({200, 200});
        w.tick(kFrame);
        w.tick(kFrame);
        EXPECT_EQ(clicked, tc.clicked);
        // Any event counts, be it down, up or click; the exact lines are left to the other tests.
        EXPECT_EQ(!j.lines.empty(), tc.reachesBeneath);
    }
}

TEST_F(UiTest, ButtonTintsItsGraphicByState) {
    Button& b = button("Shop", canvas, {{0, 0}, {200, 100}});
    Image& img = *b.get<Image>();
    // Not plain white, so that the image's own colour and the state's tint can be told apart in
    // the product checked below.
    img.color = {1, 0.5f, 1, 1};
    // The tint is brought up to date during a frame, so each state change in this test is followed
    // by a tick before the tint is read.
    world.tick(kFrame);
    EXPECT_EQ(img.tint(), b.normalColor);

    world.input().pointerDown(0, {50, 50});
    world.tick(kFrame);
    EXPECT_EQ(img.tint(), b.pressedColor);
    // The drawn colour is the image's colour times the tint, channel by channel: green 0.5 times
    // 0.78 gives 0.39. The image's own color field is left alone, so no tint accumulates over
    // repeated presses.
    EXPECT_FLOAT_EQ(img.drawColor().g, 0.5f * 0.78f);
    world.input().pointerUp(0, {50, 50});
    world.tick(kFrame);
    EXPECT_EQ(img.tint(), b.normalColor);

    b.interactable = false;
    canvas.add<CanvasGroup>().alpha = 0.5f;
    world.tick(kFrame);
    EXPECT_EQ(img.tint(), b.disabledColor);
    // Three alphas multiply: the image's 1, the disabled tint's 0.5 and the canvas group's 0.5,
    // giving 0.25. The group sits on the canvas, so it acts on descendants as well as on its own
    // object.
    EXPECT_FLOAT_EQ(img.drawColor().a, 0.5f * 0.5f);
}

TEST_F(UiTest, NestedGroupsMultiplyTheirAlpha) {
    GameObject& panel = makeElement(world, "Panel", canvas, {{0, 0}, {100, 100}});
    panel.add<CanvasGroup>().alpha = 0.5f;
    GameObject& icon = makeElement(world, "Icon", panel, {{0, 0}, {10, 10}});
    icon.add<CanvasGroup>().alpha = 0.4f;
    Image& img = icon.add<Image>();
    img.color.a = 0.5f;
    // The group on the object itself counts along with those above it: 0.5 times 0.4 is 0.2. The
    // image's own alpha of 0.5 then brings the drawn value to 0.1.
    EXPECT_FLOAT_EQ(CanvasGroup::alphaAt(icon), 0.2f);
    EXPECT_FLOAT_EQ(img.drawColor().a, 0.1f);
}

// ---- layout ----

struct LayoutCase {
    const char* name;
    // The cases fill these by position and all five have the same type, so swapping two of them
    // would still compile and only show as a wrong rectangle.
    Vec2 anchorMin, anchorMax, anchoredPosition, sizeDelta, pivot;
    Rect expected;
};

// Size is the anchor span times the parent's size, plus sizeDelta; the pivot then decides which
// point of the rectangle lands on the anchored position. For "stretched with margins" the width is
// 1920 - 40 = 1880, centred on 960, so x runs from 20 to 1900. For "top-right corner" the right
// edge is 1920 - 10 = 1910 and the left edge 1910 - 200 = 1710.
TEST_F(UiTest, RectFollowsAnchorsPivotAndSize) {
    const std::vector<LayoutCase> cases = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {0.5f, 0.5f}, {{910, 515}, {1010, 565}}},
        {"bottom-left corner", {0, 0}, {0, 0}, {10, 20}, {100, 50}, {0, 0}, {{10, 20}, {110, 70}}},
        {"top-right corner", {1, 1}, {1, 1}, {-10, -10}, {200, 100}, {1, 1}, {{1710, 970}, {1910, 1070}}},
        {"stretched with margins", {0, 0}, {1, 1}, {0, 0}, {-40, -20}, {0.5f, 0.5f}, {{20, 10}, {1900, 1070}}},
        {"bottom band", {0, 0}, {1, 0}, {0, 30}, {0, 100}, {0.5f, 0}, {{0, 30}, {1920, 130}}},
        {"anchor at a quarter", {0.25f, 0.5f}, {0.25f, 0.5f}, {0, 0}, {100, 100}, {0.5f, 0.5f}, {{430, 490}, {530, 590}}},
        {"pivot at the top moves down", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}, {0.5f, 1}, {{910, 440}, {1010, 540}}},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        // The objects of earlier cases stay on the canvas, which does no harm: a rectangle depends
        // on its parent, not on its siblings.
        auto& rt = world.createObject(tc.name, &canvas).add<RectTransform>();
        rt.anchorMin = tc.anchorMin;
        rt.anchorMax = tc.anchorMax;
        rt.anchoredPosition = tc.anchoredPosition;
        rt.sizeDelta = tc.sizeDelta;
        rt.pivot = tc.pivot;
        EXPECT_EQ(rt.screenRect(), tc.expected);
    }
}

TEST_F(UiTest, ChildLayoutIsInsideItsScaledParent) {
    GameObject& popup = world.createObject("Popup", &canvas);
    auto& prt = popup.add<RectTransform>();
    prt.sizeDelta = {800, 400};
    popup.transform().setLocalScale({0.5f, 0.5f, 1});  // halfway through its opening animation
    // The 800 by 400 popup is drawn at half scale about the centre (960, 540), so it covers 400 by
    // 200. size() below still reports the unscaled size.
    EXPECT_EQ(prt.screenRect(), (Rect{{760, 440}, {1160, 640}}));
    EXPECT_EQ(prt.size(), (Vec2{800, 400}));

    GameObject& close = world.createObject("Close", &popup);
    auto& crt = close.add<RectTransform>();
    crt.anchorMin = crt.anchorMax = crt.pivot = {1, 1};
    crt.sizeDelta = {100, 100};
    // The corner sits on the scaled parent's top-right, (1160, 640), and the parent's scale also
    // halves the button's own 100 units to 50.
    EXPECT_EQ(crt.screenRect(), (Rect{{1110, 590}, {1160, 640}}));
    EXPECT_EQ(RectTransform::layoutOf(close).scale, (Vec2{0.5f, 0.5f}));

    // An object without a rectangle of its own takes its parent's.
    GameObject& group = world.createObject("Group", &popup);
    EXPECT_EQ(RectTransform::layoutOf(group).rect, prt.screenRect());
}

TEST_F(UiTest, ScreenPositionAndSizeSetters) {
    // The joystick base jumps under the thumb, and its knob is placed relative to it.
    GameObject& area = makeElement(world, "JoystickArea", canvas, {{0, 0}, {960, 1080}});
    GameObject& base = world.createObject("content", &area);
    auto& content = base.add<RectTransform>();
    content.anchorMin = content.anchorMax = {0.5f, 0.5f};
    // The size is set first; the position set next is that of the pivot, which is the centre here,
    // so the rectangle reaches 100 to each side of (300, 250).
    content.setSize({200, 200});
    // Takes screen coordinates although the anchor point is the area's centre, (480, 540). The
    // setter has to turn the target into an offset from there, (-180, -290).
    content.setScreenPosition({300, 250});
    EXPECT_EQ(content.screenPosition(), (Vec2{300, 250}));
    EXPECT_EQ(content.screenRect(), (Rect{{200, 150}, {400, 350}}));

    auto& bar = world.createObject("Gauge", &canvas).add<RectTransform>();
    bar.anchorMin = {0, 0};
    bar.anchorMax = {0.5f, 0};  // half the screen wide plus sizeDelta
    bar.setSize({280, 40});
    // The anchors already span half the screen, 960 wide, so a width of 280 needs a sizeDelta of
    // -680. Vertically the anchors coincide and the height goes in unchanged.
    EXPECT_EQ(bar.sizeDelta, (Vec2{280 - 960, 40}));
    EXPECT_EQ(bar.size(), (Vec2{280, 40}));
}

// ---- rich text ----

std::optional<Color> rgb(float r, float g, float b) { return Color{r, g, b, 1}; }

struct RichCase {
    const char* input;
    // A run without a colour and a line without an alignment carry no value, meaning that no tag
    // set one; the Text component supplies its own instead.
    std::vector<RichText::Line> expected;
};

// Closing a nested colour returns to the enclosing one, and an open colour carries on across a
// line break, whereas a closed alignment does not touch the next line. Whatever is not a valid tag
// stays in the text as typed: unknown tags, unknown colour names, a stray closing tag, an
// unfinished tag or a lone "<".
TEST(RichTextTest, ParsesColoursAlignmentAndBreaks) {
    using Run = RichText::Run;
    using Line = RichText::Line;
    const auto L = HorizontalAlignment::Left;
    const auto C = HorizontalAlignment::Center;
    // The colour of #FF6C84, each pair of hex digits divided by 255; with six digits the alpha is
    // 1. An eight-digit value ends in the alpha, so 80 becomes 128 / 255.
    const Color pink{1, 0x6C / 255.0f, 0x84 / 255.0f, 1};
    const std::vector<RichCase> cases = {
        {"", {Line{}}},
        {"plain", {{{Run{"plain", {}}}, {}}}},
        {"<color=yellow>S</color>", {{{Run{"S", rgb(1, 1, 0)}}, {}}}},
        {"<color=red>A</color>", {{{Run{"A", rgb(1, 0, 0)}}, {}}}},
        {"<color=blue>B</color>", {{{Run{"B", rgb(0, 0, 1)}}, {}}}},
        {"<color=green>C</color>", {{{Run{"C", rgb(0, 128 / 255.0f, 0)}}, {}}}},
        {"<color=#FF6C84>長押し</color>でチャージショット！",
         {{{Run{"長押し", pink}, Run{"でチャージショット！", {}}}, {}}}},
        {"<color=#FF000080>half</color>", {{{Run{"half", Color{1, 0, 0, 128 / 255.0f}}}, {}}}},
        {"<align=left>アイテム装備時に<color=#FF6C84>TAPで必殺</color>！</align>",
         {{{Run{"アイテム装備時に", {}}, Run{"TAPで必殺", pink}, Run{"！", {}}}, L}}},
        {"<color=red>a<color=blue>b</color>c</color>d",
         {{{Run{"a", rgb(1, 0, 0)}, Run{"b", rgb(0, 0, 1)}, Run{"c", rgb(1, 0, 0)}, Run{"d", {}}}, {}}}},
        {"画面内の敵を\n一掃する", {{{Run{"画面内の敵を", {}}}, {}}, {{Run{"一掃する", {}}}, {}}}},
        {"<color=red>two\nlines</color>", {{{Run{"two", rgb(1, 0, 0)}}, {}}, {{Run{"lines", rgb(1, 0, 0)}}, {}}}},
        {"<align=center>top</align>\nbottom", {{{Run{"top", {}}}, C}, {{Run{"bottom", {}}}, {}}}},
        {"a\n\nb", {{{Run{"a", {}}}, {}}, Line{}, {{Run{"b", {}}}, {}}}},
        {"<b>bold</b>", {{{Run{"<b>bold</b>", {}}}, {}}}},
        {"<color=nosuch>x</color>", {{{Run{"<color=nosuch>x</color>", {}}}, {}}}},
        {"</color>x", {{{Run{"</color>x", {}}}, {}}}},
        {"1 < 2 > 0", {{{Run{"1 < 2 > 0", {}}}, {}}}},
        {"<color=red", {{{Run{"<color=red", {}}}, {}}}},
        {"<align=left>", {Line{{}, L}}},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.input);
        EXPECT_EQ(RichText::parse(tc.input), tc.expected);
    }
}

// Names are accepted with a capital letter too. A wrong number of digits or a character that is
// not hex gives no value rather than a partly read colour, which lets the parser keep such a tag
// as text.
TEST(RichTextTest, ColourValues) {
    EXPECT_EQ(RichText::parseColor("#000000"), (Color{0, 0, 0, 1}));
    EXPECT_EQ(RichText::parseColor("White"), (Color{1, 1, 1, 1}));
    EXPECT_EQ(RichText::parseColor("#12345"), std::nullopt);
    EXPECT_EQ(RichText::parseColor("#GG0000"), std::nullopt);
    EXPECT_EQ(RichText::parseColor(""), std::nullopt);
}

TEST_F(UiTest, TextKeepsItsLinesUntilTheTextChanges) {
    Text& t = makeElement(world, "Rank", canvas, {{0, 0}, {100, 100}}).add<Text>();
    t.setText("<color=red>A</color>");
    t.color = {1, 1, 1, 0.5f};
    ASSERT_EQ(t.lines().size(), 1u);
    // Used only up to the next setText, because new text replaces the lines this may refer to.
    const auto& run = t.lines()[0].runs[0];
    EXPECT_EQ(run.text, "A");
    EXPECT_EQ(t.drawColor(run), (Color{1, 0, 0, 0.5f}));  // tag colour, the text's opacity
    EXPECT_EQ(t.alignmentOf(t.lines()[0]), HorizontalAlignment::Left);

    // A line without an align tag follows the horizontal part of the component's alignment, even
    // when that changes after the text was set. A tag in the text, as in the next step, takes
    // precedence.
    t.alignment = TextAlignment::LowerRight;
    EXPECT_EQ(t.alignmentOf(t.lines()[0]), HorizontalAlignment::Right);
    EXPECT_EQ(verticalOf(t.alignment), VerticalAlignment::Lower);
    t.setText("<align=center>A</align>");
    EXPECT_EQ(t.alignmentOf(t.lines()[0]), HorizontalAlignment::Center);
    t.setText("<color=red>A</color>");
    // Switched off after setText, yet lines() has to honour it, so tags cannot be settled for good
    // at the moment the text is set.
    t.richText = false;
    EXPECT_EQ(t.lines()[0].runs[0].text, "<color=red>A</color>");
    t.setText("0001234");
    EXPECT_EQ(t.lines()[0].runs[0].text, "0001234");
}

// ---- input field and drop-down ----

TEST_F(UiTest, InputFieldTakesTypedTextWhileFocused) {
    GameObject& o = makeElement(world, "UserName", canvas, {{0, 0}, {600, 100}});
    o.add<Image>();
    Text& shown = makeElement(world, "Text", o, {{0, 0}, {600, 100}}).add<Text>();
    GameObject& placeholder = makeElement(world, "Placeholder", o, {{0, 0}, {600, 100}});
    placeholder.add<Text>().setText("なまえ");
    InputField& field = o.add<InputField>();
    // Counts characters, not bytes: each kana takes three bytes in UTF-8, and four of them still
    // fit.
    field.characterLimit = 4;
    // The handle is built from the owning object's handle together with the component pointer; the
    // field writes its text through it.
    field.textComponent = ComponentHandle<Text>(shown.gameObject().handle(), &shown);
    field.placeholder = placeholder.handle();
    // The two lists keep edits and finished edits apart, so a missing or repeated notification of
    // either kind shows.
    std::vector<std::string> changes, ends;
    field.addValueChangedListener([&](const std::string& s) { changes.push_back(s); });
    field.addEndEditListener([&](const std::string& s) { ends.push_back(s); });
    world.tick(kFrame);
    EXPECT_TRUE(placeholder.activeSelf());

    world.input().typeText("x");  // not focused yet
    tapAt({100, 50});
    EXPECT_TRUE(field.focused());
    // Both calls are handled in the same tick but are reported one by one, which is why the list
    // of changes below holds "たまご" and "たまごや" separately.
    world.input().typeText("たまご");
    world.input().typeText("やき\n");  // only one more character fits; breaks are dropped
    world.tick(kFrame);
    EXPECT_EQ(field.text(), "たまごや");
    EXPECT_EQ(shown.text(), "たまごや");
    EXPECT_FALSE(placeholder.activeSelf());
    // Removes one whole character, not one byte, and counts as a change of its own.
    world.input().eraseText();
    world.tick(kFrame);
    EXPECT_EQ(field.text(), "たまご");
    EXPECT_EQ(changes, (std::vector<std::string>{"たまご", "たまごや", "たまご"}));

    world.input().submitText();
    world.tick(kFrame);
    EXPECT_FALSE(field.focused());
    EXPECT_EQ(ends, (std::vector<std::string>{"たまご"}));

    tapAt({100, 50});
    tapAt({1500, 900});  // a press elsewhere ends the edit too
    EXPECT_FALSE(field.focused());
    // The second edit changed nothing, but ending it is still reported: listeners hear of each end
    // of editing, not only of new values.
    EXPECT_EQ(ends.size(), 2u);

    field.setText("");
    EXPECT_TRUE(placeholder.activeSelf());
    field.interactable = false;
    // The same point gave the field focus earlier, so only the interactable flag can make the
    // difference.
    tapAt({100, 50});
    EXPECT_FALSE(field.focused());
}

// Text under composition is appended to the displayed text inside a grey colour tag while text()
// leaves it out. Code that reads the field therefore never gets half-converted input.
TEST_F(UiTest, AnInputMethodsCompositionIsShownButNotPartOfTheText) {
    GameObject& o = makeElement(world, "UserName", canvas, {{0, 0}, {600, 100}});
    o.add<Image>();
    Text& shown = makeElement(world, "Text", o, {{0, 0}, {600, 100}}).add<Text>();
    GameObject& placeholder = makeElement(world, "Placeholder", o, {{0, 0}, {600, 100}});
    InputField& field = o.add<InputField>();
    field.textComponent = ComponentHandle<Text>(shown.gameObject().handle(), &shown);
    field.placeholder = placeholder.handle();
    world.tick(kFrame);
    tapAt({100, 50});
    world.input().typeText("た");
    world.input().composeText("まご");
    world.tick(kFrame);
    EXPECT_EQ(field.text(), "た");
    EXPECT_EQ(shown.text(), "た<color=#8c8c8c>まご</color>");
    world.input().composeText("");
    world.tick(kFrame);
    EXPECT_EQ(shown.text(), "た");
    // Composing and then typing within one frame must leave only the typed text: "た" plus "まご",
    // with no grey "ま" left over.
    world.input().composeText("ま");
    world.input().typeText("まご");  // the composition is committed as typed text
    world.tick(kFrame);
    EXPECT_EQ(field.text(), "たまご");
    EXPECT_EQ(shown.text(), "たまご");
    field.setText("");
    world.input().composeText("ゆ");
    world.tick(kFrame);
    EXPECT_FALSE(placeholder.activeSelf());  // what is being composed hides the placeholder
    // Submitting drops the unfinished composition instead of adding it to the text, so the
    // placeholder comes back.
    world.input().submitText();
    world.tick(kFrame);
    EXPECT_EQ(field.composition(), "");
    EXPECT_TRUE(placeholder.activeSelf());
}

// The control is 60 high with its bottom edge at y 800, so row 0 spans 740 to 800, row 1 680 to
// 740 and row 2 620 to 680. A tap at y 650 thus picks index 2.
TEST_F(UiTest, DropdownOpensAListAndChoosesARow) {
    GameObject& o = makeElement(world, "SpecialItem", canvas, {{100, 800}, {400, 860}});
    o.add<Image>();
    Text& caption = makeElement(world, "Label", o, {{0, 0}, {300, 60}}).add<Text>();
    Dropdown& d = o.add<Dropdown>();
    // The value is an index into this list, not the text of an option. Index 0 is "なし", which the
    // caption shows before anything is chosen.
    d.options = {"なし", "1", "2", "3"};
    d.captionText = ComponentHandle<Text>(caption.gameObject().handle(), &caption);
    std::vector<int> values;
    d.addValueChangedListener([&](int v) { values.push_back(v); });
    world.tick(kFrame);
    EXPECT_EQ(caption.text(), "なし");

    tapAt({150, 830});
    ASSERT_TRUE(d.expanded());
    // Rows of the control's size go down from its bottom edge: row 2 spans y 620…680.
    tapAt({150, 650});
    EXPECT_FALSE(d.expanded());
    EXPECT_EQ(d.value(), 2);
    EXPECT_EQ(caption.text(), "2");
    EXPECT_EQ(values, (std::vector<int>{2}));

    tapAt({150, 830});
    tapAt({1500, 100});  // outside the rows: closes, nothing chosen
    world.tick(kFrame);  // the list goes at the end of the frame
    EXPECT_FALSE(d.expanded());
    // Closing the list without a choice must not notify the listeners, so the single earlier entry
    // is still the only one.
    EXPECT_EQ(values, (std::vector<int>{2}));
    EXPECT_EQ(UiDrawOrder::collect(world).size(), 2u);  // only the control and its caption remain

    // An index beyond the end is clamped to the last option, 3 for these four entries.
    d.setValue(99);
    EXPECT_EQ(d.value(), 3);
}

// ---- content ----

struct Counter : Component {
    // One counter per operation, so an event bound to the wrong one shows up as a wrong count.
    int pokes = 0, presses = 0, releases = 0;
    void Poke() { ++pokes; }
    void Press() { ++presses; }
    void Release() { ++releases; }
};

TEST(UiContentTest, ScenesBindUiComponentsAndButtonsCallOperations) {
    testing_support::TestWorld t;
    // Component types have to be registered before the scene is loaded, since the JSON refers to
    // them by name. The same goes for Counter and the operations that the events call.
    registerUiComponents();
    ComponentRegistry::instance()
        .add<Counter>("Counter")
        .op("Poke", &Counter::Poke)
        .op("Press", &Counter::Press)
        .op("Release", &Counter::Release);
    // The event names its target as "@Target" and the operation as "Counter.Poke", component name
    // first. The label covers the whole button but has raycastTarget off, so the tap reaches the
    // button's own image.
    t.scene("S", R"({"objects": [
        {"name": "Target", "components": [{"type": "Counter"}]},
        {"name": "Canvas", "components": [{"type": "Canvas", "sortOrder": 2}], "children": [
            {"name": "Button", "components": [
                {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                 "anchoredPosition": [100, 100], "sizeDelta": [200, 100]},
                {"type": "Image", "color": "#FF000080"},
                {"type": "Button", "onClick": [{"target": "@Target", "call": "Counter.Poke"}]}],
             "children": [{"name": "Label", "components": [
                {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                {"type": "Text", "text": "<color=red>GO</color>", "alignment": "MiddleCenter", "raycastTarget": false}]}]}]}]})");
    EXPECT_EQ(t.object("Canvas/Button").get<Image>()->color, (Color{1, 0, 0, 128 / 255.0f}));
    EXPECT_EQ(t.object("Canvas/Button/Label").get<Text>()->alignment, TextAlignment::MiddleCenter);
    // Anchors from 0 to 1 with a zero sizeDelta make the label fill its parent, so its rectangle
    // equals the button's: 200 by 100 from (100, 100).
    EXPECT_EQ(t.object("Canvas/Button/Label").get<Text>()->screenRect(), (Rect{{100, 100}, {300, 200}}));

    t.world.input().tap({200, 150});
    // Two frames, one for the press and one for the release that makes the click.
    t.frames(2);
    EXPECT_EQ(t.object("Target").get<Counter>()->pokes, 1);
}

// The trigger area stretches over the whole canvas, and its image has alpha 0: nothing is visible,
// yet it still catches the touch.
TEST(UiContentTest, PointerTriggerWiresPressAndReleaseToOperations) {
    testing_support::TestWorld t;
    registerUiComponents();
    ComponentRegistry::instance()
        .add<Counter>("Counter")
        .op("Poke", &Counter::Poke)
        .op("Press", &Counter::Press)
        .op("Release", &Counter::Release);
    t.scene("S", R"({"objects": [
        {"name": "Shooting_Player", "components": [{"type": "Counter"}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "ChargeArea", "components": [
                {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                {"type": "Image", "color": [1, 1, 1, 0]},
                {"type": "PointerTrigger",
                 "onPointerDown": [{"target": "@Shooting_Player", "call": "Counter.Press"}],
                 "onPointerUp": [{"target": "@Shooting_Player", "call": "Counter.Release"}]}]}]}]})");
    const Counter& player = *t.object("Shooting_Player").get<Counter>();
    t.world.input().pointerDown(0, {1500, 500});
    // Holding must not repeat the press: after many frames the count is still 1, and the release
    // waits for the pointer to go up.
    t.frames(90);  // a long press
    EXPECT_EQ(player.presses, 1);
    EXPECT_EQ(player.releases, 0);
    t.world.input().pointerUp(0, {1500, 500});
    t.frames(1);
    EXPECT_EQ(player.releases, 1);
}

// A content error has to lead the scene's author to the spot, so the message must contain both the
// field and the name of the object holding it.
TEST(UiContentTest, BadUiFieldNamesTheField) {
    testing_support::TestWorld t;
    registerUiComponents();
    try {
        t.scene("Bad", R"({"objects": [{"name": "Label", "components": [{"type": "Text", "alignment": "Middle"}]}]})");
        // Reached only if loading accepted the value; without this the test would pass when no
        // error is thrown at all.
        FAIL() << "loaded a bad alignment";
    } catch (const ContentError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("alignment"), std::string::npos) << what;
        EXPECT_NE(what.find("Label"), std::string::npos) << what;
    }
}

}  // namespace
