#pragma once

#include "engine/math/vector.h"
#include "engine/render/image.h"
#include "engine/render/render_assets.h"
#include "engine/render/render_frame.h"

#include <cstddef>

namespace Tovel::Engine {

// What the backend did with the last frame.
struct RenderStats {
    int drawCalls = 0;   // GPU draw calls issued (0 for a backend that draws nothing)
    int meshBatches = 0; // mesh groups after merging draws of the same mesh and material
    int meshInstances = 0;
    std::size_t triangles = 0;
    int particles = 0;
    int ropes = 0;
    int worldTexts = 0;
    int overlayQuads = 0;
    int overlayTexts = 0;
    int overlayRuns = 0;    // pieces the overlay is drawn in (one texture, clip and program each)
    int offscreenViews = 0; // camera views drawn into textures
};

// The seam between the game's frame and whatever shows it. One frame is BeginFrame, any number
// of Submit calls, EndFrame (which presents).
class IRenderBackend {
public:
    virtual ~IRenderBackend() = default;

    virtual void BeginFrame() = 0;
    virtual void Submit(const RenderFrame& frame, const RenderAssets& assets) = 0;
    virtual void EndFrame() = 0;

    // Stats of the last finished frame.
    virtual RenderStats Stats() const = 0;
    int DrawCallCount() const { return Stats().drawCalls; }
    // Drawable size in pixels.
    virtual Vector2 ScreenSize() const = 0;
    // The frame drawn so far, rows from the top: call after Submit and before EndFrame (the
    // picture is gone once presented). False when there are no pixels to read.
    virtual bool ReadPixels(Image& out) = 0;
};

} // namespace Tovel::Engine
