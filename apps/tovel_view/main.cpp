// A small garden drawn through the engine's render layer and the window backend: walk the
// gardener with the arrows, WASD, a gamepad or by dragging; Escape quits.

#include "engine/audio/audio_backend.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/render/primitives.h"
#include "engine/render/render_assets.h"
#include "engine/render/render_frame.h"
#include "engine/render/sprite_factory.h"
#include "frontend/gles_renderer.h"
#include "frontend/screenshot.h"
#include "frontend/sdl_audio_backend.h"
#include "frontend/window.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace Tovel::Engine;
using namespace Tovel::Frontend;

// What the command line can set. An empty screenshot path means that picture is not taken.
struct Options {
    double seconds = 0.0; // 0: until closed
    std::string screenshot;
    std::string firstScreenshot;
    std::string fontPath = DefaultFontPath;
    bool stats = false;
    bool moveRight = false;
    bool shadows = true;
    bool uncapped = false;
};

constexpr const char* Usage =
    "usage: tovel_view [--seconds S] [--screenshot FILE] [--first-screenshot FILE] [--stats]\n"
    "                  [--move-right] [--no-shadows] [--uncapped] [--font FILE.ttf]\n";

// Nothing is returned on the first bad argument, after a message on stderr. An option that needs a
// value but stands last fails its hasValue test and falls through to the final branch, hence
// "incomplete" in that message. When an option is repeated, the later value wins.
std::optional<Options> ParseArgs(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--seconds" && hasValue) {
            const std::string_view v = argv[++i];
            double s = 0.0;
            const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), s);
            // from_chars also reads "inf" and "nan", which the isfinite test turns away, and the
            // end test refuses trailing text such as "5s". An explicit 0 passes and means the same
            // as leaving the option out.
            if (ec != std::errc{} || end != v.data() + v.size() || !std::isfinite(s) || s < 0.0 ||
                s > 1e6) {
                std::fprintf(stderr, "tovel_view: --seconds wants a number of seconds, got '%s'\n",
                             argv[i]);
                return std::nullopt;
            }
            o.seconds = s;
        } else if (a == "--screenshot" && hasValue) {
            o.screenshot = argv[++i];
        } else if (a == "--first-screenshot" && hasValue) {
            o.firstScreenshot = argv[++i];
        } else if (a == "--font" && hasValue) {
            o.fontPath = argv[++i];
        } else if (a == "--stats") {
            o.stats = true;
        } else if (a == "--move-right") {
            o.moveRight = true;
        } else if (a == "--no-shadows") {
            o.shadows = false;
        } else if (a == "--uncapped") {
            o.uncapped = true;
        } else {
            std::fprintf(stderr, "tovel_view: unknown or incomplete argument '%s'\n%s", argv[i],
                         Usage);
            return std::nullopt;
        }
    }
    return o;
}

// Everything the garden needs registered once.
struct Garden {
    // The mesh and sprite ids below are issued by this registry, so a frame that carries them has
    // to be submitted together with this same object.
    RenderAssets assets;
    MeshId ground, box, plant, gardener, tap;
    SpriteId panel, coin, drop, gaugeBack, ring;
    Material grass{{0.45f, 0.72f, 0.35f, 1.0f}, {}, true, false};
    Material brick{{0.80f, 0.52f, 0.40f, 1.0f}, {}, true, false};
    Material plain{Color::White(), {}, true, false};
    Material metal{{0.6f, 0.65f, 0.7f, 1.0f}, {}, true, false};
    std::vector<Matrix4> walls;
    std::vector<Matrix4> plants;
    // Runs parallel to plants: entry i belongs to matrix i, so the two must grow together.
    std::vector<RendererProperties> plantLooks;

