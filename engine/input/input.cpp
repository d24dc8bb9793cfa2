/*
 * Turns fed key, button, stick and pointer events into the state one frame reads. NewFrame clears
 * the last frame's edges and drops finished touches, and the Feed methods then record what
 * changed, so it has to run before the frame's events. Keys and buttons share Press for their
 * edges, while pointer events find their touch through FindTouch and finish it through EndTouch.
 * m_touches and m_slots grow and shrink together, so one index serves both.
 */
#include "engine/input/input.h"

#include <cmath>

namespace Tovel::Engine {
namespace {

float KeyAxis(bool negative, bool positive) {
    return (positive ? 1.0f : 0.0f) - (negative ? 1.0f : 0.0f);
}

// A tie goes to the keys. Opposite keys cancel to 0, so the stick then decides: keys 0 and stick
// -0.4 give -0.4.
float Combine(float keys, float stick) {
    return Maths::Clamp(std::fabs(stick) > std::fabs(keys) ? stick : keys, -1.0f, 1.0f);
}

// Indexed by Key, so the order must match the enum: KeyFromName casts the position found here
// straight to a Key.
constexpr std::array<std::string_view, static_cast<std::size_t>(Key::Count)> KeyNames{
    "LeftArrow", "RightArrow", "UpArrow", "DownArrow", "W",   "A",  "S",
    "D",         "Escape",     "Space",   "Enter",     "F11", "F9", "F10"};

bool SameLetters(std::string_view a, std::string_view b) {
    const auto lower = [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    };
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

} // namespace

std::optional<Key> KeyFromName(std::string_view name) {
    for (std::size_t i = 0; i < KeyNames.size(); ++i) {
        if (SameLetters(name, KeyNames[i])) {
            return static_cast<Key>(i);
        }
    }
    return std::nullopt;
}

// Key::Count, or any value past the table, gives an empty name.
std::string_view KeyName(Key key) {
    const auto index = static_cast<std::size_t>(key);
    return index < KeyNames.size() ? KeyNames[index] : std::string_view{};
}

float Input::GetAxisRaw(std::string_view axis) const {
    if (axis == "Horizontal") {
        const bool left = GetKey(Key::LeftArrow) || GetKey(Key::A);
        const bool right = GetKey(Key::RightArrow) || GetKey(Key::D);
        return Combine(KeyAxis(left, right), m_stick.x);
    }
    if (axis == "Vertical") {
        const bool down = GetKey(Key::DownArrow) || GetKey(Key::S);
        const bool up = GetKey(Key::UpArrow) || GetKey(Key::W);
        return Combine(KeyAxis(down, up), m_stick.y);
    }
    return 0.0f;
}

void Input::NewFrame() {
    for (ButtonState& s : m_keys) {
        s.down = s.up = false;
    }
    for (ButtonState& s : m_buttons) {
        s.down = s.up = false;
    }
    // Compacts both lists in place. kept never passes i, so no unread entry is overwritten, and
    // the touches keep the order they went down in.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < m_touches.size(); ++i) {
        Touch& t = m_touches[i];
        TouchSlot& slot = m_slots[i];
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
            continue;
        }
        // The tap's Began was readable last frame, so its held-back end shows now; the next
        // NewFrame removes it.
        if (slot.endPending) {
            t.phase = slot.endPhase;
            slot.endPending = false;
        } else {
            t.phase = TouchPhase::Stationary;
        }
        t.deltaPosition = {};
        m_touches[kept] = t;
        m_slots[kept] = slot;
        ++kept;
    }
    m_touches.resize(kept);
    m_slots.resize(kept);
}

// Sets an edge only when held changes, so a repeated down from a key that is already held does not
// read as a new press. A press and release within one frame leave both down and up set, with held
// false.
void Input::Press(ButtonState& s, bool down) {
    if (down && !s.held) {
        s.down = true;
    } else if (!down && s.held) {
        s.up = true;
    }
    s.held = down;
}

