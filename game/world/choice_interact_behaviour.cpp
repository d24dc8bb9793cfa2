/*
 * Runs a character's three-way choice and remembers the answer for a while. The popup calls
 * OnOptionClicked, whose action reaches TakeOption, which stores a record through ChoiceManager.
 * The manager ages the records in the saved data, removes one that has run out and raises
 * onChoiceEnd with its name. The behaviour with that name then returns to its base state and
 * offers again if the player is still in the zone.
 */
#include "game/world/choice_interact_behaviour.h"

#include "engine/core/log.h"
#include "engine/tween/transform_tweens.h"
#include "game/app/application_manager.h"
#include "game/audio/sound_player.h"
#include "game/data/game_datas.h"
#include "game/world/time_away.h"

namespace Tovel {

namespace {

// Null until both the application and the game data are initialised; the functions below then find
// no choice and change nothing.
std::vector<Choice>* CurrentChoices() {
    if (!ApplicationManager::isInitialized() || !GameDatas::IsInitialized()) {
        return nullptr;
    }
    return &ApplicationManager::datas().currentChoices();
}

} // namespace

void ChoiceManager::AddChoice(Choice choice) {
    // A choice made before the data are ready is dropped, not queued.
    if (CurrentChoices() != nullptr) {
        ApplicationManager::datas().AddChoice(std::move(choice));
    }
}

bool ChoiceManager::HasChoiceOfName(std::string_view name) {
    return GetChoiceOfName(name) != nullptr;
}

// The result points into the saved vector, so it is good only until a choice is added or removed.
Choice* ChoiceManager::GetChoiceOfName(std::string_view name) {
    std::vector<Choice>* choices = CurrentChoices();
    if (choices == nullptr) {
        return nullptr;
    }
    for (Choice& choice : *choices) {
        if (choice.choiceName == name) {
            return &choice;
        }
    }
    return nullptr;
}

void ChoiceManager::Awake() {
    // Holds a handle, because the data may become ready after this manager is destroyed.
    GameDatas::RegisterOnInitializedCallback([self = Engine::Handle<ChoiceManager>(this)] {
        if (ChoiceManager* manager = self.Get()) {
            manager->Init();
        }
    });
}

void ChoiceManager::OnDestroy() {
    // The time-away lambda captures a raw this and must be cut off here.
    m_timeAway.Disconnect();
}

void ChoiceManager::Init() {
    m_isInit = true;
    m_timeAway = ConnectTimeAway(s_timeAwayApplied, [this](float seconds) { RunDown(seconds); });
}

void ChoiceManager::Update() {
    // Until Init has run there are no loaded records to age.
    if (m_isInit) {
        RunDown(GetTime().GetDeltaTime());
    }
}

void ChoiceManager::RunDown(float seconds) {
    std::vector<Choice>* choices = CurrentChoices();
    if (choices == nullptr || choices->empty()) {
        return;
    }
    // The time left is saved with the rest, so a quit keeps what ran down.
    ApplicationManager::datas().SetDirty(true);
    // Backwards, so a removal moves only entries already aged in this pass and none loses its time
    // twice.
    for (std::size_t i = choices->size(); i-- > 0;) {
        Choice& choice = (*choices)[i];
        choice.remainingDuration -= seconds;
        if (choice.remainingDuration < 0.0f) {
            // The copy keeps the name alive for the event after the record is erased. Removal
            // comes first, so listeners that look the name up no longer find this record.
            const Choice ended = choice;
            ApplicationManager::datas().RemoveChoice(ended);
            onChoiceEnd.Raise(ended.choiceName);
            // A listener may have changed the list.
            i = std::min(i, choices->size());
        }
    }
}

// Static state outlives the component, so the listeners and the time-away counter are reset by
// hand.
void ChoiceManager::ResetClassState() {
    onChoiceEnd.Clear();
    s_timeAwayApplied = 0;
}

void ChoiceInteractEvent::OnOptionClicked(int indexOption) {
    // An index outside 0 to 2 gives null, and an empty function is skipped too, since calling one
    // would throw. The false passed on means not instant, which makes TakeOption store the choice.
    const Action* action = indexOption == 0   ? &m_firstAction
                           : indexOption == 1 ? &m_secondAction
                           : indexOption == 2 ? &m_thirdAction
                                              : nullptr;
    if (action != nullptr && *action) {
        (*action)(false);
    }
}

// The saved record itself is the lock: while one with this name exists the giver stays silent,
// also after a reload.
bool ChoiceInteractBehaviour::CanTrigger() const {
    return !ChoiceManager::HasChoiceOfName(m_choiceName);
}

ChoiceInteractEvent* ChoiceInteractBehaviour::choiceEvent() const {
    // Null before Init has created the event, or if the base holds an event of another type.
    return dynamic_cast<ChoiceInteractEvent*>(m_interactEvent.get());
}

void ChoiceInteractBehaviour::Awake() {
    // Read before the base set-up, which may run Init (and its pop) at once when the data are
    // ready: the pop must grow from the body's authored scale, not from a scale mid-tween.
    if (Engine::GameObject* body = m_transformToScaleUp.Get()) {
        m_baseChoiceScale = body->GetTransform().GetLocalScale();
    }
    AInteractBehaviour::Awake();
    // Ended choices of every name arrive here; RefreshChoiceAvailability picks out its own.
    m_choiceEnd = ChoiceManager::onChoiceEnd.Connect(
        [this](const std::string& name) { RefreshChoiceAvailability(name); });
}

// Both the connection and the tween can call back into this object, so they are stopped before the
// base is torn down.
void ChoiceInteractBehaviour::OnDestroy() {
    m_choiceEnd.Disconnect();
    m_choiceTween.Kill();
    AInteractBehaviour::OnDestroy();
}

// Builds the popup's event first, then restores the state from the save, so that the event exists
// whichever branch below is taken.
void ChoiceInteractBehaviour::Init() {
    // A choice named "Gift" gets the event name "RV_InteractChoice_Gift".
    auto event = std::make_unique<ChoiceInteractEvent>(sprite, m_outlineSprite, m_interactUI,
                                                       std::string(RewardedPrefix) + m_choiceName);
    // Calls the virtual method through this, so a derived class's override runs for clicks as well
    // as for restored choices.
    event->m_firstAction = [this](bool instant) {
        FirstOption(instant);
    };
    event->m_secondAction = [this](bool instant) {
        SecondOption(instant);
    };
    event->m_thirdAction = [this](bool instant) {
        ThirdOption(instant);
    };
    event->firstOptionName = m_firstOptionName;
    event->secondOptionName = m_secondOptionName;
    event->thirdOptionName = m_thirdOptionName;
    event->firstOptionSprite = m_firstOptionSprite;
    event->secondOptionSprite = m_secondOptionSprite;
    event->thirdOptionSprite = m_thirdOptionSprite;
    m_interactEvent = std::move(event);

    const Choice* record = ChoiceManager::GetChoiceOfName(m_choiceName);
    if (record == nullptr) {
        ResetToBaseState();
        return;
    }
    // Restoring passes instant as true, so TakeOption sets the state without storing the choice
    // again, which would give it a fresh full duration.
    switch (record->currentChoiceState) {
    case ChoiceState::FirstOption:
        FirstOption(true);
        break;
    case ChoiceState::SecondOption:
        SecondOption(true);
        break;
    case ChoiceState::ThirdOption:
        ThirdOption(true);
        break;
    // Reached by a record that names no option, such as one still waiting for a choice.
    default:
        Engine::Log::Error(m_choiceName + " :  Wrong Choice State");
        break;
    }
}

// Built anew on each call from the same object and numbers, so RemoveTarget receives the same
// values as AddTarget did.
std::optional<CameraTarget> ChoiceInteractBehaviour::CameraTargetOf() const {
    Engine::GameObject* target = m_cameraTargetObject.Get();
    if (target == nullptr) {
        return std::nullopt;
    }
    return CameraTarget(*target, 1.0f, 1.0f, 1.0f);
}

void ChoiceInteractBehaviour::OnInteractTriggered() {
    // Set before the check, so that a player who walks in while the choice is locked is still
    // known to be there when it expires.
    m_isTriggered = true;
    if (!CanTrigger()) {
        return;
    }
    if (const auto target = CameraTargetOf()) {
        CameraManager::AddTarget(*target);
    }
    AInteractBehaviour::OnInteractTriggered();
}

void ChoiceInteractBehaviour::OnInteractExitTrigger() {
    // Also runs when the choice was locked on entry or an option has already taken the target off,
    // so the target may not be held at this point.
    if (const auto target = CameraTargetOf()) {
        CameraManager::RemoveTarget(*target);
    }
    m_isTriggered = false;
    AInteractBehaviour::OnInteractExitTrigger();
}

void ChoiceInteractBehaviour::TakeOption(ChoiceState state, bool instant) {
    if (!instant) {
        static constexpr const char* Messages[] = {"", "First Option Chosen",
                                                   "Second Option Chosen", "Third Option Chosen"};
        // The state's numeric value picks the message, so the table must keep the order of the
        // enum; slot 0 is the empty one.
        Engine::Log::Info(Messages[static_cast<int>(state)]);
        // The name is the key under which CanTrigger and Init later find this record.
        ChoiceManager::AddChoice(
            Choice{m_choiceName, ApplicationManager::config().idleArcade.choiceDuration, state});
        if (const auto target = CameraTargetOf()) {
            CameraManager::RemoveTarget(*target);
        }
    }
    m_currentChoiceState = state;
}

void ChoiceInteractBehaviour::FirstOption(bool instant) {
    TakeOption(ChoiceState::FirstOption, instant);
}

void ChoiceInteractBehaviour::SecondOption(bool instant) {
    TakeOption(ChoiceState::SecondOption, instant);
}

void ChoiceInteractBehaviour::ThirdOption(bool instant) {
    TakeOption(ChoiceState::ThirdOption, instant);
}

// The manager has removed the record by now, so the choice can be offered again. The base is
// called directly because the player is already inside and no new trigger will come.
void ChoiceInteractBehaviour::RefreshChoiceAvailability(const std::string& choiceName) {
    if (choiceName != m_choiceName) {
        return;
    }
    ResetToBaseState();
    if (m_isTriggered) {
        AInteractBehaviour::OnInteractTriggered();
    }
}

void ChoiceInteractBehaviour::ResetToBaseState() {
    // Stops a pop still under way, which would otherwise compete with the new one for the same
    // scale.
    m_choiceTween.Kill();
    if (Engine::GameObject* body = m_transformToScaleUp.Get()) {
        Engine::Transform& transform = body->GetTransform();
        const Engine::Vector3 base = m_baseChoiceScale;
        const Engine::Handle<ChoiceInteractBehaviour> self(this);
        // Grows to 1.2 times the authored scale, then shrinks back: 1 goes to 1.2 and returns to
        // 1. Both targets come from the stored base, so an interrupted pop cannot leave the body
        // at a wrong size.
        m_choiceTween = Engine::TweenScale(transform, base * 1.2f, 0.25f)
                            .BindTo(*this)
                            .OnComplete([self, base, &transform] {
                                ChoiceInteractBehaviour* giver = self.Get();
                                if (giver == nullptr) {
                                    return;
                                }
                                // Kept in the same member, so Kill reaches whichever half is
                                // running.
                                giver->m_choiceTween =
                                    Engine::TweenScale(transform, base, 0.25f).BindTo(*giver);
                                Sounds::Player().PlaySoundAt(
                                    "Bop", giver->GetTransform().GetPosition(), {}, 1.0f, 1.0f);
                            });
    }
    // Outside the body check, so a giver with nothing to scale also returns to waiting.
    m_currentChoiceState = ChoiceState::WaitingForChoice;
}

} // namespace Tovel
