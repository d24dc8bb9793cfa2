/*
 * Blends the world poses of the weighted sources in a single pass, without summing the weights
 * first, and writes the result to the object's own transform.
 */
#include "engine/anim/parent_constraint.h"

#include "engine/core/game_object.h"

namespace Tovel::Engine {

void ParentConstraint::SetSourceTransform(std::size_t index, GameObject* source) {
    if (index < m_sources.size()) {
        m_sources[index].sourceTransform = source;
    }
}

void ParentConstraint::Apply() {
    if (!constraintActive) {
        return;
    }
    float total = 0.0f;
    Vector3 position;
    Quaternion rotation;
    for (const Source& source : m_sources) {
        const GameObject* object = source.sourceTransform.Get();
        // The negated comparison also skips a NaN weight, which would spoil the total.
        if (object == nullptr || !(source.weight > 0.0f)) {
            continue;
        }
        const Transform& t = object->GetTransform();
        const Vector3 p = t.TransformPoint(source.translationOffset);
        const Quaternion r = t.GetRotation() * source.rotationOffset;
        total += source.weight;
        // A running weighted mean: each source pulls by its share of the weight so far.
        const float share = source.weight / total;
        // Weights 1, 1 and 2 give shares 1, 1/2 and 1/2, which leaves the sources counting 1/4,
        // 1/4 and 1/2.
        position = Vector3::Lerp(position, p, share);
        // The first counted source is taken whole, as there is nothing to blend from yet.
        rotation = total == source.weight ? r : Quaternion::Slerp(rotation, r, share);
    }
    if (total > 0.0f) {
        GetTransform().SetPosition(position);
        GetTransform().SetRotation(rotation);
    }
}

} // namespace Tovel::Engine
