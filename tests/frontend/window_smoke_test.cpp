#include "frontend/window.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <stb_image.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace Tovel::Frontend {
namespace {

namespace fs = std::filesystem;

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

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;

    static Picture Load(const fs::path& path) {
        Picture p;
        int n = 0;
        unsigned char* data = stbi_load(path.string().c_str(), &p.width, &p.height, &n, 4);
        if (data != nullptr) {
            p.rgba.assign(data, data + static_cast<std::size_t>(p.width) * p.height * 4);
            stbi_image_free(data);
        }
        return p;
    }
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
};

// Mean luma difference of two pictures over a box (clipped to the picture).
double MeanDifference(const Picture& a, const Picture& b, int cx, int cy, int halfW, int halfH) {
    double total = 0;
    int count = 0;
    for (int y = std::max(cy - halfH, 0); y < std::min(cy + halfH, a.height); ++y) {
        for (int x = std::max(cx - halfW, 0); x < std::min(cx + halfW, a.width); ++x) {
            total += std::fabs(a.Luma(x, y) - b.Luma(x, y));
            ++count;
        }
    }
    return count > 0 ? total / count : 0.0;
}

int RunShell(const std::string& command) {
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ReadText(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class Demo : public testing::Test {
protected:
    fs::path dir = fs::temp_directory_path() / ("tovel_view_" + std::to_string(::getpid()));
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }
    std::string Quoted(const fs::path& p) const { return "'" + p.string() + "'"; }
};

TEST(Window, OpeningWithoutADisplayIsAClearError) {
    ScopedEnv display("DISPLAY", std::nullopt);
    ScopedEnv wayland("WAYLAND_DISPLAY", std::nullopt);
    const WindowOpenResult r = Window::Open({});
    EXPECT_EQ(r.window, nullptr);
    EXPECT_EQ(r.error, WindowError::NoDisplay);
    EXPECT_NE(r.message.find("no display"), std::string::npos);
}

TEST_F(Demo, WithoutADisplayItSaysSoAndExitsWithTwo) {
    const fs::path out = dir / "out.txt";
    const int rc = RunShell("env -u DISPLAY -u WAYLAND_DISPLAY " + Quoted(TOVEL_VIEW_EXE) +
                            " --seconds 1 > " + Quoted(out) + " 2>&1");
    EXPECT_EQ(rc, 2);
    EXPECT_NE(ReadText(out).find("no display: run with --headless"), std::string::npos);
    EXPECT_EQ(RunShell(Quoted(TOVEL_VIEW_EXE) + " --seconds nan > /dev/null 2>&1"), 1);
}

// Runs the demo in a virtual screen on the software renderer, walking right, and checks the
// first and last pictures: both show something, and they differ where the gardener walked
// while the sky stays as it was.
TEST_F(Demo, DrawsTheGardenAndTheGardenerMoves) {
    if (RunShell("command -v xvfb-run > /dev/null 2>&1") != 0) {
        GTEST_SKIP() << "xvfb-run is missing (install xvfb and xauth): window smoke test skipped";
    }
    const fs::path first = dir / "first.png", last = dir / "last.png", out = dir / "out.txt";
    // Under the sanitizers, leak checking is off for the demo alone: the GL driver and D-Bus
    // libraries it loads leave allocations behind after they are unloaded at exit, where they
    // can be neither attributed nor suppressed by name. Memory errors are still fatal.
    const std::string command =
        "ASAN_OPTIONS=\"${ASAN_OPTIONS}:detect_leaks=0\" LIBGL_ALWAYS_SOFTWARE=1 LP_NUM_THREADS=2 "
        "xvfb-run -a -s '-screen 0 1280x720x24' " +
        Quoted(TOVEL_VIEW_EXE) + " --seconds 2 --move-right --uncapped --stats" +
        " --first-screenshot " + Quoted(first) + " --screenshot " + Quoted(last) + " > " +
        Quoted(out) + " 2>&1";
    const int rc = RunShell(command);
    const std::string log = ReadText(out);
    ASSERT_EQ(rc, 0) << log;
    std::printf("%s", log.c_str());

    const Picture a = Picture::Load(first), b = Picture::Load(last);
    ASSERT_EQ(a.width, 1280) << log;
    ASSERT_EQ(a.height, 720);
    ASSERT_EQ(b.width, 1280);
    ASSERT_EQ(b.height, 720);
    EXPECT_GT(a.Variance(), 100.0) << "first picture is blank";
    EXPECT_GT(b.Variance(), 100.0) << "last picture is blank";

    float sx = 0, sy = 0, ex = 0, ey = 0;
    const std::size_t at = log.find("player pixels:");
    ASSERT_NE(at, std::string::npos) << log;
    ASSERT_EQ(
        std::sscanf(log.c_str() + at, "player pixels: start %f %f end %f %f", &sx, &sy, &ex, &ey),
        4);
    EXPECT_GT(ex - sx, 100.0f) << "the gardener walked right";
    const auto px = [](float v) {
        return static_cast<int>(std::lround(v));
    };
    EXPECT_GT(MeanDifference(a, b, px(sx), px(sy), 25, 45), 10.0) << "start spot unchanged";
    EXPECT_GT(MeanDifference(a, b, px(ex), px(ey), 25, 45), 10.0) << "end spot unchanged";
    EXPECT_LT(MeanDifference(a, b, 390, 40, 80, 35), 1.0) << "the sky changed";
}

} // namespace
} // namespace Tovel::Frontend
