#include "frontend/game_window_runner.h"

#include "engine/audio/audio_system.h"
#include "engine/canvas/canvas_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input_system.h"
#include "engine/platform/quit_signals.h"
#include "engine/render/render_system.h"
#include "frontend/gamepad_haptics.h"
#include "frontend/gles_renderer.h"
#include "frontend/screenshot.h"
#include "frontend/sdl_audio_backend.h"
#include "frontend/window.h"
#include "game/app/game_app.h"
#include "game/camera/default_game_camera.h"
#include "game/economy/currency_pools.h"
#include "game/ui/a_ui_manager.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace Tovel::Frontend {
namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// Keeps the engine's systems pointing at the window's devices only while they live: the
// renderer draws the frames, its font measures the canvases' texts, the audio device plays,
// the gamepads rumble the haptics.
class InstalledDevices {
public:
    InstalledDevices(Engine::Engine& engine, Window& window, GlesRenderer& renderer,
                     Engine::IAudioBackend* audio)
        : m_engine(engine) {
        auto haptics = std::make_unique<GamepadHaptics>(window);
        // The player's switch may have been read already.
        haptics->SetHapticsActive(Haptics::Library().IsHapticsActive());
        Haptics::SetLibrary(std::move(haptics));
        Engine::RenderSystem& render = Engine::RenderSystem::Of(engine);
        Engine::CanvasSystem& canvas = Engine::CanvasSystem::Of(engine);
        render.SetBackend(&renderer);
        canvas.SetFontMetrics(renderer.Font());
        // The interface canvases draw into the overlay of every frame.
        m_canvasDrawing = render.onBuildFrame.Connect(
            [&canvas](Engine::RenderFrame& f) { canvas.BuildOverlay(f); });
        Engine::AudioSystem::Of(engine).SetBackend(audio);
        engine.SetRenderingEnabled(true);
    }
    ~InstalledDevices() {
        m_engine.SetRenderingEnabled(false);
        m_canvasDrawing.Disconnect();
        Engine::CanvasSystem::Of(m_engine).SetFontMetrics(nullptr);
        Engine::RenderSystem::Of(m_engine).SetBackend(nullptr);
        Engine::AudioSystem::Of(m_engine).SetBackend(nullptr);
        Haptics::SetLibrary(nullptr);
    }
    InstalledDevices(const InstalledDevices&) = delete;
    InstalledDevices& operator=(const InstalledDevices&) = delete;

private:
    Engine::Engine& m_engine;
    Engine::Connection m_canvasDrawing;
};

// Follows the game's vertical sync and frame rate settings: with vertical sync off the window
// holds the target frame rate, 60 when the game asks for the platform's default.
class FramePacing {
public:
    void Apply(Window& window, const Engine::Time& time) {
        const int vSync = time.GetVSyncCount();
        const int target = time.GetTargetFrameRate();
        if (vSync == m_vSync && target == m_target) {
            return;
        }
        m_vSync = vSync;
        m_target = target;
        window.SetVSync(vSync > 0);
        window.SetTargetFrameRate(target > 0 ? target : 60);
    }

private:
    std::optional<int> m_vSync;
    std::optional<int> m_target;
};

// Hands the window's focus and minimised state to the engine as they change: losing the focus or
// being minimised is the application's pause (which saves), coming back its resume. Only the
// changes, so a script's own pause and resume are not undone.
class WindowActivity {
public:
    void Apply(const Window& window, Engine::Engine& engine) {
        if (window.HasFocus() != m_focused) {
            m_focused = window.HasFocus();
            engine.SetApplicationFocus(m_focused);
        }
        if (window.Backgrounded() != m_backgrounded) {
            m_backgrounded = window.Backgrounded();
            engine.SetApplicationPaused(m_backgrounded);
        }
    }

private:
    bool m_focused = true;
    bool m_backgrounded = false;
};

