// The gauges page of the interface gallery: horizontal, inverted and vertical gauges with fixed
// and tracked markers, range rectangles and labelled values.

#include "engine/core/template.h"
#include "game/screens/ui_gallery_kit.h"
#include "game/ui/ui_gauge.h"
#include "game/ui/ui_gauge_marker.h"
#include "game/ui/ui_gauge_rect.h"
#include "game/ui/ui_labelled_value.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace Tovel::UiGallery {

namespace {

// Builds a page with three gauges, each showing a coloured zone, fixed marks and a coin that
// follows a moving number. A SwingingValue on the page's box produces that number each frame; the
// coin's marker reads it through a callback, and the SwingingValue reads the marker's ratio back
// to write both into a text row. Populate makes the link to the marker and BuildGaugesPage adds
// the link to the row afterwards, so the text stays empty until both are in place. Three buttons
// then add to or clear the first gauge.
constexpr Color kZone{0.3f, 0.75f, 0.35f, 0.55f};
constexpr Color kMark{0.2f, 0.25f, 0.4f, 1.0f};

// A value that swings past both ends of 0..100, so the tracked markers show their clamping.
class SwingingValue final : public Engine::Component {
public:
    // Length of one full swing. It is used as a divisor, so it must not be zero.
    float periodSeconds = 6.0f;
    float value = 50.0f;
    Engine::Handle<UI::UILabelledValue> display;
    // Populate fills this in once the coin exists. The coin's marker holds a handle back to this
    // component, so neither side owns the other.
    Engine::Handle<UI::UIGaugeMarker> marker;

    void Update() override {
        m_time += GetTime().GetDeltaTime();
        // Swings between -15 and 115. With a period of 6 seconds it starts at 50, peaks at 115
        // after 1.5 seconds, passes 50 again at 3 and reaches -15 at 4.5.
        value = 50.0f + 65.0f * std::sin(m_time * 6.2831853f / periodSeconds);
        UI::UILabelledValue* shown = display.Get();
        const UI::UIGaugeMarker* tracked = marker.Get();
        // The value has already moved on by this point, so losing the row or the marker stops the
        // text and not the swing.
        if (shown != nullptr && tracked != nullptr) {
            char text[48];
            std::snprintf(text, sizeof text, "%.0f (ratio %.2f)", value, tracked->ratio());
            shown->SetValue(text);
        }
    }

private:
    float m_time = 0.0f;
};

// The span a range rectangle covers. Its set-up spans the whole gauge each time it becomes
// active; this comes after it on the object and narrows it again.
class ZoneSpan final : public Engine::Component {
public:
    // OnEnable reads both limits at the moment the object becomes active; a change made after that
    // shows only at the next activation.
    float from = 0.0f;
    float to = 0.0f;

