#pragma once

#include <functional>
#include <string>
#include <utility>

namespace Tovel::Engine {

class GameObject;

// A recipe for a fresh object tree: the root is created with the template's name, then the
// builder fills it (components, children). Engine::Instantiate runs it; no lifecycle hook runs
// until the whole tree is built.
class Template {
public:
    using Builder = std::function<void(GameObject& root)>;

    Template() = default;
    Template(std::string name, Builder builder)
        : m_name(std::move(name)), m_builder(std::move(builder)) {}

    const std::string& GetName() const { return m_name; }
    explicit operator bool() const { return static_cast<bool>(m_builder); }
    void Build(GameObject& root) const {
        if (m_builder) {
            m_builder(root);
        }
    }

private:
    std::string m_name;
    Builder m_builder;
};

} // namespace Tovel::Engine
