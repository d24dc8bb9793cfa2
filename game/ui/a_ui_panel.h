#pragma once

#include "engine/core/component.h"

#include <typeinfo>

namespace Tovel::UI {

class AUIManager;

// A full-screen page of the scene's interface, opened through the UI manager by its class.
// The base of every panel; show and hide animations build on it.
class AUIPanel : public Engine::Component {
public:
    // The key the UI manager files the panel under: its runtime class.
    virtual const std::type_info& GetType() const { return typeid(*this); }

    void SetUIManager(AUIManager* manager) { m_UIManager = manager; }
    AUIManager* UIManager() const { return m_UIManager.Get(); }

private:
    Engine::Handle<AUIManager> m_UIManager;
};

} // namespace Tovel::UI
