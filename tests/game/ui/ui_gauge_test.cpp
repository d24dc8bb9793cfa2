/*
 * Checks how a gauge lists the markers and ranges placed under it and turns their values into
 * anchors and positions along its axis. Most tests build a gauge through the fixture, hang objects
 * on it as children, change a value and run one frame with Step. Placement is worked out during
 * that frame, so the rectangles are read only after it. Objects register themselves with the gauge
 * above them, and the list tests compare this with explicit registration, removal and clearing.
 * Removed objects leave the list at once, while their game objects go away in the next frame.
 */
#include "engine/canvas/label.h"
#include "engine/core/game_object.h"
#include "game/ui/ui_gauge.h"
#include "game/ui/ui_gauge_marker.h"
#include "game/ui/ui_gauge_rect.h"
#include "game/ui/ui_labelled_value.h"
#include "tests/engine/canvas/canvas_fixture.h"

#include <cmath>
#include <gtest/gtest.h>

namespace Tovel::UI {
namespace {

using Engine::GameObject;
using Engine::Vector2;

// A marker whose own type differs from the marker's (Clear matches exact types only).
class SpecialMarker : public UIGaugeMarker {};

// Shared builders for the tests below: a gauge with known dimensions, children that carry a gauge
// object, and a template for markers the gauge creates itself. The long side is 200 on either
// axis, so a ratio of 0.5 means position 100 whichever way the gauge runs.
class UIGaugeTest : public Testing::CanvasFixture {
protected:
    // A 200 x 40 gauge from 0 over 100 whose container is itself; set up when activated.
    UIGauge& Gauge(float min = 0.0f, float max = 100.0f,
                   UIGauge::EAxis axis = UIGauge::EAxis::Horizontal) {
        Engine::RectTransform& r =
            Element("Gauge", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f},
                    axis == UIGauge::EAxis::Horizontal ? Vector2{200, 40} : Vector2{40, 200});
        // The object is switched off before the component is added, which postpones the gauge's
        // setup to the activation below. By then container, range and axis are in place; set up
        // any earlier, the gauge would have no container to measure.
        r.GetGameObject().SetActive(false);
        UIGauge& gauge = r.GetGameObject().AddComponent<UIGauge>();
        gauge.m_container = &r;
        gauge.min = min;
        gauge.max = max;
        gauge.axis = axis;
        r.GetGameObject().SetActive(true);
        return gauge;
    }
    // Creates a child of the gauge and adds T to it. No Register call is needed: the component
    // finds its gauge through the parent, which is why a later Register of the same marker returns
    // false.
    template <typename T = UIGaugeMarker>
    T& Object(UIGauge& gauge, const std::string& name = "marker") {
        Engine::RectTransform& r =
            Element(name, &gauge.GetGameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 10});
        return r.GetGameObject().AddComponent<T>();
    }
    // Builds the object AddMarker instantiates. The RectTransform goes on before the marker, which
    // is placed through its rect().
    static Engine::Template MarkerTemplate() {
        return Engine::Template("Marker", [](GameObject& root) {
            root.AddComponent<Engine::RectTransform>();
            root.AddComponent<UIGaugeMarker>();
        });
    }
};

// The size is taken along the axis: the width of the 200 x 40 gauge, the height of the 40 x 200
// one. A gauge on an object with neither rectangle nor container keeps -1, the value that stands
// for not measured.
TEST_F(UIGaugeTest, GaugeMeasuresItsContainerOrStaysUnset) {
    EXPECT_FLOAT_EQ(Gauge().size(), 200.0f);
    GameObject& bare = GetEngine().CreateGameObject("bare");
    EXPECT_FLOAT_EQ(bare.AddComponent<UIGauge>().size(), -1.0f);
    EXPECT_FLOAT_EQ(Gauge(0, 100, UIGauge::EAxis::vertical).size(), 200.0f);
}

// One placement on a horizontal gauge 200 long. The ratio is the value less the minimum, divided
// by the maximum and not by the span: 70 on a gauge with min 20 and max 100 gives (70 - 20) / 100
// = 0.5. An inverted gauge uses one minus that.
struct MarkerCase {
    const char* name;
    float min, max, value;
    bool invert;
    float ratio;    // unclamped
    // The ratio limited to 0..1 and multiplied by the length of 200, so a ratio of 1.5 still ends
    // at 200 and -0.1 at 0.
    float position; // along the axis
};

