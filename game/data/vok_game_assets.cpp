/*
 * Finds buffs by type through pointers into the list, so Initialize must run again after the list
 * changes.
 */
#include "game/data/vok_game_assets.h"

namespace Tovel {

void VokGameAssets::Initialize() {
    buffAssetDictionary.clear();
    for (const BuffAsset& buff : buffAssetList) {
        buffAssetDictionary[buff.type] = &buff;
    }
}

const BuffAsset* VokGameAssets::GetBuffAsset(BuffType type) const {
    const auto it = buffAssetDictionary.find(type);
    return it == buffAssetDictionary.end() ? nullptr : it->second;
}

} // namespace Tovel