    Garden() {
        ground = assets.RegisterMesh(Primitives::Plane(30.0f, 30.0f, 4));
        box = assets.RegisterMesh(Primitives::Box());
        plant = assets.RegisterMesh(Primitives::Plant(1.0f));
        gardener = assets.RegisterMesh(Primitives::Character(1.8f));
        tap = assets.RegisterMesh(Primitives::Cylinder(0.3f, 1.2f, 16));
        const auto reg = [&](SpriteFactory::SpriteImage s) {
            return assets.RegisterSprite(std::move(s.image), s.border);
        };
        panel = reg(SpriteFactory::RoundedRectangle(64, 64, 20, {255, 255, 255, 255}));
        gaugeBack = reg(SpriteFactory::RoundedRectangle(48, 48, 14, {40, 50, 70, 255}, 3,
                                                        {255, 255, 255, 255}));
        coin = reg(SpriteFactory::Coin(64));
        drop = reg(SpriteFactory::Drop(64));
        ring = reg(SpriteFactory::Ring(96, 14));

        // Each pair is a wall's centre and its size, used as the scale of the one box mesh. The
        // walls stand 15 from the middle, just beyond the 14 to which Player::Update clamps the
        // gardener.
        for (const auto& [pos, size] : {std::pair{Vector3{0, 1, 15}, Vector3{30, 2, 0.6f}},
                                        std::pair{Vector3{0, 1, -15}, Vector3{30, 2, 0.6f}},
                                        std::pair{Vector3{15, 1, 0}, Vector3{0.6f, 2, 30}},
                                        std::pair{Vector3{-15, 1, 0}, Vector3{0.6f, 2, 30}}}) {
            walls.push_back(Matrix4::TRS(pos, Quaternion::Identity(), size));
        }
        // Sixty plants in a grid, x from -9 to 9 and z from 3 to 12. Size, turn and look are
        // computed from row and column, not drawn at random, so every run shows the same garden.
        for (int row = 0; row < 6; ++row) {
            for (int col = 0; col < 10; ++col) {
                const Vector3 p{-9.0f + col * 2.0f, 0.0f, 3.0f + row * 1.8f};
                // The remainder is 0 to 5, so the scale runs from 1.2 to 1.6. Row 1, column 2
                // gives 13 % 6 = 1 and a scale of 1.28.
                const float grown = 1.2f + 0.08f * static_cast<float>((row * 7 + col * 3) % 6);
                plants.push_back(Matrix4::TRS(p, Quaternion::Euler(0, col * 37.0f + row * 11, 0),
                                              Vector3::One() * grown));
                plantLooks.push_back({Color::White(), ((row + col) % 3) * 0.15f});
            }
        }
    }
};

struct Player {
    Vector3 position{0, 0, -6};
    float heading = 0.0f; // degrees about y
    // Where the current drag is anchored; empty while nothing touches the screen.
    std::optional<Vector2> dragStart;

    // Reads the axes first, then lets a drag replace them, and moves by the result. A dt of 0
    // leaves the position alone but can still turn the gardener.
    void Update(const Input& in, float dt) {
        Vector2 move{in.GetAxisRaw("Horizontal"), in.GetAxisRaw("Vertical")};
        // Dragging works like a joystick anchored where the finger went down.
        if (in.TouchCount() > 0) {
            const Touch& t = in.GetTouch(0);
            // The missing anchor is tested too, so a touch whose Began phase was not seen here
            // still gets a starting point.
            if (t.phase == TouchPhase::Began || !dragStart) {
                dragStart = t.position;
            }
            const Vector2 d = t.position - *dragStart;
            // Within 8 units of the anchor the drag has no say and the axes still count. Beyond it
            // only the direction matters: a long drag walks no faster than a short one.
            if (d.Magnitude() > 8.0f) {
                move = d.Normalized();
            }
        } else {
            dragStart.reset();
        }
        // Two keys at once give (1, 1), about 1.41 long, which would make diagonal walking faster.
        // Shorter vectors are kept, so a half-pushed stick walks at half speed.
        if (move.SqrMagnitude() > 1.0f) {
            move = move.Normalized();
        }
        // Without input the heading is kept; atan2 of two zeros would turn the gardener back to 0
        // degrees at each stop.
        if (move.SqrMagnitude() > 0.0f) {
            const Vector3 step{move.x, 0.0f, move.y};
            position += step * (6.0f * dt);
            position.x = Maths::Clamp(position.x, -14.0f, 14.0f);
            position.z = Maths::Clamp(position.z, -14.0f, 14.0f);
            // x goes first because the angle is measured from +z: walking along +z gives 0
            // degrees, along +x gives 90.
            heading = std::atan2(step.x, step.z) * Maths::Rad2Deg;
        }
    }
};