class MarkerPlacementTest : public UIGaugeTest, public ::testing::WithParamInterface<MarkerCase> {};

// The value is written straight into the field and takes effect in the next frame. The y of 7 is
// there to show that a horizontal gauge moves its marker in x only.
TEST_P(MarkerPlacementTest, MarkerSitsAtItsClampedRatio) {
    const MarkerCase& c = GetParam();
    UIGauge& gauge = Gauge(c.min, c.max);
    gauge.direction = c.invert ? UIGauge::EDirection::Invert : UIGauge::EDirection::Default;
    UIGaugeMarker& marker = Object(gauge);
    marker.m_distance = c.value;
    marker.rect()->SetAnchoredPosition({0, 7});
    Step();
    // Checked on its own so that a division by a zero maximum or a NaN value shows up as such, and
    // not merely as a wrong number.
    EXPECT_FALSE(std::isnan(marker.ratio()));
    EXPECT_FLOAT_EQ(marker.ratio(), c.ratio);
    EXPECT_FLOAT_EQ(marker.rect()->GetAnchoredPosition().x, c.position);
    EXPECT_FLOAT_EQ(marker.rect()->GetAnchoredPosition().y, 7.0f) << "the other axis is kept";
    // The anchor moves to the start of the axis, which makes the position a distance from the left
    // edge. Across the axis the anchor stays at the 0.5 it was created with.
    EXPECT_FLOAT_EQ(marker.rect()->GetAnchorMin().x, 0.0f);
    EXPECT_FLOAT_EQ(marker.rect()->GetAnchorMax().y, 0.5f);
}

