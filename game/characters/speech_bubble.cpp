/*
 * Fills pooled speech bubbles with text, at once or letter by letter, and hands out random
 * nicknames to figures. A name tag's Start draws a nickname, takes a bubble from the pool, aims it
 * at the head, writes the name and shows it; OnDestroy hands the bubble back. The letter-by-letter
 * reveal takes both its length and each cut from one walk over the text, so the two counts agree.
 * The nickname list is static, shared by all tags and filled on first use.
 */
#include "game/characters/speech_bubble.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/atomic_file.h"
#include "engine/tween/tween_system.h"
#include "game/data/game_assets_loader.h"

#include <cmath>

namespace Tovel {

namespace {

constexpr const char* kEmptyText = "...";

bool IsContinuation(char c) {
    // UTF-8 bytes after the first of a character have the form 10xxxxxx. In C3 A9 (é), C3 masks to
    // C0 and starts a character, while A9 masks to 80 and continues it.
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

} // namespace

// ---- SpeechBubble ----

void SpeechBubble::Init(Engine::GameObject& mouthTransform) {
    if (UI::UIFollower* follower = m_uiFollower.Get()) {
        // The pool hooks are empty, so a reused bubble would go on following its previous figure
        // without this.
        follower->transformToFollow = mouthTransform;
    }
}

void SpeechBubble::SetText(const std::string& text) {
    if (Engine::Label* label = m_textMesh.Get()) {
        label->SetText(text.empty() ? kEmptyText : text);
    }
}

void SpeechBubble::SetText(const std::string& baseText, const std::string& textToTween, float time,
                           float delay) {
    SetText(baseText);
    // An earlier reveal still running would keep writing its own text over this one.
    m_textTween.Kill();
    const std::size_t length = VisibleLength(textToTween);
    if (length == 0) {
        return;
    }
    m_textTween =
        Engine::Tweens::To([] { return 0.0f; },
                           [this, baseText, textToTween, length](float shown) {
                               // `shown` runs linearly from 0 to `length`, and floor holds a
                               // letter back until its whole number is reached: 4 letters over 2
                               // seconds appear one each half second. The strings are captured by
                               // copy because the tween outlives this call.
                               const auto count = static_cast<std::size_t>(
                                   std::clamp(std::floor(shown), 0.0f, static_cast<float>(length)));
                               if (Engine::Label* label = m_textMesh.Get()) {
                                   label->SetText(baseText + RevealedPrefix(textToTween, count));
                               }
                           },
                           static_cast<float>(length), time)
            .Easing(Engine::Ease::Linear)
            .Delay(std::max(delay, 0.0f))
            .BindTo(*this);
}

void SpeechBubble::Show(bool instant) {
    if (UI::TransformTweenAnim* anim = m_transformTweenAnim.Get()) {
        anim->Show(true, instant);
    }
}

void SpeechBubble::Hide(bool instant) {
    if (UI::TransformTweenAnim* anim = m_transformTweenAnim.Get()) {
        anim->Show(false, instant);
    }
}

namespace {

struct Reveal {
    // Bytes of the text up to the cut, and the characters shown in them.
    std::size_t end = 0;
    std::size_t shown = 0;
};

// Walks the text up to its `visible`-th shown character; a '<' that some '>' closes opens a
// tag, shown whole and not counted.
Reveal RevealUpTo(std::string_view text, std::size_t visible) {
    Reveal reveal;
    // An alias of the result's cut, so whichever way the loop ends, `end` is already right.
    std::size_t& i = reveal.end;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '<') {
            // A '<' that nothing closes falls through and counts as an ordinary character.
            const std::size_t close = text.find('>', i);
            if (close != std::string_view::npos) {
                i = close + 1;
                continue;
            }
        }
        if (!IsContinuation(c)) {
            // Tested at the first byte of the next character, before counting it, so a cut never
            // splits a multi-byte character and tags right behind the last shown one are included.
            // For "<b>Hi</b>", 1 visible gives "<b>H" and 2 gives the whole text.
            if (reveal.shown == visible) {
                break;
            }
            ++reveal.shown;
        }
        ++i;
    }
    return reveal;
}

} // namespace

std::size_t SpeechBubble::VisibleLength(std::string_view text) {
    // npos is a limit the count cannot reach, so the walk runs to the end of the text.
    return RevealUpTo(text, std::string_view::npos).shown;
}

std::string SpeechBubble::RevealedPrefix(std::string_view text, std::size_t visible) {
    return std::string(text.substr(0, RevealUpTo(text, visible).end));
}

// ---- NicknameGenerator ----

void NicknameGenerator::Load(std::string_view text) {
    m_nicknames.clear();
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        // On the last line `end` is npos; the oversized length is cut to what remains. "a\nb"
        // gives "a" and "b", and an empty text gives one empty name.
        m_nicknames.emplace_back(text.substr(start, end - start));
        if (end == std::string_view::npos) {
            break;
        }
        start = end + 1;
    }
    m_initialized = true;
}

void NicknameGenerator::Reset() {
    m_nicknames.clear();
    m_initialized = false;
}

const std::vector<std::string>& NicknameGenerator::NickNames() {
    if (!m_initialized) {
        const std::filesystem::path file = DefaultContentDirectory() / "assets" / "nicknames.txt";
        std::string text;
        if (!Engine::ReadWholeFile(file, text)) {
            Engine::Log::Warning(file.string() + " cannot be read; figures go without nicknames");
        }
        // Runs after a failed read too: it marks the list as loaded, so the file is not tried and
        // the warning not logged again until Reset.
        Load(text);
    }
    return m_nicknames;
}

std::string NicknameGenerator::GetRandomNickname() {
    const std::vector<std::string>& names = NickNames();
    if (names.empty()) {
        return {};
    }
    const int last = static_cast<int>(names.size()) - 1;
    // Relies on Range leaving out its upper bound: three names make it Range(0, 3), for indices 0
    // to 2.
    return names[static_cast<std::size_t>(
        Engine::Engine::Current().GetRandom().Range(0, last + 1))];
}

// ---- WorkerNameTag ----

void WorkerNameTag::Start() {
    // Drawn before the bubble is looked for, so nickname() is set even when there is no pool or no
    // bubble.
    m_nickname = NicknameGenerator::GetRandomNickname();
    SpeechBubblePool* pool = SpeechBubblePool::Instance();
    SpeechBubble* bubble = pool != nullptr ? pool->GetElement(nullptr) : nullptr;
    if (bubble == nullptr) {
        return;
    }
    m_bubble = bubble;
    // Without a head the bubble follows the figure's own object.
    bubble->Init(m_head ? *m_head.Get() : GetGameObject());
    bubble->SetText(m_nickname);
    bubble->Show(false);
}

void WorkerNameTag::OnDestroy() {
    if (SpeechBubblePool* pool = SpeechBubblePool::Instance()) {
        pool->HideElement(m_bubble.Get());
    }
}

} // namespace Tovel
