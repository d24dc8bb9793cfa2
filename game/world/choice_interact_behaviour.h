#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/template.h"
#include "engine/math/vector.h"
#include "engine/tween/tween.h"
#include "game/camera/camera_manager.h"
#include "game/data/choice.h"
#include "game/world/interact_behaviour.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Tovel {

// Ages the remembered choices of the save while the game runs and while it is away; a choice
// whose time has run out is forgotten and announced.
class ChoiceManager final : public Engine::Component {
public:
    static inline Engine::Event<const std::string&> onChoiceEnd;

    static void AddChoice(Choice choice);
    static bool HasChoiceOfName(std::string_view name);
    // The first record with that name, or null.
    static Choice* GetChoiceOfName(std::string_view name);

    bool isInit() const { return m_isInit; }

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    static void ResetClassState();

private:
    void Init();
    void RunDown(float seconds);

    bool m_isInit = false;
    Engine::Connection m_timeAway;
    static inline std::uint32_t s_timeAwayApplied = 0;
};

class ChoiceInteractEvent final : public ARewardedInteractEvent {
public:
    using Action = std::function<void(bool)>;

    ChoiceInteractEvent(Engine::Sprite icon, Engine::Sprite outline, Engine::Template choiceUI,
                        std::string rvName)
        : ARewardedInteractEvent(icon, outline), m_choiceUI(std::move(choiceUI)),
          m_rvName(std::move(rvName)) {}

    std::string GetInteractBtnEventName() const override { return m_rvName; }
    // The options act, through OnOptionClicked.
    void InteractBehaviour() override {}
    bool UseCustomUI() const override { return true; }
    bool UseInteractDefaultBtn() const override { return false; }
    Engine::Template GetInteractCustomUI() const override { return m_choiceUI; }

    // 0, 1 or 2 takes that option; any other index does nothing.
    void OnOptionClicked(int indexOption);

    Engine::Template m_choiceUI;
    Action m_firstAction;
    Action m_secondAction;
    Action m_thirdAction;
    std::string firstOptionName;
    std::string secondOptionName;
    std::string thirdOptionName;
    Engine::Sprite firstOptionSprite;
    Engine::Sprite secondOptionSprite;
    Engine::Sprite thirdOptionSprite;
    std::string m_rvName;
};

// A character that offers a choice in the interaction popup when the player steps into its
// zone. A choice taken is remembered, under the choice's name, for choiceDuration seconds;
// meanwhile the giver cannot be asked. When the time is up it pops back, and offers again if
// the player is still there. While it offers, the camera frames it too.
class ChoiceInteractBehaviour : public AInteractBehaviour {
public:
    static constexpr std::string_view RewardedPrefix = "RV_InteractChoice_";

    Engine::Handle<Engine::GameObject> m_transformToScaleUp;
    Engine::Handle<Engine::GameObject> m_cameraTargetObject;
    Engine::Template m_interactUI;
    std::string m_choiceName;
    std::string m_firstOptionName;
    std::string m_secondOptionName;
    std::string m_thirdOptionName;
    Engine::Sprite m_firstOptionSprite;
    Engine::Sprite m_secondOptionSprite;
    Engine::Sprite m_thirdOptionSprite;

    ChoiceState currentChoiceState() const { return m_currentChoiceState; }
    Engine::Vector3 baseChoiceScale() const { return m_baseChoiceScale; }
    bool CanTrigger() const;
    ChoiceInteractEvent* choiceEvent() const;

    void Awake() override;
    void OnDestroy() override;
    void Init() override;
    void OnInteractTriggered() override;
    void OnInteractExitTrigger() override;

    virtual void ResetToBaseState();
    virtual void FirstOption(bool instant);
    virtual void SecondOption(bool instant);
    virtual void ThirdOption(bool instant);
    void RefreshChoiceAvailability(const std::string& choiceName);

private:
    void TakeOption(ChoiceState state, bool instant);
    std::optional<CameraTarget> CameraTargetOf() const;

    Engine::Vector3 m_baseChoiceScale = Engine::Vector3::One();
    Engine::Tween m_choiceTween;
    ChoiceState m_currentChoiceState = ChoiceState::WaitingForChoice;
    bool m_isTriggered = false;
    Engine::Connection m_choiceEnd;
};

} // namespace Tovel