std::string WithThousands(std::uint64_t v) {
    std::string digits = std::to_string(v);
    // Works from the right so that an inserted comma never shifts a place still to be visited:
    // 1234567 becomes 1234,567 and then 1,234,567. The index is signed because it may drop below
    // zero, and stopping at 0 keeps 123 from becoming ,123.
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) {
        digits.insert(static_cast<std::size_t>(i), ",");
    }
    return digits;
}

// Describes one whole frame from its arguments. The moving parts are functions of time and the
// player, with no state kept between calls, so skipped frames do not disturb them.
void BuildFrame(RenderFrame& f, const Garden& g, const Player& p, double time, Vector2 screen,
                float fps, std::uint64_t money, bool shadows) {
    // The frame object is reused and everything below appends to it, so without this the previous
    // frame's draws would pile up.
    f.Clear();
    f.camera.position = {0.0f, 15.0f, -17.0f};
    // The camera looks at the fixed point (0, 0, 1) and does not follow the gardener.
    f.camera.rotation = Quaternion::LookRotation(Vector3{0, 0, 1} - f.camera.position);
    f.camera.fieldOfView = 50.0f;
    f.light.shadows = shadows;

    f.meshes.push_back({g.ground, g.grass, Matrix4::Identity(), {}, false});
    f.batches.push_back({g.box, g.brick, g.walls, {}, true});
    f.batches.push_back({g.plant, g.plain, g.plants, g.plantLooks, true});
    const Quaternion facing = Quaternion::Euler(0, p.heading, 0);
    f.meshes.push_back(
        {g.gardener, g.plain, Matrix4::TRS(p.position, facing, Vector3::One()), {}, true});
    const Vector3 tapPos{-12.0f, 0.6f, -5.0f};
    f.meshes.push_back({g.tap, g.metal, Matrix4::Translate(tapPos), {}, true});

    // The hose sags between the tap and the gardener's hand.
    const Vector3 hand = p.position + facing * Vector3{0.3f, 0.9f, 0.25f};
    RopeDraw hose{{}, 0.12f, {0.2f, 0.55f, 0.25f, 1.0f}};
    const Vector3 start = tapPos + Vector3{0, 0.4f, 0};
    for (int i = 0; i <= 24; ++i) {
        const float t = static_cast<float>(i) / 24.0f;
        Vector3 q = Vector3::LerpUnclamped(start, hand, t);
        // 4t(1 - t) is 0 at both ends and 1 in the middle, so the ends stay attached and the
        // middle drops by 1.2. With the tap end at 1.0 and the hand at 0.9, the middle would be
        // 0.95 - 1.2 = -0.25; the lower limit lifts it to 0.06, just above the ground.
        q.y = std::max(0.06f, q.y - 1.2f * 4.0f * t * (1.0f - t));
        hose.points.push_back(q);
    }
    f.ropes.push_back(std::move(hose));

    // A jet of water drops arcing out in front of the gardener.
    ParticleBatch spray{{}, false, {}};
    const Vector3 forward = facing * Vector3::Forward();
    for (int i = 0; i < 80; ++i) {
        // Each drop's phase runs from 0 to 1 in two thirds of a second, and the i / 80 offset
        // spaces the drops evenly along the jet. The remainder is taken in double before
        // narrowing, which keeps the motion smooth when time grows large.
        const float phase = static_cast<float>(std::fmod(time * 1.5 + i / 80.0, 1.0));
        // The sine serves as a repeatable scatter: a drop keeps its own sideways share, within 0.6
        // either way, from frame to frame. Multiplying by phase below makes the jet start narrow
        // at the hand and widen.
        const float spread = std::sin(static_cast<float>(i) * 12.9898f) * 0.6f;
        const Vector3 side = Vector3::Cross(Vector3::Up(), forward) * spread * phase;
        Vector3 at = hand + forward * (phase * 3.0f) + side;
        // The drop peaks about 0.16 above the hand at phase 0.27 and ends 1.0 below it, 3 units
        // out, where its alpha reaches 0 so that the jump back to the hand is not seen.
        at.y += phase * 1.2f - phase * phase * 2.2f;
        spray.particles.push_back(
            {at, 0.3f * (1.0f - phase * 0.5f), {0.55f, 0.8f, 1.0f, 0.9f * (1.0f - phase)}});
    }
    f.particles.push_back(std::move(spray));

    const float rise = static_cast<float>(std::fmod(time, 1.5) / 1.5);
    f.worldTexts.push_back({Vector3{-1.0f, 1.3f + rise * 1.5f, 6.6f}, "+5",
                            Color{1, 0.92f, 0.3f, 1.0f - rise}, 34.0f, g.coin});

    // Interface: money at the top, the water gauge under it, FPS in the corner.
    const float w = screen.x, h = screen.y;
    // Overlay y counts up from the bottom edge, so positions near the top are written as h minus
    // something. This panel ends 18 below the top: 78 - 60.
    f.AddOverlay(OverlayQuad{{w * 0.5f - 130, h - 78, 260, 60},
                             g.panel,
                             {0.1f, 0.12f, 0.2f, 0.75f},
                             SpriteDrawMode::Sliced});
    f.AddOverlay(OverlayQuad{{w * 0.5f - 118, h - 70, 44, 44}, g.coin});
    // Swings between 0 and 1, starting full, so it can serve directly as a fill amount.
    const float water = 0.5f + 0.5f * static_cast<float>(std::cos(time * 0.8));
    f.AddOverlay(
        OverlayQuad{{24, h - 150, 260, 36}, g.gaugeBack, Color::White(), SpriteDrawMode::Sliced});
    // Inset by 6 on every side of the gauge background: 260 x 36 becomes 248 x 24. If one
    // rectangle moves, the other has to follow.
    OverlayQuad fill{
        {30, h - 144, 248, 24}, g.panel, {0.3f, 0.65f, 1.0f, 1.0f}, SpriteDrawMode::Filled};
    fill.fillAmount = water;
    f.AddOverlay(fill);
    f.AddOverlay(OverlayQuad{{6, h - 156, 48, 48}, g.drop});
    OverlayQuad timer{{w - 110, 24, 84, 84}, g.ring,
                      {1, 0.85f, 0.3f, 1},   SpriteDrawMode::Filled,
                      FillMethod::Radial360, static_cast<float>(std::fmod(time * 0.25, 1.0))};
    f.AddOverlay(timer);
    f.AddOverlay(OverlayText{
        {w * 0.5f + 20, h - 58}, 34, Color::White(), WithThousands(money), TextAlignment::Center});
    char fpsText[32];
    std::snprintf(fpsText, sizeof fpsText, "%.0f FPS", static_cast<double>(fps));
    f.AddOverlay(OverlayText{{w - 16, h - 34}, 22, Color::White(), fpsText, TextAlignment::Right});
    f.AddOverlay(OverlayText{
        {16, 16}, 18, {1, 1, 1, 0.8f}, "Arrows / WASD / drag to walk, F11 fullscreen, Esc quits"});
}