// How each screen fared while shown (a panel, or a panel under the popup open over it): the
// frame that opened it (the tap's work, the building and the drawing, on the wall clock), the
// slowest frame of its first half second, its rate, and the most draw calls and overlay runs
// of one of its frames.
class PanelTimes {
public:
    void Record(Engine::Engine& engine, double frameMs, double frameSeconds,
                const Engine::RenderStats& drawn) {
        if (!m_ui) {
            m_ui = engine.FindFirst<UI::AUIManager>();
        }
        UI::AUIPanel* panel = m_ui ? m_ui->currentPanel() : nullptr;
        UI::AUIPopup* popup = m_ui ? m_ui->activePopup() : nullptr;
        if (panel != m_current.Get() || popup != m_popup.Get()) {
            m_current = panel;
            m_popup = popup;
            if (panel != nullptr) {
                std::string name = panel->GetGameObject().GetName();
                if (popup != nullptr) {
                    name += " + " + popup->GetGameObject().GetName();
                }
                m_visits.push_back({std::move(name), frameMs, frameMs, 0, 0.0, drawn.drawCalls,
                                    drawn.overlayRuns});
                return;
            }
        }
        if (panel == nullptr || m_visits.empty()) {
            return;
        }
        Visit& visit = m_visits.back();
        if (visit.seconds < 0.5) {
            visit.slowestEarlyMs = std::max(visit.slowestEarlyMs, frameMs);
        }
        ++visit.frames;
        visit.seconds += frameSeconds;
        visit.maxDrawCalls = std::max(visit.maxDrawCalls, drawn.drawCalls);
        visit.maxOverlayRuns = std::max(visit.maxOverlayRuns, drawn.overlayRuns);
    }
    void Print() const {
        for (const Visit& v : m_visits) {
            std::printf("panel %s: opening frame %.1f ms, slowest in its first 0.5 s %.1f ms, "
                        "%.1f fps over %d frames, draw calls max %d, overlay runs max %d\n",
                        v.name.c_str(), v.openingMs, v.slowestEarlyMs,
                        v.seconds > 0.0 ? v.frames / v.seconds : 0.0, v.frames, v.maxDrawCalls,
                        v.maxOverlayRuns);
        }
    }

private:
    struct Visit {
        std::string name;
        double openingMs;
        double slowestEarlyMs;
        int frames;
        double seconds;
        int maxDrawCalls;
        int maxOverlayRuns;
    };
    Engine::Handle<UI::AUIManager> m_ui;
    Engine::Handle<UI::AUIPanel> m_current;
    Engine::Handle<UI::AUIPopup> m_popup;
    std::vector<Visit> m_visits;
};

struct RunStats {
    int maxDrawCalls = 0;
    int maxOverlayRuns = 0;
    PanelTimes panels;
    Engine::RenderStats last;
    std::optional<double> firstFrameMs;
    std::optional<double> firstWorldFrameMs;
    std::size_t piecesInFlight = 0;
};

void PrintStats(const GameApp& app, const GlesRenderer& renderer, const RunStats& stats,
                const SdlAudioBackend* audio) {
    const Engine::Vector2 size = renderer.ScreenSize();
    std::printf("device: %s\n", renderer.DeviceName().c_str());
    std::printf("size: %.0fx%.0f\n", static_cast<double>(size.x), static_cast<double>(size.y));
    std::printf("frames: %zu\n", app.FrameCount());
    std::printf("frame ms: median %.2f p99 %.2f\n", app.FrameCpuPercentile(0.5),
                app.FrameCpuPercentile(0.99));
    std::printf("draw calls: %d (max %d), batches %d, instances %d, triangles %zu, particles %d, "
                "overlay quads %d, overlay texts %d, overlay runs %d (max %d)\n",
                stats.last.drawCalls, stats.maxDrawCalls, stats.last.meshBatches,
                stats.last.meshInstances, stats.last.triangles, stats.last.particles,
                stats.last.overlayQuads, stats.last.overlayTexts, stats.last.overlayRuns,
                stats.maxOverlayRuns);
    std::printf("pieces in flight: %zu\n", stats.piecesInFlight);
    stats.panels.Print();
    std::printf("first frame: %.0f ms after start\n", stats.firstFrameMs.value_or(-1.0));
    if (stats.firstWorldFrameMs) {
        std::printf("first world frame: %.0f ms after start\n", *stats.firstWorldFrameMs);
    } else {
        std::printf("first world frame: none (no meshes drawn)\n");
    }
    if (audio != nullptr) {
        const SdlAudioBackend::Meter meter = audio->GetMeter();
        std::printf("audio: %llu frames mixed at %d Hz, peak left %.3f right %.3f\n",
                    static_cast<unsigned long long>(meter.frames), audio->SampleRate(),
                    static_cast<double>(meter.peakLeft), static_cast<double>(meter.peakRight));
    } else {
        std::printf("audio: none (no device)\n");
    }
}

} // namespace