    void OnEnable() override {
        if (auto* range = GetComponent<UI::UIGaugeRect>()) {
            range->SetMin(from);
            range->SetMax(to);
        }
    }
};

// A gauge's track: a bar whose rectangle is the gauge's container.
UI::UIGauge& Gauge(Kit& kit, GameObject& box, const std::string& name, Vector2 size,
                   Vector2 position, UI::UIGauge::EAxis axis, UI::UIGauge::EDirection direction) {
    Engine::RectTransform& track = Element(box, name, size, position);
    Image(track.GetGameObject(), &kit.Sprites().rounded, kTrack).SetRaycastTarget(false);
    auto& gauge = track.GetGameObject().AddComponent<UI::UIGauge>();
    // The track serves as its own container, so the gauge measures along the very rectangle that
    // is drawn.
    gauge.m_container = &track;
    gauge.axis = axis;
    gauge.direction = direction;
    gauge.min = 0.0f;
    gauge.max = 100.0f;
    return gauge;
}

bool Horizontal(const UI::UIGauge& gauge) {
    return gauge.axis == UI::UIGauge::EAxis::Horizontal;
}

// A mark with its value written beside it (below a horizontal gauge, left of a vertical one).
UI::UIGaugeMarker& Marker(UI::UIGauge& gauge, float value, Color color, const std::string& text) {
    const bool horizontal = Horizontal(gauge);
    // The mark is long across the axis and thin along it. On a 22-thick track its 34 units stick
    // out 6 on either side.
    Engine::RectTransform& mark = Element(gauge.GetGameObject(), "Marker " + text,
                                          horizontal ? Vector2{6.0f, 34.0f} : Vector2{34.0f, 6.0f});
    Image(mark.GetGameObject(), nullptr, color).SetRaycastTarget(false);
    // The offsets clear the mark, which reaches 17 from its centre. Below, the 24-high box begins
    // at 20; to the left, the 60-wide box ends at 22.
    TextBox(mark.GetGameObject(), text, {60.0f, 24.0f},
            horizontal ? Vector2{0.0f, -32.0f} : Vector2{-52.0f, 0.0f}, 16.0f, kInk);
    auto& marker = mark.GetGameObject().AddComponent<UI::UIGaugeMarker>();
    // A fixed mark just stores its distance, where the tracked coin is given a callback instead.
    marker.m_distance = value;
    return marker;
}

// A coin that follows a value source.
UI::UIGaugeMarker& TrackedMarker(Kit& kit, UI::UIGauge& gauge, SwingingValue& source) {
    Engine::RectTransform& mark = Element(gauge.GetGameObject(), "Tracked", {34.0f, 34.0f});
    Image(mark.GetGameObject(), &kit.Sprites().coin, Color::White()).SetRaycastTarget(false);
    auto& marker = mark.GetGameObject().AddComponent<UI::UIGaugeMarker>();
    // The callback holds a handle, not a reference, because the marker may outlive the source.
    // With the source gone the coin reads 0, the low end of the gauge.
    marker.Setup(-1, [source = Engine::Handle<SwingingValue>(source)] {
        return source ? source->value : 0.0f;
    });
    return marker;
}

// The span of values from `from` to `to`, filled across the whole gauge.
void Range(UI::UIGauge& gauge, float from, float to) {
    Engine::RectTransform& rect = Element(gauge.GetGameObject(), "Range", {});
    // Across the axis it fills the track; along it the gauge sets the anchors.
    rect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    Image(rect.GetGameObject(), nullptr, kZone).SetRaycastTarget(false);
    // Must be added before ZoneSpan. In the other order its own set-up would come last, and a zone
    // of 30 to 70 would spread back over 0 to 100.
    rect.GetGameObject().AddComponent<UI::UIGaugeRect>();
    auto& span = rect.GetGameObject().AddComponent<ZoneSpan>();
    span.from = from;
    span.to = to;
}

UI::UILabelledValue& LabelledValue(GameObject& box, const std::string& label, Vector2 position) {
    GameObject& row = Element(box, "Value: " + label, {420.0f, 30.0f}, position).GetGameObject();
    auto& value = row.AddComponent<UI::UILabelledValue>();
    // The two boxes are 200 wide and centred 110 either side of the middle, which leaves a 20-unit
    // gap. The label is aligned right and the value left, so they meet at that gap whatever their
    // length.
    value.m_label = &TextBox(row, "", {200.0f, 30.0f}, {-110.0f, 0.0f}, 18.0f, kInk,
                             Engine::TextAnchor::MiddleRight);
    value.m_value = &TextBox(row, "", {200.0f, 30.0f}, {110.0f, 0.0f}, 18.0f, kInk,
                             Engine::TextAnchor::MiddleLeft);
    // Needs m_label to be set already. The value box stays blank until a SwingingValue writes to
    // it.
    value.SetLabel(label);
    return value;
}

// Fixed marks every 25, a zone, and a coin tracking the swinging value.
void Populate(Kit& kit, UI::UIGauge& gauge, SwingingValue& source, float zoneFrom, float zoneTo) {
    Range(gauge, zoneFrom, zoneTo);
    // The upper limit is included, giving marks at 0, 25, 50, 75 and 100.
    for (int value = 0; value <= 100; value += 25) {
        Marker(gauge, static_cast<float>(value), kMark, std::to_string(value));
    }
    // Closes the loop: the coin takes its value from the source, and the source takes the ratio it
    // prints from the coin.
    source.marker = &TrackedMarker(kit, gauge, source);
}

Engine::Template AddedMarkerTemplate() {
    return Engine::Template("Added marker", [](GameObject& root) {
        Engine::EnsureRectTransform(root).SetSizeDelta({10.0f, 24.0f});
        Image(root, nullptr, Color{0.55f, 0.2f, 0.75f, 1.0f}).SetRaycastTarget(false);
        // The add button casts the new object's marker to this type and the clear button selects
        // by it, so the template has to carry it.
        root.AddComponent<UI::UIGaugeMarker>();
    });
}

} // namespace

