#pragma once

namespace Tovel::Engine {

class Engine;

// A subsystem plugged into the frame without the core knowing it (physics, tweens, input,
// rendering). Register with Engine::AddSystem; hooks run in registration order at these points:
//
//   1. OnInput                                    before everything else in the frame
//   2. per fixed step: OnFixedStepPhysics, then OnFixedStepTriggers, then components' FixedUpdate
//   3. Start, Update
//   4. routines, then OnAfterRoutines             (tweens advance here)
//   5. LateUpdate, then OnRender                  (only when rendering is on)
//   6. end-of-frame waits, deferred destroys, scene loads
//
// An exception escaping a hook is logged and the frame goes on.
class IEngineSystem {
public:
    virtual ~IEngineSystem() = default;

    virtual void OnInput(Engine& /*engine*/) {}
    virtual void OnFixedStepPhysics(Engine& /*engine*/) {}
    virtual void OnFixedStepTriggers(Engine& /*engine*/) {}
    virtual void OnAfterRoutines(Engine& /*engine*/) {}
    virtual void OnRender(Engine& /*engine*/) {}
};

} // namespace Tovel::Engine
