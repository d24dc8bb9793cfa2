#pragma once

// What the on-screen smoke tests share: running a program through the shell, reading its
// output, and looking at the PNG pictures it wrote; running the game itself in a window.

#include "frontend/gles_renderer.h"
#include "frontend/window.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <stb_image.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace Tovel::Frontend::Smoke {

// Sets (or unsets, with nullopt) an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : m_name(name) {
        if (const char* old = std::getenv(name)) {
            m_old = old;
        }
        if (value) {
            ::setenv(name, value->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (m_old) {
            ::setenv(m_name, m_old->c_str(), 1);
        } else {
            ::unsetenv(m_name);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;

    static Picture Load(const std::filesystem::path& path) {
        Picture p;
        int n = 0;
        unsigned char* data = stbi_load(path.string().c_str(), &p.width, &p.height, &n, 4);
        if (data != nullptr) {
            p.rgba.assign(data, data + static_cast<std::size_t>(p.width) * p.height * 4);
            stbi_image_free(data);
        }
        return p;
    }
    // (x, y) from the top-left corner.
    float Luma(int x, int y) const {
        const unsigned char* c = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
        return 0.299f * c[0] + 0.587f * c[1] + 0.114f * c[2];
    }
    double Variance() const {
        double sum = 0, sq = 0;
        const double n = static_cast<double>(width) * height;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const double l = Luma(x, y);
                sum += l;
                sq += l * l;
            }
        }
        return sq / n - (sum / n) * (sum / n);
    }
    // Pixels brighter than the luma within the box (clipped to the picture).
    int CountBrighter(float luma, int x0, int y0, int x1, int y1) const {
        int count = 0;
        for (int y = std::max(y0, 0); y < std::min(y1, height); ++y) {
            for (int x = std::max(x0, 0); x < std::min(x1, width); ++x) {
                count += Luma(x, y) > luma ? 1 : 0;
            }
        }
        return count;
    }
};

// Mean luma difference of two pictures over a box around a centre (clipped to the picture).
inline double MeanDifference(const Picture& a, const Picture& b, int cx, int cy, int halfW,
                             int halfH) {
    double total = 0;
    int count = 0;
    for (int y = std::max(cy - halfH, 0); y < std::min({cy + halfH, a.height, b.height}); ++y) {
        for (int x = std::max(cx - halfW, 0); x < std::min({cx + halfW, a.width, b.width}); ++x) {
            total += std::fabs(a.Luma(x, y) - b.Luma(x, y));
            ++count;
        }
    }
    return count > 0 ? total / count : 0.0;
}

