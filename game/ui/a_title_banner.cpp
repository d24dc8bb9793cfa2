/*
 * Reads a group of labels through its first entry and writes one text to the whole group.
 */
#include "game/ui/a_title_banner.h"

namespace Tovel::UI {

std::string ATitleBanner::FirstText(const std::vector<Engine::Handle<Engine::Label>>& labels) {
    if (labels.empty()) {
        return {};
    }
    const Engine::Label* first = labels.front().Get();
    return first != nullptr ? first->GetText() : std::string();
}

void ATitleBanner::SetAll(const std::vector<Engine::Handle<Engine::Label>>& labels,
                          const std::string& text) {
    for (const Engine::Handle<Engine::Label>& handle : labels) {
        // An empty handle is skipped; the labels after it still get the text.
        if (Engine::Label* label = handle.Get()) {
            label->SetText(text);
        }
    }
}

} // namespace Tovel::UI