void Input::FeedKey(Key key, bool down) {
    if (key == Key::Count) {
        return;
    }
    Press(m_keys[Index(key)], down);
}

void Input::FeedGamepadButton(GamepadButton button, bool down) {
    if (button == GamepadButton::Count) {
        return;
    }
    Press(m_buttons[Index(button)], down);
}

void Input::FeedGamepadStick(Vector2 stick) {
    const auto clean = [](float v) {
        return std::isfinite(v) ? Maths::Clamp(v, -1.0f, 1.0f) : 0.0f;
    };
    stick = {clean(stick.x), clean(stick.y)};
    // Radial dead zone, rescaled so the stick still reaches 1 at the rim.
    const float m = stick.Magnitude();
    // Also keeps a zero magnitude away from the division by m below.
    if (m < StickDeadZone) {
        m_stick = {};
        return;
    }
    // With the dead zone at 0.2, a magnitude of 0.6 becomes (0.6 - 0.2) / 0.8 = 0.5. A corner such
    // as (1, 1) has magnitude 1.41 and is clamped to 1.
    const float scaled = Maths::Clamp01((m - StickDeadZone) / (1.0f - StickDeadZone));
    m_stick = stick / m * scaled;
}

// Passes over finished touches, which stay listed until NewFrame, so a finger that lifted and came
// down again gets a fresh entry.
Touch* Input::FindTouch(int fingerId, std::size_t* index) {
    for (std::size_t i = 0; i < m_touches.size(); ++i) {
        if (m_touches[i].fingerId == fingerId && m_touches[i].phase != TouchPhase::Ended &&
            m_touches[i].phase != TouchPhase::Canceled) {
            if (index != nullptr) {
                *index = i;
            }
            return &m_touches[i];
        }
    }
    return nullptr;
}

void Input::FeedPointerDown(int fingerId, Vector2 position) {
    if (FindTouch(fingerId) != nullptr) {
        // A down without the up before it (events lost): treat as a move of the same finger.
        FeedPointerMove(fingerId, position);
        return;
    }
    m_touches.push_back({fingerId, TouchPhase::Began, position, {}});
    m_slots.push_back({});
}

void Input::FeedPointerMove(int fingerId, Vector2 position) {
    Touch* t = FindTouch(fingerId);
    if (t == nullptr) {
        return;
    }
    // Adds up over the frame: moves from x 10 to 14 to 20 leave a delta of 10.
    t->deltaPosition += position - t->position;
    t->position = position;
    // A touch that moves in the frame it went down must still read Began there.
    if (t->phase != TouchPhase::Began) {
        t->phase = TouchPhase::Moved;
    }
}

void Input::EndTouch(int fingerId, TouchPhase phase, const Vector2* position) {
    std::size_t i = 0;
    Touch* t = FindTouch(fingerId, &i);
    if (t == nullptr) {
        return;
    }
    if (position != nullptr) {
        t->deltaPosition += *position - t->position;
        t->position = *position;
    }
    // Writing the end phase now would hide Began from this frame, so the slot keeps it for the
    // next NewFrame.
    if (t->phase == TouchPhase::Began) {
        m_slots[i].endPending = true;
        m_slots[i].endPhase = phase;
        return;
    }
    t->phase = phase;
}

void Input::FeedPointerUp(int fingerId, Vector2 position) {
    EndTouch(fingerId, TouchPhase::Ended, &position);
}

void Input::FeedPointerCancel(int fingerId) {
    EndTouch(fingerId, TouchPhase::Canceled, nullptr);
}

void Input::FeedReleaseAll() {
    for (std::size_t k = 0; k < m_keys.size(); ++k) {
        Press(m_keys[k], false);
    }
    for (std::size_t b = 0; b < m_buttons.size(); ++b) {
        Press(m_buttons[b], false);
    }
    m_stick = {};
    // Cancelling changes phases but erases nothing, so the indices hold during the loop.
    for (std::size_t i = 0; i < m_touches.size(); ++i) {
        FeedPointerCancel(m_touches[i].fingerId);
    }
}

} // namespace Tovel::Engine
