/*
 * Makes the template for the tutorial's root object, using the name "TutorialManager" when the
 * given one is empty.
 */
#include "game/app/tutorial_manager.h"

#include "engine/core/game_object.h"

namespace Tovel {

Engine::Template TutorialManager::TemplateNamed(const std::string& templateName) {
    return Engine::Template(templateName.empty() ? std::string("TutorialManager") : templateName,
                            [](Engine::GameObject& root) { root.AddComponent<TutorialManager>(); });
}

} // namespace Tovel