// Nearest-rank percentile: returns a measured value and never an average of two. Of four samples,
// 0.5 picks index ceil(2) - 1 = 1 and 0.99 picks index 3. It sorts its own copy, so the caller's
// order survives. q must be above 0, or the index would fall below zero.
double Percentile(std::vector<double> v, double q) {
    if (v.empty()) {
        return 0.0;
    }
    std::sort(v.begin(), v.end());
    const auto i = static_cast<std::size_t>(std::ceil(q * static_cast<double>(v.size())) - 1);
    return v[std::min(i, v.size() - 1)];
}

// Reads what has been drawn so far, so main calls it after Submit and before EndFrame. A failure
// is reported but does not stop the run; main turns it into the exit code.
bool Screenshot(GlesRenderer& renderer, const std::string& path) {
    Image pixels;
    std::string error;
    if (!renderer.ReadPixels(pixels) || !WritePng(pixels, path, error)) {
        std::fprintf(stderr, "tovel_view: screenshot %s failed: %s\n", path.c_str(), error.c_str());
        return false;
    }
    return true;
}

} // namespace

// Returns 0 on success, 2 when there is no display, and 1 for bad arguments, any other failure to
// open the window or renderer, or a failed screenshot. The window is opened before the renderer
// built on it and, being declared earlier, is also destroyed after it.
int main(int argc, char** argv) {
    const std::optional<Options> options = ParseArgs(argc, argv);
    if (!options) {
        return 1;
    }
    const Options& o = *options;

    WindowSettings ws;
    ws.title = "tovel view";
    // Both limits have to go for an uncapped run, since either alone could still hold the frame
    // rate down.
    ws.vsync = !o.uncapped;
    ws.targetFrameRate = o.uncapped ? 0 : 60;
    WindowOpenResult opened = Window::Open(ws);
    if (!opened.window) {
        std::fprintf(stderr, "tovel_view: %s\n", opened.message.c_str());
        if (opened.error == WindowError::NoDisplay) {
            std::fprintf(stderr, "no display: run with --headless (the game), or under a display "
                                 "server such as xvfb-run\n");
            return 2;
        }
        return 1;
    }
    Window& window = *opened.window;
    RendererSettings rs;
    rs.fontPath = o.fontPath;
    std::string error;
    std::unique_ptr<GlesRenderer> renderer = GlesRenderer::Create(window, rs, error);
    if (!renderer) {
        std::fprintf(stderr, "tovel_view: %s\n", error.c_str());
        return 1;
    }
    std::unique_ptr<IAudioBackend> audio = SdlAudioBackend::Open(error);
    if (!audio) {
        Log::Info("tovel_view: " + error + "; sounds are off");
        // The silent backend keeps audio non-null, so the loop can use it without a check.
        audio = std::make_unique<NullAudioBackend>();
    }
    const auto blip =
        std::make_shared<const AudioClip>(ClipSynth::Blip(880.0f, 1320.0f, 0.08f, 0.3f));

    Garden garden;
    Player player;
    Input input;
    RenderFrame frame;
    std::vector<double> frameMs;
    int maxDrawCalls = 0;
    std::uint64_t money = 1234;
    const Vector3 playerStart = player.position;

    using Clock = std::chrono::steady_clock;
    const auto begin = Clock::now();
    auto last = begin;
    float averageDt = 0.0f;
    bool running = true;
    bool ok = true;
    for (long long index = 0; running; ++index) {
        const auto frameStart = Clock::now();
        const double time = std::chrono::duration<double>(frameStart - begin).count();
        // After a stall the step is cut to 0.1 s, so the gardener moves at most 0.6 units in one
        // frame. time is not cut, so the animations skip ahead instead.
        const float dt = std::min(std::chrono::duration<float>(frameStart - last).count(), 0.1f);
        last = frameStart;
        const bool lastFrame = o.seconds > 0.0 && time >= o.seconds;

        // Clearing running does not leave the loop at once: the body still draws this frame, which
        // the closing screenshot needs. PumpEvents stands first so that it is called on the last
        // frame too.
        running = window.PumpEvents(input) && !lastFrame;
        if (o.moveRight && index > 0) {
            input.FeedKey(Key::D, true);
        }
        if (input.BackPressed()) {
            running = false;
        }
        if (input.GetKeyDown(Key::Space)) {
            // One voice, restarted by each press.
            VoiceCommand start = VoiceCommand::Of(VoiceCommand::Kind::Start, 1);
            start.clip = blip;
            start.params.gainLeft = start.params.gainRight = 0.8f;
            audio->Apply({&start, 1});
            money += 5;
        }
        player.Update(input, index > 0 ? dt : 0.0f);
        if (index > 0) {
            // A running average that gives each new frame a tenth of the weight. The first sample
            // is taken whole; blended with 0, a 16 ms frame would count as 1.6 ms and show 625 FPS
            // instead of about 62.
            averageDt = averageDt == 0.0f ? dt : averageDt * 0.9f + dt * 0.1f;
        }
        const float fps = averageDt > 0.0f ? 1.0f / averageDt : 0.0f;

        renderer->BeginFrame();
        BuildFrame(frame, garden, player, time, renderer->ScreenSize(), fps, money, o.shadows);
        renderer->Submit(frame, garden.assets);
        if (index == 0 && !o.firstScreenshot.empty()) {
            // The call stands before && ok so that the picture is taken even after an earlier
            // failure, while ok stays false once it has become false.
            ok = Screenshot(*renderer, o.firstScreenshot) && ok;
        }
        if (!running && !o.screenshot.empty()) {
            ok = Screenshot(*renderer, o.screenshot) && ok;
        }
        renderer->EndFrame();
        // The first frame compiles shaders and uploads everything: not a steady frame.
        if (index > 0) {
            // Taken before PaceFrame, so the wait that holds the target frame rate is not counted
            // as frame time.
            frameMs.push_back(
                std::chrono::duration<double, std::milli>(Clock::now() - frameStart).count());
        }
        maxDrawCalls = std::max(maxDrawCalls, renderer->DrawCallCount());
        window.PaceFrame();
    }

    if (o.stats) {
        const RenderStats s = renderer->Stats();
        const Vector2 screen = renderer->ScreenSize();
        // Projects a point 0.9 above the ground position, half the gardener's height of 1.8. It
        // uses the last frame's camera, which also suits the start position because BuildFrame
        // sets the same view every time.
        const auto onScreen = [&](Vector3 world) {
            const Vector3 sp = frame.camera.WorldToScreen(world + Vector3{0, 0.9f, 0}, screen);
            return Vector2{sp.x, screen.y - sp.y}; // image rows count from the top
        };
        const Vector2 a = onScreen(playerStart), b = onScreen(player.position);
        std::printf("device: %s\n", renderer->DeviceName().c_str());
        std::printf("size: %.0fx%.0f, shadows %s\n", static_cast<double>(screen.x),
                    static_cast<double>(screen.y), o.shadows ? "on" : "off");
        std::printf("frames: %zu after the first\n", frameMs.size());
        std::printf("frame ms: median %.2f p99 %.2f\n", Percentile(frameMs, 0.5),
                    Percentile(frameMs, 0.99));
        std::printf("draw calls: %d (max %d), batches %d, instances %d, triangles %zu\n",
                    s.drawCalls, maxDrawCalls, s.meshBatches, s.meshInstances, s.triangles);
        std::printf("player pixels: start %.0f %.0f end %.0f %.0f\n", static_cast<double>(a.x),
                    static_cast<double>(a.y), static_cast<double>(b.x), static_cast<double>(b.y));
    }
    return ok ? 0 : 1;
}
