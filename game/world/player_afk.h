#pragma once

#include "engine/core/event.h"
#include "game/characters/character.h"

namespace Tovel {

// Detects an idle player: after timeBeforeAfkInSeconds without moving or working the player is
// idle until the next move. The timer is held at 0 while any popup or panel that pauses it is
// open, and counts again from 0 once the last of them has closed.
class PlayerAFK : public CharacterBehaviour {
public:
    static inline Engine::Event<> onPlayerStartAFK;
    static inline Engine::Event<> onPlayerStopAFK;

    bool IsAFK() const { return m_isAFK; }
    void SetIsAFK(bool value);
    float AFKTimer() const { return m_afkTimer; }
    void SetAFKTimer(float value);
    bool isCounting() const { return m_incrementAFKTimer; }
    int openSurfaceCount() const { return m_openSurfaces; }

    void ResetAFKTimer() { SetAFKTimer(0.0f); }
    // A popup or panel that pauses the timer opened / closed.
    void OnPausingSurfaceOpened();
    void OnPausingSurfaceClosed();

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    static float Threshold();

    bool m_isAFK = false;
    bool m_incrementAFKTimer = true;
    float m_afkTimer = 0.0f;
    int m_openSurfaces = 0;
    Engine::ConnectionList m_connections;
};

} // namespace Tovel
