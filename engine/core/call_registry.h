#pragma once

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Tovel::Engine {

// The operations of a class that authored data may call by name. Only what a class registers can
// be called; there is no open lookup. Unknown names are skipped without a message, because
// authored lists may name operations that a class does not have.
template <typename T>
class CallRegistry {
public:
    using Operation = void (T::*)();

    CallRegistry& Register(std::string name, Operation operation) {
        m_entries.emplace_back(std::move(name), operation);
        return *this;
    }

    // Calls the operation of that exact name; false when the class has none.
    bool Call(T& target, std::string_view name) const {
        for (const auto& [entryName, operation] : m_entries) {
            if (entryName == name) {
                (target.*operation)();
                return true;
            }
        }
        return false;
    }

    // Calls each named operation in list order.
    void CallAll(T& target, std::span<const std::string> names) const {
        for (const std::string& name : names) {
            Call(target, name);
        }
    }

    bool Has(std::string_view name) const {
        for (const auto& entry : m_entries) {
            if (entry.first == name) {
                return true;
            }
        }
        return false;
    }

private:
    std::vector<std::pair<std::string, Operation>> m_entries;
};

} // namespace Tovel::Engine