int RunGameWindow(GameApp& app, const GameWindowRun& run) {
    const CommandLineOptions& options = app.Options();

    WindowSettings settings;
    settings.title = "tovel";
    settings.width = options.windowWidth;
    settings.height = options.windowHeight;
    WindowOpenResult opened = Window::Open(settings);
    if (!opened.window) {
        if (opened.error == WindowError::NoDisplay) {
            std::fputs("tovel: no display: run with --headless (or under a display server such "
                       "as xvfb-run)\n",
                       stderr);
            return 2;
        }
        std::fprintf(stderr, "tovel: %s\n", opened.message.c_str());
        return 1;
    }
    Window& window = *opened.window;
    std::string error;
    std::unique_ptr<GlesRenderer> renderer = GlesRenderer::Create(window, {}, error);
    if (!renderer) {
        std::fprintf(stderr, "tovel: %s\n", error.c_str());
        return 1;
    }
    if (!app.Prepare(error)) {
        std::fprintf(stderr, "tovel: %s\n", error.c_str());
        return 2;
    }
    Engine::Engine& engine = app.GetEngine();
    std::unique_ptr<SdlAudioBackend> audio = SdlAudioBackend::Open(error);
    if (!audio) {
        Engine::Log::Info("tovel: " + error + "; sounds are off");
    }

    int exitCode = 0;
    {
        const InstalledDevices installed(engine, window, *renderer, audio.get());
        DefaultGameCamera::Create(engine);
        Engine::RenderSystem& render = Engine::RenderSystem::Of(engine);

        Engine::InputSystem& input = Engine::InputSystem::Of(engine);
        FramePacing pacing;
        WindowActivity activity;
        RunStats stats;
        const std::optional<double> seconds = options.seconds;
        Clock::time_point previous = Clock::now();
        // The frame in which the window closes, the time is up or the back action was read is
        // drawn once more and is the last (the one the screenshot shows).
        bool ending = false;
        for (;;) {
            const Clock::time_point now = Clock::now();
            // The first frame counts as one ordinary frame, not as the time spent starting up.
            const double measured = stats.firstFrameMs
                                        ? std::chrono::duration<double>(now - previous).count()
                                        : engine.GetFrameTime();
            // A scripted session keeps in step with the game on a slow machine: a frame longer
            // than the game's longest step counts as that step, so the script's taps and the
            // run's end land where the game has got to, not where the wall clock has.
            const double realDelta =
                options.scriptFile
                    ? std::min(measured,
                               static_cast<double>(engine.GetTime().GetMaximumDeltaTime()))
                    : measured;
            previous = now;

            // A quit signal ends the run as closing the window does.
            if (!window.PumpEvents(input) || Engine::ReceivedQuitSignal() != 0) {
                ending = true;
            }
            // A replay gives the recorded focus changes itself.
            if (!app.IsReplaying()) {
                activity.Apply(window, engine);
            }
            pacing.Apply(window, engine.GetTime());
            if (seconds && engine.GetTime().GetUnscaledTime() + realDelta >= *seconds) {
                ending = true;
            }
            if (ending && options.screenshotFile) {
                render.RequestCapture();
            }
            app.Frame(realDelta);

            const Clock::time_point drawn = Clock::now();
            stats.last = renderer->Stats();
            stats.maxDrawCalls = std::max(stats.maxDrawCalls, stats.last.drawCalls);
            stats.maxOverlayRuns = std::max(stats.maxOverlayRuns, stats.last.overlayRuns);
            if (options.stats) {
                stats.panels.Record(engine, MillisecondsBetween(now, drawn), realDelta, stats.last);
            }
            if (!stats.firstFrameMs) {
                stats.firstFrameMs = MillisecondsBetween(run.programStart, drawn);
            }
            if (!stats.firstWorldFrameMs && stats.last.meshInstances > 0) {
                stats.firstWorldFrameMs = MillisecondsBetween(run.programStart, drawn);
            }
            if (ending || engine.IsQuitRequested()) {
                stats.piecesInFlight = PiecesInFlight();
                break;
            }
            // Escape (or the pad's B) is the back action, which the scene's UI manager has
            // taken this frame; with no panel yet to go back from (loading) it leaves the game.
            if (input.GetInput().BackPressed()) {
                const UI::AUIManager* ui = engine.FindFirst<UI::AUIManager>();
                ending = ui == nullptr || ui->currentPanel() == nullptr;
            }
            window.PaceFrame();
        }

        if (options.screenshotFile) {
            std::optional<Engine::Image> picture = render.TakeCapture();
            if (!picture) {
                std::fprintf(stderr, "tovel: no picture to write to %s\n",
                             options.screenshotFile->c_str());
                exitCode = 1;
            } else if (!WritePng(*picture, *options.screenshotFile, error)) {
                std::fprintf(stderr, "tovel: screenshot %s failed: %s\n",
                             options.screenshotFile->c_str(), error.c_str());
                exitCode = 1;
            }
        }
        if (!app.Finish()) {
            exitCode = 1;
        }
        if (options.stats) {
            PrintStats(app, *renderer, stats, audio.get());
        }
    }
    return exitCode;
}

} // namespace Tovel::Frontend
