#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

#include <cstddef>
#include <vector>

namespace Tovel::Engine {

class GameObject;

// Keeps its object posed as if it were a child of its sources: each late update, while active,
// the object takes the weighted pose of every source with a weight above 0, each source's pose
// carried by its own offsets (given in the source's space). Sources that are gone or weigh
// nothing are skipped; with none left the object stays where it is.
class ParentConstraint final : public Component {
public:
    struct Source {
        Handle<GameObject> sourceTransform;
        float weight = 1.0f;
        Vector3 translationOffset;
        Quaternion rotationOffset;
    };

    bool constraintActive = true;

    std::size_t GetSourceCount() const { return m_sources.size(); }
    const Source& GetSource(std::size_t index) const { return m_sources.at(index); }
    void AddSource(const Source& source) { m_sources.push_back(source); }
    // Replaces the source's transform, keeping its weight and offsets; out of range does nothing.
    void SetSourceTransform(std::size_t index, GameObject* source);

    // Poses the object now; the late update does the same each frame.
    void Apply();
    void LateUpdate() override { Apply(); }

private:
    std::vector<Source> m_sources;
};

} // namespace Tovel::Engine
