/*
 * Checks nicknames, the gradual reveal of tagged text in a speech bubble, and the name tag that a
 * worker wears on a bubble from a pool. The reveal is tested twice, first as plain functions that
 * cut a text after so many visible letters, then on a live bubble as time passes. The nickname
 * list is static and shared by all tests, so both fixtures reset it when they are destroyed.
 */
#include "engine/canvas/canvas_system.h"
#include "game/characters/speech_bubble.h"
#include "game/characters/task_worker.h"
#include "game/prefabs/worker_prefab.h"
#include "game/prefabs/world_displays_prefab.h"
#include "game/ui/canvas_builder.h"
#include "tests/game/world/work_spot_fixture.h"

#include <gtest/gtest.h>

namespace Tovel {
namespace {

class SpeechBubbleTest : public Testing::GameFixture {
protected:
    // Done in the destructor so that it also runs when a failed ASSERT leaves the test early;
    // otherwise the next test would find this one's names.
    ~SpeechBubbleTest() override { NicknameGenerator::Reset(); }

    SpeechBubble& MakeBubble() {
        Engine::CanvasSystem::Of(GetEngine()).SetScreenSize({1280, 720});
        Engine::GameObject& canvas =
            UI::MakeOverlayCanvas(GetEngine().CreateGameObject("Canvas"), 0);
        return *GetEngine()
                    .Instantiate(Prefabs::SpeechBubbleTemplate(), &canvas)
                    .GetComponent<SpeechBubble>();
    }
    static const std::string& Text(const SpeechBubble& bubble) {
        return bubble.m_textMesh.Get()->GetText();
    }
};

TEST_F(SpeechBubbleTest, NicknamesAreTheLinesOfTheirText) {
    NicknameGenerator::Load("Ann\nBo\n");
    EXPECT_EQ(NicknameGenerator::NickNames(), (std::vector<std::string>{"Ann", "Bo", ""}))
        << "a trailing line feed gives an empty last entry";
    NicknameGenerator::Load("Solo");
    // With one name in the list the random pick is known in advance.
    EXPECT_EQ(NicknameGenerator::GetRandomNickname(), "Solo");

    NicknameGenerator::Reset();
    const std::vector<std::string>& names = NicknameGenerator::NickNames();
    ASSERT_GE(names.size(), 8u) << "the game's own list";
    for (const std::string& name : names) {
        EXPECT_FALSE(name.empty());
    }
    for (int i = 0; i < 20; ++i) {
        const std::string name = NicknameGenerator::GetRandomNickname();
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    }
}

TEST_F(SpeechBubbleTest, RevealingKeepsTagsWholeAndLettersWhole) {
    struct Case {
        const char* text;
        std::size_t visible;
        const char* prefix;
    };
    // `visible` counts letters and spaces but not tags, and a count past the end gives the whole
    // text. A closing tag comes along with the last letter before it: 1 gives "<b>H", 2 gives
    // "<b>Hi</b>". The accented letter is two bytes but counts once, so 4 letters of that word are
    // 5 bytes.
    const Case cases[] = {
        {"Hello", 0, ""},
        {"Hello", 3, "Hel"},
        {"Hello", 9, "Hello"},
        {"<b>Hi</b> you", 1, "<b>H"},
        {"<b>Hi</b> you", 2, "<b>Hi</b>"},
        {"<b>Hi</b> you", 3, "<b>Hi</b> "},
        {"caf\xc3\xa9!", 4, "caf\xc3\xa9"},
        {"a < b", 3, "a <"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SpeechBubble::RevealedPrefix(c.text, c.visible), c.prefix)
            << c.text << " / " << c.visible;
    }
    EXPECT_EQ(SpeechBubble::VisibleLength("<b>Hi</b> you"), 6u);
    EXPECT_EQ(SpeechBubble::VisibleLength("caf\xc3\xa9"), 4u);
    // Counted are x, three spaces, a, the '<' and b: 7.
    EXPECT_EQ(SpeechBubble::VisibleLength("<i>x</i> a < b"), 7u) << "an unclosed '<' is a letter";
}

TEST_F(SpeechBubbleTest, EmptyTextShowsDotsAndATweenRevealsTheRestAfterItsDelay) {
    SpeechBubble& bubble = MakeBubble();
    bubble.SetText("");
    EXPECT_EQ(Text(bubble), "...");
    // The reveal waits 0.5 s and then takes 1 s, so it is read at 0.4 s (waiting), 1.0 s (half
    // done) and 1.6 s (finished).
    bubble.SetText("Hi ", "<b>there</b>", 1.0f, 0.5f);
    EXPECT_EQ(Text(bubble), "Hi ");
    Advance(0.4);
    EXPECT_EQ(Text(bubble), "Hi ") << "still waiting its delay";
    Advance(0.6);
    const std::string halfway = Text(bubble);
    // Between 6 and 15 bytes: at least one letter of the tagged word is shown, but not yet all of
    // it with its closing tag.
    EXPECT_GT(halfway.size(), std::string("Hi <b>").size());
    EXPECT_LT(halfway.size(), std::string("Hi <b>there</b>").size());
    Advance(0.6);
    EXPECT_EQ(Text(bubble), "Hi <b>there</b>");

    // A new text stops the running reveal.
    bubble.SetText("", "long text", 1.0f, 0.0f);
    bubble.SetText("Bye");
    bubble.SetText("Bye", "", 1.0f, 0.0f);
    // Longer than the 1 s reveal started above, so had that one survived, its text would be
    // showing by now.
    Advance(1.5);
    EXPECT_EQ(Text(bubble), "Bye");
}

class WorkerNameTagTest : public Testing::WorkSpotFixture {
protected:
    ~WorkerNameTagTest() override { NicknameGenerator::Reset(); }
};

TEST_F(WorkerNameTagTest, AWorkerWearsItsNicknameAndGivesTheBubbleBackWhenItGoes) {
    StartWorld({}, true);
    // Loaded before the worker exists, so it gets this name at whatever moment it draws one.
    NicknameGenerator::Load("Pip");
    TaskBehaviour& task = MakeTaskSpot({Testing::kSpotPlace, "Corn"});
    LayoutWorker layout;
    layout.position = Testing::kSpotPlace + Engine::Vector3{3.0f, 0.0f, 3.0f};
    Engine::GameObject& worker = MakeLayoutWorker(layout, task);
    Step(2);
    WorkerNameTag& tag = *worker.GetComponent<WorkerNameTag>();
    ASSERT_NE(tag.bubble(), nullptr);
    EXPECT_EQ(tag.nickname(), "Pip");
    EXPECT_EQ(tag.bubble()->m_textMesh.Get()->GetText(), "Pip");
    EXPECT_EQ(tag.bubble()->m_uiFollower.Get()->transformToFollow.Get(), tag.m_head.Get());
    // Taken while the worker holds its bubble. Comparing with this count keeps the check right
    // even if other bubbles are handed out.
    const std::size_t handedOut = SpeechBubblePool::Instance()->ActiveCount();

    // `worker` and `tag` must not be used after this; only the pool is read.
    Engine::Destroy(worker);
    Step(1);
    EXPECT_EQ(SpeechBubblePool::Instance()->ActiveCount(), handedOut - 1);
}

} // namespace
} // namespace Tovel
