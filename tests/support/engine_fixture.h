#pragma once

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "tests/support/event_recorder.h"
#include "tests/support/temp_folder.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace Tovel::Testing {

// A fresh engine per test on the manual clock (1/60 s frames), a temporary data folder that is
// removed afterwards, and a capture of everything logged (including the engine's teardown).
class EngineFixture : public ::testing::Test {
protected:
    Engine::Engine& GetEngine() { return m_engine; }
    Engine::Time& GetTime() { return m_engine.GetTime(); }
    Engine::LogCapture& GetLog() { return m_log; }
    const std::filesystem::path& GetDataDir() const { return m_dataDir.Path(); }

    void Step(int frames = 1) { m_engine.Step(frames); }
    void Advance(double seconds) { m_engine.Advance(seconds); }

private:
    // Declared in this order so the log outlives the engine and the folder outlives both.
    TempFolder m_dataDir;
    Engine::LogCapture m_log;
    Engine::Engine m_engine;
};

} // namespace Tovel::Testing
