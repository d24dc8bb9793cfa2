#pragma once

namespace Tovel {

namespace Engine {
class GameObject;
struct Sprite;
} // namespace Engine
class ShopPanel;

namespace Prefabs {

// The shop page on the panel layer, authored inactive: its tabs, the rewarded-video and premium
// rows, the grid, the page arrows and dots, the random-unlock, free-money and home buttons.
ShopPanel& BuildShopPanel(Engine::GameObject& layer, const Engine::Sprite& round);

} // namespace Prefabs
} // namespace Tovel
