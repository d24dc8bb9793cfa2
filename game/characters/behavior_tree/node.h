#pragma once

#include "engine/core/component.h"

#include <any>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Tovel::BehaviorTree {

enum class NodeState : std::int32_t { RUNNING = 0, SUCCESS = 1, FAILURE = 2 };

// Keys of the data the leaves share on the root.
namespace Keys {
inline constexpr std::string_view destinationPoint = "destinationPoint";
inline constexpr std::string_view targetTask = "targetTask";
inline constexpr std::string_view state = "state";
inline constexpr std::string_view stateTimestamp = "stateTimestamp";
} // namespace Keys

// A node of a behaviour tree: it owns its children and keeps a data context that the nodes
// below it read through GetData. Evaluate stores the result in m_state and returns it.
class Node {
public:
    using Children = std::vector<std::unique_ptr<Node>>;

    Node() = default;
    explicit Node(Children children);
    virtual ~Node() = default;
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    virtual NodeState Evaluate() { return NodeState::FAILURE; }
    virtual bool IsFlowNode() const { return false; }

    Node& Attach(std::unique_ptr<Node> child);
    // The child, handed back to the caller with no parent; null when it is not a child.
    std::unique_ptr<Node> Detach(Node& child);
    void SetChildren(Children children);

    Node* Parent() const { return m_parent; }
    const Children& GetChildren() const { return m_children; }
    bool HasChildren() const { return !m_children.empty(); }
    NodeState state() const { return m_state; }
    // The topmost ancestor, found once and kept; a node without parent is its own root.
    Node& root();

    void SetData(std::string_view key, std::any value);
    // This node's value first (even an empty one), then the nearest ancestor's; null when no
    // node up the chain holds the key.
    const std::any* GetData(std::string_view key) const;
    // Removes the key here, else from the nearest ancestor holding it; false when none does.
    bool ClearData(std::string_view key);

protected:
    Children m_children;
    NodeState m_state = NodeState::RUNNING;

private:
    Node* m_parent = nullptr;
    Node* m_root = nullptr;
    std::map<std::string, std::any, std::less<>> m_dataContext;
};

// Children for a node's constructor: MakeChildren(std::make_unique<A>(...), ...).
template <typename... T>
Node::Children MakeChildren(std::unique_ptr<T>... nodes) {
    Node::Children children;
    children.reserve(sizeof...(nodes));
    (children.push_back(std::move(nodes)), ...);
    return children;
}

// A behaviour as a component: the subclass builds its graph once in SetupTree, on the first
// StartTree; from then on the root is evaluated every frame.
class Tree : public Engine::Component {
public:
    void StartTree();
    Node* root() const { return m_root.get(); }
    // The root's "state", or 0 without a root or a value.
    std::int32_t GetState() const;
    // The root's "stateTimestamp", or the current game time without a root or a value.
    float GetStateTimestamp() const;

    void Update() override;

protected:
    virtual std::unique_ptr<Node> SetupTree() = 0;

private:
    std::unique_ptr<Node> m_root;
};

} // namespace Tovel::BehaviorTree
