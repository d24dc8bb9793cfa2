#pragma once

#include "engine/core/engine.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Tovel::Engine::Probes {

// What the probes saw, in order. Class-wide because components outlive a test body: the
// fixture's engine destroys them (and records their OnDestroy) after it.
struct Journal {
    static std::vector<std::string>& Entries() {
        static std::vector<std::string> entries;
        return entries;
    }
    static void Add(std::string entry) { Entries().push_back(std::move(entry)); }
    static void Clear() { Entries().clear(); }
    static std::size_t Count(const std::string& entry) {
        return static_cast<std::size_t>(std::count(Entries().begin(), Entries().end(), entry));
    }
    static bool Has(const std::string& entry) { return Count(entry) > 0; }
};

// Records every lifecycle hook except the per-frame ones as "label.Hook".
class Probe : public Component {
public:
    explicit Probe(std::string label) : m_label(std::move(label)) {}

    void Awake() override { Record("Awake"); }
    void OnEnable() override { Record("OnEnable"); }
    void Start() override { Record("Start"); }
    void OnDisable() override { Record("OnDisable"); }
    void OnDestroy() override { Record("OnDestroy"); }
    void OnApplicationPause(bool paused) override {
        Record(paused ? "Pause(true)" : "Pause(false)");
    }
    void OnApplicationQuit() override { Record("Quit"); }

    const std::string& GetLabel() const { return m_label; }

protected:
    void Record(const char* hook) const { Journal::Add(m_label + "." + hook); }

private:
    std::string m_label;
};

// A probe that also records its per-frame hooks.
class TickingProbe : public Probe {
public:
    using Probe::Probe;

    void FixedUpdate() override { Record("FixedUpdate"); }
    void Update() override { Record("Update"); }
    void LateUpdate() override { Record("LateUpdate"); }
};

} // namespace Tovel::Engine::Probes