// The command's exit status, or -1 when it did not exit normally.
inline int RunShell(const std::string& command) {
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline bool HasXvfb() {
    return RunShell("command -v xvfb-run > /dev/null 2>&1") == 0;
}

// Runs a window program on a virtual 1280x720 screen with Mesa's software renderer on two
// threads. Under the sanitizers leak checking is off for the program alone: the GL driver and
// D-Bus libraries it loads leave allocations behind after they are unloaded at exit, where they
// can be neither attributed nor suppressed by name. Memory errors are still fatal.
inline std::string UnderXvfb(const std::string& command,
                             const std::string& screen = "1280x720x24") {
    return "ASAN_OPTIONS=\"${ASAN_OPTIONS}:detect_leaks=0\" LIBGL_ALWAYS_SOFTWARE=1 "
           "LP_NUM_THREADS=2 xvfb-run -a -s '-screen 0 " +
           screen + "' " + command;
}

inline std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline std::string Quoted(const std::filesystem::path& p) {
    return "'" + p.string() + "'";
}

// One run of the game in a window: its exit status, what it printed, its last frame, the
// summary it wrote at exit and the analytics lines of its data folder.
struct GameRun {
    int exitCode = -1;
    std::string output;
    Picture picture;
    nlohmann::json summary;
    std::vector<nlohmann::json> analytics;

    // The level the summary gives the upgrade, or -1 without a summary.
    int UpgradeLevel(const std::string& upgrade) const {
        return summary.is_object() ? summary["upgradeLevels"].value(upgrade, 0) : -1;
    }
    // Whether an ad line of the event and result went out for a placement with the prefix.
    bool LoggedAd(const std::string& event, const std::string& placementPrefix,
                  const std::string& result) const {
        return std::any_of(analytics.begin(), analytics.end(), [&](const nlohmann::json& line) {
            return line.is_object() && line.value("event", "") == event &&
                   line["properties"].value("placement", "").starts_with(placementPrefix) &&
                   line["properties"].value("result", "") == result;
        });
    }
};

// Runs the game in landscape on the virtual screen for `seconds` on its real clock, with the
// extra flags (a script, ads, ...) and its sound going nowhere. Its data folder, last frame,
// summary and output are kept in `dir` under the run's name.
inline GameRun RunGameInWindow(const std::filesystem::path& dir, const std::string& name,
                               double seconds, const std::string& flags) {
    const std::filesystem::path data = dir / (name + "_data"), shot = dir / (name + ".png"),
                                summary = dir / (name + ".json"), out = dir / (name + ".txt");
    GameRun run;
    run.exitCode = RunShell(UnderXvfb(
        "env SDL_AUDIODRIVER=dummy " + Quoted(TOVEL_EXE) + " --landscape --data-dir " +
        Quoted(data) + " --seconds " + std::to_string(seconds) + " --screenshot " + Quoted(shot) +
        " --summary " + Quoted(summary) + " " + flags + " > " + Quoted(out) + " 2>&1"));
    run.output = ReadText(out);
    run.picture = Picture::Load(shot);
    run.summary = nlohmann::json::parse(ReadText(summary), nullptr, false);
    std::ifstream lines(data / "analytics.jsonl");
    for (std::string line; std::getline(lines, line);) {
        run.analytics.push_back(nlohmann::json::parse(line, nullptr, false));
    }
    return run;
}

// Tests that look at frames drawn on a small window: each one starts this test program again
// for itself alone on a virtual screen (see UnderXvfb) and passes or fails with it; only that
// child, which finds ChildFlag in its environment, draws. Without xvfb-run they are skipped.
class SmallScreenTest : public testing::Test {
protected:
    static constexpr const char* ChildFlag = "TOVEL_SMALL_SCREEN_CHILD";

    // In the child, a 320 x 240 window and the renderer drawing into it.
    void SetUp() override {
        if (IsChild()) {
            WindowSettings settings;
            settings.width = 320;
            settings.height = 240;
            settings.resizable = false;
            WindowOpenResult opened = Window::Open(settings);
            ASSERT_NE(opened.window, nullptr) << opened.message;
            m_window = std::move(opened.window);
            std::string error;
            m_renderer = GlesRenderer::Create(*m_window, {}, error);
            ASSERT_NE(m_renderer, nullptr) << error;
            return;
        }
        if (!HasXvfb()) {
            GTEST_SKIP() << "xvfb-run is missing (install xvfb and xauth): drawing test skipped";
        }
        const testing::TestInfo& test = *testing::UnitTest::GetInstance()->current_test_info();
        const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
        const std::filesystem::path out = std::filesystem::temp_directory_path() /
                                          ("tovel_small_screen_" + std::to_string(::getpid()));
        const int rc =
            RunShell(std::string(ChildFlag) + "=1 " +
                     UnderXvfb(Quoted(self) + " --gtest_filter=" + test.test_suite_name() + "." +
                               test.name() + " > " + Quoted(out) + " 2>&1"));
        EXPECT_EQ(rc, 0) << ReadText(out);
        std::filesystem::remove(out);
    }
    static bool IsChild() { return std::getenv(ChildFlag) != nullptr; }
    GlesRenderer* Renderer() const { return m_renderer.get(); }

    // An orthographic view straight down at the origin from 12 m up, `halfHeight` metres from
    // the middle to the top of the view.
    static Engine::Camera TopDownCamera(float halfHeight) {
        Engine::Camera camera;
        camera.position = {0.0f, 12.0f, 0.0f};
        camera.rotation =
            Engine::Quaternion::LookRotation(Engine::Vector3::Down(), Engine::Vector3::Forward());
        camera.projection = Engine::CameraProjection::Orthographic;
        camera.orthographicSize = halfHeight;
        return camera;
    }
    // Draws one frame and reads it back.
    Engine::Image DrawFrame(const Engine::RenderFrame& frame, const Engine::RenderAssets& assets) {
        m_renderer->BeginFrame();
        m_renderer->Submit(frame, assets);
        Engine::Image picture;
        EXPECT_TRUE(m_renderer->ReadPixels(picture));
        m_renderer->EndFrame();
        return picture;
    }
    // The colour drawn where the frame's camera sees the world point.
    Engine::Color ColorAt(const Engine::Image& picture, const Engine::RenderFrame& frame,
                          Engine::Vector3 world) const {
        const Engine::Vector3 p = frame.camera.WorldToScreen(world, m_renderer->ScreenSize());
        return picture.At(static_cast<int>(p.x), picture.height - 1 - static_cast<int>(p.y))
            .ToColor();
    }
    Window& GetWindow() const { return *m_window; }

private:
    std::unique_ptr<Window> m_window;
    std::unique_ptr<GlesRenderer> m_renderer;
};

} // namespace Tovel::Frontend::Smoke