void BuildGaugesPage(Kit& kit, GameObject& canvas) {
    GameObject& box = kit.SubPage<GaugesPanel>(
        canvas, "GaugesPanel", "Gauges: markers at their values, a zone, a tracked value");
    auto& swing = box.AddComponent<SwingingValue>();

    // The sum puts the box's left edge at -530: half of its 300 width is added to get the centre,
    // -380.
    TextBox(box, "From 0 to 100", {300.0f, 28.0f}, {-530.0f + 150.0f, 200.0f}, 18.0f, kInk,
            Engine::TextAnchor::MiddleLeft);
    UI::UIGauge& plain = Gauge(kit, box, "Gauge", {760.0f, 22.0f}, {-120.0f, 160.0f},
                               UI::UIGauge::EAxis::Horizontal, UI::UIGauge::EDirection::Default);
    Populate(kit, plain, swing, 30.0f, 70.0f);

    TextBox(box, "Inverted", {300.0f, 28.0f}, {-530.0f + 150.0f, 40.0f}, 18.0f, kInk,
            Engine::TextAnchor::MiddleLeft);
    UI::UIGauge& inverted = Gauge(kit, box, "Inverted gauge", {760.0f, 22.0f}, {-120.0f, 0.0f},
                                  UI::UIGauge::EAxis::Horizontal, UI::UIGauge::EDirection::Invert);
    auto& invertedSwing = box.AddComponent<SwingingValue>();
    // Each gauge has its own source and period, so the three coins drift out of step.
    invertedSwing.periodSeconds = 9.0f;
    Populate(kit, inverted, invertedSwing, 10.0f, 40.0f);

    UI::UIGauge& vertical = Gauge(kit, box, "Vertical gauge", {22.0f, 420.0f}, {470.0f, -20.0f},
                                  UI::UIGauge::EAxis::vertical, UI::UIGauge::EDirection::Default);
    auto& verticalSwing = box.AddComponent<SwingingValue>();
    verticalSwing.periodSeconds = 4.0f;
    Populate(kit, vertical, verticalSwing, 60.0f, 90.0f);

    swing.display = &LabelledValue(box, "Tracked value", {-120.0f, -110.0f});
    invertedSwing.display = &LabelledValue(box, "Inverted, tracked", {-120.0f, -145.0f});
    verticalSwing.display = &LabelledValue(box, "Vertical, tracked", {-120.0f, -180.0f});

    // All three buttons share this handle, so they act on the first gauge alone.
    const Engine::Handle<UI::UIGauge> gauge(plain);
    // The counter lives in the callback and advances on each press. Successive values are -15, 22,
    // 59, 96 and then 3, as 148 wraps to 18; they stay within -15 to 114 and repeat after 130
    // presses.
    kit.Button(box, "Add a marker", {-420.0f, -250.0f}, {230.0f, 48.0f},
               [gauge, count = 0](GalleryUIManager&) mutable {
                   if (!gauge) {
                       return;
                   }
                   // Spread over the gauge and a little past both ends.
                   const float value = static_cast<float>((count++ * 37) % 130) - 15.0f;
                   // AddMarker's result is cast to reach SetDistance; if the cast yields null, the
                   // distance is not set.
                   if (auto* added = dynamic_cast<UI::UIGaugeMarker*>(
                           gauge->AddMarker(AddedMarkerTemplate(), -1, {}))) {
                       added->SetDistance(value);
                   }
               });
    kit.Button(box, "Clear the markers", {-170.0f, -250.0f}, {230.0f, 48.0f},
               [gauge](GalleryUIManager&) {
                   if (gauge) {
                       // Selects by component type, which the fixed marks and the coin share with
                       // the added markers. If the coin goes, its SwingingValue stops updating the
                       // text row.
                       gauge->Clear<UI::UIGaugeMarker>();
                   }
               });
    kit.Button(box, "Clear the zone", {80.0f, -250.0f}, {230.0f, 48.0f},
               [gauge](GalleryUIManager&) {
                   if (gauge) {
                       // The zone has a different component type from the markers, so it can be
                       // cleared without them.
                       gauge->Clear<UI::UIGaugeRect>();
                   }
               });
}

} // namespace Tovel::UiGallery
