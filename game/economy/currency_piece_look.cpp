#include "game/economy/currency_piece_look.h"

#include "engine/core/game_object.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "game/app/application_manager.h"
#include "game/data/currency_asset.h"
#include "game/prefabs/currency_model_prefab.h"
#include "game/ui/ui_follower.h"

namespace Tovel {

const CurrencyAsset* ApplyCurrencyPieceLook(Engine::Transform& piece,
                                            const std::string& currencyType) {
    const CurrencyAsset* asset = ApplicationManager::assets().GetCurrencyAsset(currencyType);
    const bool flat =
        asset == nullptr || !asset->animationUseStackModel || asset->stackTemplateIs2DItem;
    piece.SetLocalScale(Engine::Vector3::One());
    // The currency's own model carries its colours; an unknown currency shows the plain ball. A
    // pooled piece may have shown another currency before.
    if (auto* filter = piece.GetGameObject().GetComponent<Engine::MeshFilter>()) {
        Engine::Engine& engine = piece.GetGameObject().GetEngine();
        filter->SetMesh(asset != nullptr ? Prefabs::CurrencyPieceMesh(engine, *asset)
                                         : Prefabs::PlainPieceMesh(engine));
        filter->SetStretch(Engine::Vector3::One());
    }
    if (auto* renderer = piece.GetGameObject().GetComponent<Engine::MeshRenderer>()) {
        renderer->SetColor(Engine::Color::White());
    }
    // Stack models are built upright with their own pose; a flat picture faces the camera.
    piece.SetRotation(flat ? UI::UIFollower::MainView().rotation : Engine::Quaternion::Identity());
    return asset;
}

} // namespace Tovel
