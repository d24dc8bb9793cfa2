#pragma once

#include "game/data/unlockable_content.h"

#include <functional>
#include <string_view>

namespace Tovel {

// Which names the drawing code knows, for the loader to report content that names another: a
// slip of the pen there would show as a grey disc or the default look instead of failing.
// Each test left empty is not made.
struct LookNames {
    // A sprite's shape ("coin", "corn_outline").
    std::function<bool(std::string_view)> icon;
    // A plant visual's model ("daisy").
    std::function<bool(std::string_view)> plantModel;
    // A content's contentToLoad: an outfit, a haircut or an accessory, by the content's type.
    std::function<bool(UnlockableContentType, std::string_view)> content;
};

} // namespace Tovel
