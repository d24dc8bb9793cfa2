/*
 * Links nodes into a tree and lets them share values by climbing parent pointers instead of
 * copying data down. Ownership runs downwards through the child list, while the bare parent
 * pointer set on attaching serves every lookup. Reads and removals begin at the asking node and
 * stop at the first holder of the key. Tree builds its graph once, evaluates it from the root on
 * each update, and answers with defaults while there is no root.
 */
#include "game/characters/behavior_tree/node.h"

#include "engine/core/engine.h"

#include <algorithm>

namespace Tovel::BehaviorTree {

Node::Node(Children children) {
    SetChildren(std::move(children));
}

Node& Node::Attach(std::unique_ptr<Node> child) {
    child->m_parent = this;
    m_children.push_back(std::move(child));
    return *m_children.back();
}

std::unique_ptr<Node> Node::Detach(Node& child) {
    const auto found = std::find_if(m_children.begin(), m_children.end(),
                                    [&child](const auto& entry) { return entry.get() == &child; });
    if (found == m_children.end()) {
        return nullptr;
    }
    // Ownership is taken out of the slot first, since erasing the slot while it still held the
    // child would destroy it.
    std::unique_ptr<Node> detached = std::move(*found);
    m_children.erase(found);
    detached->m_parent = nullptr;
    return detached;
}

void Node::SetChildren(Children children) {
    for (std::unique_ptr<Node>& child : children) {
        if (child != nullptr) {
            Attach(std::move(child));
        }
    }
}

// The first call fixes the answer, so it belongs after the graph is fully attached; a top found
// earlier is not searched for again.
Node& Node::root() {
    if (m_root == nullptr) {
        Node* top = this;
        while (top->m_parent != nullptr) {
            top = top->m_parent;
        }
        m_root = top;
    }
    return *m_root;
}

// Writes on this node alone, so a key also held by an ancestor is hidden from here down, not
// changed.
void Node::SetData(std::string_view key, std::any value) {
    m_dataContext.insert_or_assign(std::string(key), std::move(value));
}

const std::any* Node::GetData(std::string_view key) const {
    for (const Node* node = this; node != nullptr; node = node->m_parent) {
        if (const auto found = node->m_dataContext.find(key); found != node->m_dataContext.end()) {
            return &found->second;
        }
    }
    return nullptr;
}

// Removes one entry at most: the same key held higher up becomes visible again afterwards.
bool Node::ClearData(std::string_view key) {
    for (Node* node = this; node != nullptr; node = node->m_parent) {
        if (const auto found = node->m_dataContext.find(key); found != node->m_dataContext.end()) {
            node->m_dataContext.erase(found);
            return true;
        }
    }
    return false;
}

void Tree::StartTree() {
    if (m_root == nullptr) {
        m_root = SetupTree();
    }
}

void Tree::Update() {
    if (m_root != nullptr) {
        m_root->Evaluate();
    }
}

std::int32_t Tree::GetState() const {
    const std::any* value = m_root != nullptr ? m_root->GetData(Keys::state) : nullptr;
    // The pointer form of any_cast gives null on a type mismatch, so only a value stored as
    // exactly std::int32_t counts; any other type reads as 0.
    const std::int32_t* state = value != nullptr ? std::any_cast<std::int32_t>(value) : nullptr;
    return state != nullptr ? *state : 0;
}

float Tree::GetStateTimestamp() const {
    const std::any* value = m_root != nullptr ? m_root->GetData(Keys::stateTimestamp) : nullptr;
    // Only a stored float matches; a double would read as absent and give the current time.
    const float* timestamp = value != nullptr ? std::any_cast<float>(value) : nullptr;
    return timestamp != nullptr ? *timestamp : static_cast<float>(GetTime().GetTime());
}

} // namespace Tovel::BehaviorTree
