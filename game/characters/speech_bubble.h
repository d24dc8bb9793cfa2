#pragma once

#include "engine/canvas/label.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/tween/tween.h"
#include "game/economy/pool.h"
#include "game/ui/transform_tween_anim.h"
#include "game/ui/ui_follower.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace Tovel {

// A pooled bubble of text on the screen over a figure's mouth. Empty text shows as "...".
class SpeechBubble : public Engine::Component, public IPooledElement {
public:
    Engine::Handle<Engine::Label> m_textMesh;
    Engine::Handle<UI::TransformTweenAnim> m_transformTweenAnim;
    Engine::Handle<UI::UIFollower> m_uiFollower;

    void Init(Engine::GameObject& mouthTransform);
    void SetText(const std::string& text);
    // Shows baseText now, then after `delay` seconds reveals textToTween after it letter by
    // letter over `time` seconds (rich-text tags appear whole).
    void SetText(const std::string& baseText, const std::string& textToTween, float time,
                 float delay);
    void Show(bool instant);
    void Hide(bool instant);

    void OnElementWasTakenFromPool() override {}
    void OnElementWasPutInPool() override {}
    void OnDestroy() override { m_textTween.Kill(); }

    // The first `visible` characters of the text (code points outside tags), the tags among
    // and right after them kept whole.
    static std::string RevealedPrefix(std::string_view text, std::size_t visible);
    static std::size_t VisibleLength(std::string_view text);

private:
    Engine::Tween m_textTween;
};

class SpeechBubblePool : public Pool<SpeechBubble, SpeechBubblePool> {};

// Names for figures of the world, one a line of the "nicknames" text (content/assets/
// nicknames.txt), read on first use.
class NicknameGenerator {
public:
    static std::string GetRandomNickname();
    static const std::vector<std::string>& NickNames();
    // Replaces the list with the lines of `text`, split at every line feed (a trailing one
    // gives an empty last entry).
    static void Load(std::string_view text);
    // Forgets the list, so the next use reads the file again.
    static void Reset();

private:
    static inline std::vector<std::string> m_nicknames;
    static inline bool m_initialized = false;
};

// Shows the figure's nickname in a speech bubble over `m_head` while it is in the world.
class WorkerNameTag : public Engine::Component {
public:
    Engine::Handle<Engine::GameObject> m_head;

    const std::string& nickname() const { return m_nickname; }
    SpeechBubble* bubble() const { return m_bubble.Get(); }

    void Start() override;
    void OnDestroy() override;

private:
    std::string m_nickname;
    Engine::Handle<SpeechBubble> m_bubble;
};

} // namespace Tovel
