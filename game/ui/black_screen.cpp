/*
 * Fades one image in and out through static calls that reach it by way of the singleton instance.
 * Start picks the image; Show activates it before fading to 1, and Hide fades to 0 and deactivates
 * it only on completion. Both go through FadeTo, which replaces the image's earlier fade. Show
 * does not run onShowComplete itself: that waits for a separate OnShowComplete call.
 */
#include "game/ui/black_screen.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/tween/tween_system.h"

#include <utility>

namespace Tovel::UI {

namespace {

Engine::Tween FadeTo(Engine::UiImage& image, float alpha, float duration) {
    Engine::TweenSystem& tweens = Engine::TweenSystem::Of(image.GetEngine());
    // Drops the fade already tagged with this image, since two at once would write competing
    // alphas. The Tag call below is what lets the next fade find this one.
    tweens.KillByTarget(&image);
    // The getter supplies the current alpha, so a Hide called when Show has reached 0.4 goes on
    // from 0.4 and does not jump to 1 first.
    return tweens
        .To([h = Engine::Handle<Engine::UiImage>(image)] { return h ? h->GetColor().a : 0.0f; },
            [h = Engine::Handle<Engine::UiImage>(image)](float a) {
                if (h) {
                    Engine::Color c = h->GetColor();
                    c.a = a;
                    h->SetColor(c);
                }
            },
            alpha, duration)
        .Tag(&image)
        .UseRealTime()
        .BindTo(image);
}

} // namespace

void BlackScreen::Start() {
    // A component that is not the singleton instance leaves its children untouched.
    if (!IsInstance()) {
        return;
    }
    Engine::GameObject& self = GetGameObject();
    for (std::size_t i = 0; i < self.GetChildCount() && !m_image; ++i) {
        m_image = self.GetChild(i).FindInChildren<Engine::UiImage>(true);
    }
    if (Engine::UiImage* image = m_image.Get()) {
        image->SetColor({0.0f, 0.0f, 0.0f, 0.0f});
        image->GetGameObject().SetActive(false);
    }
}

Engine::UiImage* BlackScreen::InstanceImage() {
    BlackScreen* screen = Instance();
    Engine::UiImage* image = screen != nullptr ? screen->m_image.Get() : nullptr;
    if (image == nullptr) {
        Engine::Log::Warning("BlackScreen - no black screen image in the scene");
    }
    return image;
}

void BlackScreen::Show(float fadeTime) {
    if (Engine::UiImage* image = InstanceImage()) {
        image->GetGameObject().SetActive(true);
        FadeTo(*image, 1.0f, fadeTime);
    }
}

void BlackScreen::Hide(float fadeTime) {
    if (Engine::UiImage* image = InstanceImage()) {
        FadeTo(*image, 0.0f, fadeTime).OnComplete([h = Engine::Handle<Engine::UiImage>(image)] {
            if (h) {
                h->GetGameObject().SetActive(false);
            }
        });
    }
}

void BlackScreen::OnShowComplete() {
    if (BlackScreen* screen = Instance()) {
        // The callback is moved out before it runs, so it may set a new onShowComplete without
        // losing it, and a repeated call finds nothing to run.
        if (std::function<void()> done = std::exchange(screen->onShowComplete, {})) {
            done();
        }
    }
}

} // namespace Tovel::UI
