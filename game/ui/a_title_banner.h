#pragma once

#include "engine/canvas/label.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"

#include <string>
#include <vector>

namespace Tovel::UI {

// A title banner with show and hide animations. Every label of an array shows the same text.
class ATitleBanner : public Engine::Component {
public:
    float showDuration = 0.5f;
    float hideDuration = 0.5f;
    std::vector<Engine::Handle<Engine::Label>> m_titleTextArray;
    std::vector<Engine::Handle<Engine::Label>> m_levelTextArray;

    // The first label's text, or "" without one.
    std::string TitleTxt() const { return FirstText(m_titleTextArray); }
    void SetTitleTxt(const std::string& text) { SetAll(m_titleTextArray, text); }
    std::string LevelTxt() const { return FirstText(m_levelTextArray); }
    void SetLevelTxt(const std::string& text) { SetAll(m_levelTextArray, text); }

    virtual void ResetToHiddenAnimation() {}
    virtual void PlayShowAnimation(bool /*_instant*/) {}
    virtual void PlayHideAnimation(bool /*_instant*/) {}

protected:
    ATitleBanner() = default;

private:
    static std::string FirstText(const std::vector<Engine::Handle<Engine::Label>>& labels);
    static void SetAll(const std::vector<Engine::Handle<Engine::Label>>& labels,
                       const std::string& text);
};

} // namespace Tovel::UI
