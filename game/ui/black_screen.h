#pragma once

#include "engine/canvas/ui_image.h"
#include "engine/core/handle.h"
#include "game/data/singleton.h"

#include <functional>

namespace Tovel::UI {

// A full-screen black image faded in and out from anywhere (class-wide through the instance).
// The image is the first one among its children, inactive ones included; it starts transparent
// and inactive.
class BlackScreen : public Singleton<BlackScreen> {
public:
    // One-shot: run by OnShowComplete, then dropped.
    std::function<void()> onShowComplete;

    void Start() override;

    // Nothing (a warning) without an instance or an image.
    static void Show(float fadeTime);
    static void Hide(float fadeTime);
    static void OnShowComplete();

    Engine::UiImage* image() const { return m_image.Get(); }

private:
    static Engine::UiImage* InstanceImage();

    Engine::Handle<Engine::UiImage> m_image;
};

} // namespace Tovel::UI
