#pragma once

#include "engine/render/draw_batcher.h"
#include "engine/render/render_backend.h"

namespace Tovel::Engine {

// Headless backend: draws nothing, counts what it was given (with the same batching rule as a
// real backend) so tests can check what a frame would show.
class NullRenderBackend final : public IRenderBackend {
public:
    explicit NullRenderBackend(Vector2 screenSize = {1280.0f, 720.0f}) : m_screenSize(screenSize) {}

    void BeginFrame() override { m_current = {}; }
    void Submit(const RenderFrame& frame, const RenderAssets& assets) override;
    void EndFrame() override;

    RenderStats Stats() const override { return m_last; }
    Vector2 ScreenSize() const override { return m_screenSize; }
    void SetScreenSize(Vector2 size) { m_screenSize = size; }
    bool ReadPixels(Image&) override { return false; }

    int FramesPresented() const { return m_frames; }

private:
    Vector2 m_screenSize;
    RenderStats m_current;
    RenderStats m_last;
    MeshBatchList m_batches;
    int m_frames = 0;
};

} // namespace Tovel::Engine
