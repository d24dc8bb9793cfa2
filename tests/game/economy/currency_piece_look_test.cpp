/*
 * Checks that a single pooled piece can be switched from currency to currency in place.
 * ApplyCurrencyPieceLook runs on the same transform several times in a row, and after each call
 * the mesh, stretch and tint are read back through the filter and renderer fetched at the start,
 * so anything left from the previous look would show.
 */
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "game/app/application_manager.h"
#include "game/data/currency_asset.h"
#include "game/economy/currency_piece_look.h"
#include "game/prefabs/currency_model_prefab.h"
#include "game/prefabs/low_poly_models.h"
#include "tests/support/game_fixture.h"

#include <gtest/gtest.h>

namespace Tovel {
namespace {

class CurrencyPieceLookTest : public Testing::GameFixture {
protected:
    CurrencyPieceLookTest() {
        CreateApplicationManager();
        Boot();
    }
};

TEST_F(CurrencyPieceLookTest, APooledPieceTakesEachCurrencysModelInTurn) {
    Engine::GameObject& piece = GetEngine().CreateGameObject("Piece");
    Engine::MeshRenderer& renderer =
        Prefabs::LowPoly::AddModel(piece, Prefabs::PlainPieceMesh(GetEngine()));
    Engine::MeshFilter& filter = *piece.GetComponent<Engine::MeshFilter>();
    // A look left over from an earlier use must not carry over.
    filter.SetStretch({0.3f, 0.3f, 0.3f});
    renderer.SetColor({1, 0, 0, 1});

    const GameAssets& assets = ApplicationManager::assets();
    struct Case {
        const char* currency;
        bool known;
    };
    std::vector<Engine::MeshId> shown;
    // The unknown name sits between known ones, so the run covers both falling back to the plain
    // mesh and coming back from it to a currency's own model.
    for (const Case c : {Case{"Corn", true}, Case{"Soft", true}, Case{"Gem", true},
                         Case{"NoSuchCurrency", false}, Case{"Tomato", true}}) {
        const CurrencyAsset* asset = ApplyCurrencyPieceLook(piece.GetTransform(), c.currency);
        EXPECT_EQ(asset != nullptr, c.known) << c.currency;
        // The asset lookup is dereferenced only for known currencies, because the unknown name has
        // no asset to take a mesh from.
        const Engine::MeshId expected =
            c.known ? Prefabs::CurrencyPieceMesh(GetEngine(), *assets.GetCurrencyAsset(c.currency))
                    : Prefabs::PlainPieceMesh(GetEngine());
        EXPECT_EQ(filter.GetMesh(), expected) << c.currency;
        EXPECT_EQ(filter.GetStretch(), Engine::Vector3::One()) << c.currency;
        EXPECT_EQ(renderer.GetProperties().tint, Engine::Color::White())
            << c.currency << ": the model carries its own colours";
        if (c.known) {
            shown.push_back(filter.GetMesh());
        }
    }
    // Four currencies, four different models.
    for (std::size_t i = 0; i < shown.size(); ++i) {
        // Starting at i + 1 skips comparing an entry with itself.
        for (std::size_t j = i + 1; j < shown.size(); ++j) {
            EXPECT_NE(shown[i], shown[j]) << i << " " << j;
        }
    }
}

} // namespace
} // namespace Tovel
