#pragma once

#include "engine/tween/tween_system.h"
#include "tests/support/engine_fixture.h"

#include <string>
#include <vector>

namespace Tovel::Engine::TweenTesting {

// A fresh engine with its tween system, plus a journal of what callbacks ran.
class TweenFixture : public Testing::EngineFixture {
protected:
    TweenSystem& Tweens() { return TweenSystem::Of(GetEngine()); }

    // A float tween of `value` to `end`, linear unless the test sets an ease.
    Tween FloatTo(float& value, float end, float duration) {
        return Tweens()
            .To([&value] { return value; }, [&value](float v) { value = v; }, end, duration)
            .Easing(Ease::Linear);
    }

    // A callback that writes `entry` to the journal.
    std::function<void()> Note(std::string entry) {
        return [this, entry = std::move(entry)] {
            journal.push_back(entry);
        };
    }
    std::size_t Count(const std::string& entry) const {
        std::size_t count = 0;
        for (const std::string& e : journal) {
            count += e == entry ? 1 : 0;
        }
        return count;
    }

    std::vector<std::string> journal;
};

} // namespace Tovel::Engine::TweenTesting
