#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"

#include <typeinfo>

namespace Tovel::UI {

class AUIManager;

// An overlay shown or hidden on its own, apart from panels and popups (the currency bar, the
// options overlay), reached through the UI manager by its class. It keeps its authored active
// state; derived canvases give Visible its look.
class AUITopCanvas : public Engine::Component {
public:
    virtual bool Visible() const { return m_visible; }
    virtual void SetVisible(bool visible) { m_visible = visible; }
    // The key the UI manager files it under: its runtime class.
    virtual const std::type_info& GetType() const { return typeid(*this); }

    void SetUIManager(AUIManager* manager);
    AUIManager* UIManager() const;

private:
    Engine::Handle<AUIManager> m_UIManager;
    bool m_visible = false;
};

} // namespace Tovel::UI