// The last four cases cover input that has no usable quotient. A zero maximum gives ratio 0
// whatever the value, inversion then turns that into 1 and so position 200, and a NaN value counts
// as ratio 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, MarkerPlacementTest,
    ::testing::Values(MarkerCase{"Half", 0, 100, 50, false, 0.5f, 100},
                      MarkerCase{"WithMin", 20, 100, 70, false, 0.5f, 100},
                      MarkerCase{"BelowMin", 0, 100, -10, false, -0.1f, 0},
                      MarkerCase{"BeyondRange", 0, 100, 150, false, 1.5f, 200},
                      MarkerCase{"Inverted", 0, 100, 25, true, 0.75f, 150},
                      MarkerCase{"ZeroMaximum", 0, 0, 0, false, 0.0f, 0},
                      MarkerCase{"ZeroMaximumAboveMin", 0, 0, 5, false, 0.0f, 0},
                      MarkerCase{"ZeroMaximumInverted", 0, 0, 0, true, 1.0f, 200},
                      MarkerCase{"NotANumber", 0, 100, NAN, false, 0.0f, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Same rule on the other axis: 25 / 100 of the 200 height is 50, measured from the bottom because
// the y anchor is set to 0. The x anchor keeps its 0.5.
TEST_F(UIGaugeTest, VerticalMarkerMovesUp) {
    UIGauge& gauge = Gauge(0, 100, UIGauge::EAxis::vertical);
    UIGaugeMarker& marker = Object(gauge);
    marker.m_distance = 25;
    Step();
    EXPECT_FLOAT_EQ(marker.rect()->GetAnchoredPosition().y, 50.0f);
    EXPECT_FLOAT_EQ(marker.rect()->GetAnchorMin().y, 0.0f);
    EXPECT_FLOAT_EQ(marker.rect()->GetAnchorMin().x, 0.5f);
}

TEST_F(UIGaugeTest, AddedMarkerIsListedOnceAndFollowsItsSource) {
    UIGauge& gauge = Gauge();
    Object(gauge, "first");
    float source = 10.0f;
    // The marker reads its value through this function, which holds a reference to the local
    // variable, so changing source later is enough to move the marker.
    UIGaugeObject* added = gauge.AddMarker(MarkerTemplate(), 0, [&] { return source; });
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(gauge.Objects().size(), 2u) << "listed once though it also registered itself";
    EXPECT_EQ(added->compass(), &gauge);
    EXPECT_EQ(added->order(), 0);
    // Order 0 puts the new marker ahead of the child that was there before it.
    EXPECT_EQ(added->GetGameObject().GetSiblingIndex(), 0u);
    EXPECT_TRUE(added->isTracked());

    // The cast holds because the template above puts a UIGaugeMarker on the object it builds.
    auto& marker = static_cast<UIGaugeMarker&>(*added);
    source = 40.0f;
    Step();
    EXPECT_FLOAT_EQ(marker.rect()->GetAnchoredPosition().x, 80.0f);
    // A tracked marker answers a manual change with a warning. After the next frame its distance
    // is the 40 from the source, so the position stays at 40 / 100 * 200 = 80 and never shows the
    // 90.
    marker.SetDistance(90.0f);
    EXPECT_TRUE(GetLog().Contains("UIGaugeMarker - Trying to change 'distance' field of "
                                  "'Marker' but this filed is marked as tracked",
                                  Engine::LogLevel::Warning));
    Step();
    EXPECT_FLOAT_EQ(marker.distance(), 40.0f) << "keeps following its source";
    EXPECT_FLOAT_EQ(marker.rect()->GetAnchoredPosition().x, 80.0f);

    // Setting it up again (the gauge re-activated) lists nothing twice.
    gauge.GetGameObject().SetActive(false);
    gauge.GetGameObject().SetActive(true);
    EXPECT_EQ(gauge.Objects().size(), 2u);
}

// The order works as a sibling index, with -1 meaning the last place: among three children a goes
// from index 0 to 2, and SetOrder(1) then brings it back to the middle.
TEST_F(UIGaugeTest, OrderMovesTheObjectAmongItsSiblings) {
    UIGauge& gauge = Gauge();
    UIGaugeMarker& a = Object(gauge, "a");
    Object(gauge, "b");
    Object(gauge, "c");
    EXPECT_EQ(a.order(), 0);
    a.SetOrder(-1);
    EXPECT_EQ(a.GetGameObject().GetSiblingIndex(), 2u);
    a.SetOrder(1);
    EXPECT_EQ(a.GetGameObject().GetSiblingIndex(), 1u);
}

// The return values tell whether the list changed. A marker that is listed, here or with another
// gauge, is refused, and a second Unregister finds nothing. Unregister leaves the marker alive, so
// it can be registered again.
TEST_F(UIGaugeTest, RegistrationBelongsToOneGauge) {
    UIGauge& gauge = Gauge();
    UIGauge& other = Gauge();
    UIGaugeMarker& marker = Object(gauge);
    EXPECT_FALSE(gauge.Register(marker)) << "already listed";
    EXPECT_FALSE(other.Register(marker)) << "another gauge's";
    EXPECT_TRUE(other.Objects().empty());
    EXPECT_TRUE(gauge.Unregister(marker));
    EXPECT_FALSE(gauge.Unregister(marker));
    EXPECT_TRUE(gauge.Register(marker));

    // Deactivation leaves it listed; destruction takes it off.
    marker.GetGameObject().SetActive(false);
    EXPECT_EQ(gauge.Objects().size(), 1u);
    Engine::Destroy(marker.GetGameObject());
    // The frame carries out the destruction, so the list is read only after it.
    Step();
    EXPECT_TRUE(gauge.Objects().empty());
}

TEST_F(UIGaugeTest, RemoveDestroysOnlyListedObjects) {
    UIGauge& gauge = Gauge();
    UIGaugeMarker& marker = Object(gauge);
    // This object has no gauge above it, so its marker is in no list and Remove must leave it
    // alone.
    GameObject& stray = GetEngine().CreateGameObject("stray");
    stray.AddComponent<Engine::RectTransform>();
    UIGaugeMarker& loose = stray.AddComponent<UIGaugeMarker>();
    EXPECT_FALSE(gauge.Remove(loose));
    EXPECT_TRUE(gauge.Remove(marker));
    EXPECT_TRUE(gauge.Objects().empty());
    // Taken after Remove but before the frame, while the marker's object still exists. The handle
    // turns false once Step has destroyed it.
    Engine::Handle<GameObject> removed = &marker.GetGameObject();
    Step();
    EXPECT_FALSE(removed);
    EXPECT_TRUE(stray.GetComponent<UIGaugeMarker>() != nullptr);
}

TEST_F(UIGaugeTest, ClearMatchesTheExactTypeOnly) {
    UIGauge& gauge = Gauge();
    Object<UIGaugeMarker>(gauge, "marker");
    Object<SpecialMarker>(gauge, "special");
    Object<UIGaugeRect>(gauge, "range");
    ASSERT_EQ(gauge.Objects().size(), 3u);
    gauge.Clear<UIGaugeMarker>();
    ASSERT_EQ(gauge.Objects().size(), 2u);
    // The objects that remain keep their relative order, so the special marker has moved up to
    // index 0 and the range to index 1.
    EXPECT_NE(dynamic_cast<SpecialMarker*>(gauge.Objects()[0].Get()), nullptr);
    EXPECT_NE(dynamic_cast<UIGaugeRect*>(gauge.Objects()[1].Get()), nullptr);
    gauge.Clear<UIGaugeRect>();
    EXPECT_EQ(gauge.Objects().size(), 1u);
    // Without a type argument everything still listed is removed, whatever its type.
    gauge.Clear();
    EXPECT_TRUE(gauge.Objects().empty());
    Step();
    EXPECT_EQ(gauge.GetGameObject().GetChildCount(), 0u);
}

// A range stretches between two anchors instead of being positioned. Its two ends follow different
// rules: the start subtracts the gauge's minimum, (30 - 10) / 100 = 0.2, while the end does not,
// 150 / 100 = 1.5. The ratios are reported unlimited, but the anchor stops at 1.
TEST_F(UIGaugeTest, RangeRectangleCoversItsSpan) {
    UIGauge& gauge = Gauge(10, 100);
    UIGaugeRect& range = Object<UIGaugeRect>(gauge);
    EXPECT_FLOAT_EQ(range.min(), 10.0f) << "set up with the gauge's span";
    EXPECT_FLOAT_EQ(range.max(), 100.0f);
    EXPECT_EQ(range.rect()->GetPivot(), (Vector2{0.5f, 0.5f}));
    range.SetMin(30);
    range.SetMax(150);
    Step();
    EXPECT_FLOAT_EQ(range.minRatio(), 0.2f);
    EXPECT_FLOAT_EQ(range.maxRatio(), 1.5f) << "the end is its value over the maximum";
    EXPECT_FLOAT_EQ(range.rect()->GetAnchorMin().x, 0.2f);
    EXPECT_FLOAT_EQ(range.rect()->GetAnchorMax().x, 1.0f);
    EXPECT_FLOAT_EQ(range.rect()->GetAnchorMin().y, 0.5f) << "authored across the axis";

    // Inversion mirrors each end separately: the start goes to 1 - 0.2 = 0.8 and the end to 1 - 50
    // / 100 = 0.5. The two anchors are not swapped.
    gauge.direction = UIGauge::EDirection::Invert;
    range.SetMax(50);
    Step();
    EXPECT_FLOAT_EQ(range.rect()->GetAnchorMin().x, 0.8f);
    EXPECT_FLOAT_EQ(range.rect()->GetAnchorMax().x, 0.5f);

    // Both ends divide by the maximum, so a zero here must not let NaN reach the anchors.
    gauge.max = 0.0f;
    Step();
    EXPECT_FALSE(std::isnan(range.rect()->GetAnchorMin().x));
    EXPECT_FALSE(std::isnan(range.rect()->GetAnchorMax().x));
}

TEST_F(UIGaugeTest, LabelledValueSetsBothTexts) {
    Engine::RectTransform& row = Element("row");
    auto& labelled = row.GetGameObject().AddComponent<UILabelledValue>();
    auto& label =
        Element("label", &row.GetGameObject()).GetGameObject().AddComponent<Engine::Label>();
    auto& value =
        Element("value", &row.GetGameObject()).GetGameObject().AddComponent<Engine::Label>();
    // Called before the two label fields are assigned, which has to pass without harm. The same
    // call is repeated below, once there is a label to write to.
    labelled.SetLabel("Speed");
    labelled.m_label = &label;
    labelled.m_value = &value;
    labelled.SetLabel("Speed");
    labelled.SetValue("12");
    EXPECT_EQ(label.GetText(), "Speed");
    EXPECT_EQ(value.GetText(), "12");
    // Acts on the game object that carries the component, so the whole row with its two labels is
    // switched.
    labelled.SetActive(false);
    EXPECT_FALSE(row.GetGameObject().IsActiveSelf());
}

} // namespace
} // namespace Tovel::UI
