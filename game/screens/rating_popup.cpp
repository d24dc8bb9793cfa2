/*
 * Asks for a rating and records how the player left the question. Both buttons end in
 * CloseAnswered, but only the yes button raises and saves the count that stops later requests. If
 * the popup hides without either button, OnHideFinished reports a neutral answer to the rating
 * prompt.
 */
#include "game/screens/rating_popup.h"

#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_system.h"
#include "game/app/a_scene_manager.h"
#include "game/app/application_manager.h"
#include "game/ui/a_ui_manager.h"

#include <limits>

namespace Tovel {

void RatingPopup::Start() {
    if (UI::PushButton* no = m_noLikeButton.Get()) {
        m_clicks += no->onClick.Connect([this] { ClosePopup(); });
    }
    if (UI::PushButton* yes = m_yesRateButton.Get()) {
        m_clicks += yes->onClick.Connect([this] { YesRateButtonPressed(); });
    }
}

void RatingPopup::OnEnable() {
    m_answered = false;
    UI::AUIPopup::OnEnable();
}

void RatingPopup::OnDestroy() {
    m_clicks.Clear();
    seq.Kill();
}

void RatingPopup::YesRateButtonPressed() {
    if (ApplicationManager::isInitialized()) {
        GameDatas& datas = ApplicationManager::datas();
        // Counts up but stops at the type's maximum, where adding one would overflow: 0 becomes 1,
        // and the maximum stays as it is.
        datas.SetRateboxShown(datas.rateboxShown() < std::numeric_limits<std::int32_t>::max()
                                  ? datas.rateboxShown() + 1
                                  : datas.rateboxShown());
        ApplicationManager::SaveGameDatas();
    }
    CloseAnswered();
}

void RatingPopup::ClosePopup() {
    CloseAnswered();
}

void RatingPopup::CloseAnswered() {
    // Set before closing, because OnHideFinished reads it to tell an answer from a dismissal.
    m_answered = true;
    if (UI::AUIManager* ui = UIManager(); ui != nullptr && ui->activePopup() == this) {
        ui->CloseActivePopup(true);
    } else {
        Close(0.0f, false);
    }
}

Engine::Routine RatingPopup::ShowPopupCR(float delay, bool instant) {
    if (ApplicationManager::isInitialized() && ApplicationManager::isAdsEnabled()) {
        if (ASceneManager* scene = ApplicationManager::currentSceneManager()) {
            scene->HideBanner();
        }
    }
    seq.Kill();
    if (Engine::GameObject* box = m_box.Get()) {
        // Set at the call, before the base routine runs, so the box grows from 0.6 to full size.
        box->GetTransform().SetLocalScale(Engine::Vector3::One() * 0.6f);
        seq = Engine::Tweens::CreateSequence().Append(
            Engine::TweenScale(box->GetTransform(), 1.0f, GetShowDuration())
                .Easing(Engine::Ease::OutBack)
                .UseRealTime());
    }
    return UI::AUIPopup::ShowPopupCR(delay, instant);
}

void RatingPopup::OnHideFinished() {
    // Completing first brings a box caught in mid-growth to its final scale; killing alone would
    // leave it part-way.
    seq.Complete();
    seq.Kill();
    if (!m_answered && ApplicationManager::isInitialized()) {
        if (IRatingPrompt* prompt = ApplicationManager::ratingPrompt()) {
            prompt->PressNeutralButton(ApplicationManager::utcTime());
        }
    }
    // Keeps a second hide without a new enable from reporting the neutral answer again.
    m_answered = true;
    if (ApplicationManager::isInitialized()) {
        if (ASceneManager* scene = ApplicationManager::currentSceneManager()) {
            scene->ShowBanner();
        }
    }
    UI::AUIPopup::OnHideFinished();
}

} // namespace Tovel
