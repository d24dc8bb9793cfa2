#pragma once

#include "engine/canvas/rect_transform.h"
#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/render/overlay_geometry.h"
#include "engine/render/render_frame.h"

namespace Tovel::Engine {

class Transform;

// Collects what the canvases draw into a frame's overlay, merging neighbouring meshes that
// share a texture and a clip into one element.
class OverlayBuilder {
public:
    explicit OverlayBuilder(RenderFrame& frame) : m_frame(frame) {}

    // Adds a mesh given in the element's own space: positions go through the transform to screen
    // pixels and colours are multiplied by `tint`.
    void AddMesh(const OverlayMesh& mesh, const Transform& transform, SpriteId texture,
                 const OverlayClip& clip, Color tint);
    void AddText(OverlayText text);

private:
    RenderFrame& m_frame;
    // The frame's last element is ours to extend.
    bool m_open = false;
};

// What the canvas walk hands each graphic: the clip of the masks above it and the alpha of the
// canvas groups above it.
struct GraphicDrawState {
    OverlayClip clip;
    float alpha = 1.0f;
};

// Something an interface element draws. Subclasses build their geometry in OnPopulateMesh (in
// the element's own space, origin at the pivot); the canvas caches it until the rectangle or a
// property changes (SetVerticesDirty).
//
// Vertex channels (OverlayVertex): position, colour (8 bits a channel), uv (the texture
// coordinate), and uv1..uv3 for the interface effects of the overlay shader:
//   uv1.x  outline amount 0..1: dark texels take the outline colour by this much
//   uv2    outline colour (red, green, blue)
//   uv3    (grey-scale 0..1, hue shift in turns, saturation factor, value factor)
// A gradient is per-vertex colours. The defaults draw the texture times the colour unchanged;
// UiColorMath::Apply is the same maths on the CPU.
class Graphic : public Component {
public:
    Color GetColor() const { return m_color; }
    void SetColor(Color color);
    bool IsRaycastTarget() const { return m_raycastTarget; }
    void SetRaycastTarget(bool target) { m_raycastTarget = target; }
    // The look of a selectable's state, multiplied over the colour when drawing (so game code
    // setting the colour and a button's transition do not fight).
    Color GetStateTint() const { return m_stateTint; }
    void SetStateTint(Color tint) { m_stateTint = tint; }

    RectTransform& GetRectTransform() const;
    // The texture drawn with; none draws untextured (white).
    virtual SpriteId GetTexture() const { return {}; }

    // Asks for the geometry to be built again before the next draw.
    void SetVerticesDirty() { m_meshDirty = true; }
    // The geometry in the element's own space, built when needed.
    const OverlayMesh& GetMesh();

    // Emits the drawing of this graphic.
    virtual void Draw(OverlayBuilder& out, const GraphicDrawState& state);
    // Whether a screen point hits this graphic (the rectangle by default).
    virtual bool Raycast(Vector2 screenPoint) const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    // Builds the geometry; the base fills the rectangle with the colour.
    virtual void OnPopulateMesh(OverlayMesh& mesh);
    // The custom-mesh hook, run after OnPopulateMesh: a derived graphic changes the generated
    // vertices (positions, colours, uv0..uv3) here, for example to pack effect parameters.
    virtual void ModifyMesh(OverlayMesh& /*mesh*/) {}
    // A layout input of this graphic changed (sprite, text).
    void SetLayoutDirty();

private:
    Color m_color = Color::White();
    Color m_stateTint = Color::White();
    bool m_raycastTarget = true;
    bool m_meshDirty = true;
    Rect m_meshRect;
    OverlayMesh m_mesh;
};

} // namespace Tovel::Engine
