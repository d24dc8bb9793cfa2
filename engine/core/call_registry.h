#pragma once

#include <functional>
#include <map>
#include <ranges>
#include <string>
#include <string_view>
#include <utility>

namespace Tovel::Engine {

// The operations of a class that authored data may call by name. Names outside the registry
// are skipped without a message (authored lists may name operations a class does not have);
// there is never an open lookup of arbitrary members.
//
//     static const CallRegistry<GameDatas>& GetCallRegistry() {
//         static const CallRegistry<GameDatas> registry = CallRegistry<GameDatas>()
//             .Register("UpdateSaveDatas", &GameDatas::UpdateSaveDatas);
//         return registry;
//     }
//
// Operations inherited from a base class register the same way (&Base::Operation).
template <typename T>
class CallRegistry {
public:
    template <typename Result, typename Owner>
    requires std::is_base_of_v<Owner, T> CallRegistry& Register(std::string name,
                                                                Result (Owner::*operation)()) {
        m_operations.insert_or_assign(std::move(name),
                                      [operation](T& target) { (target.*operation)(); });
        return *this;
    }
    template <typename Result, typename Owner>
    requires std::is_base_of_v<Owner, T> CallRegistry&
    Register(std::string name, Result (Owner::*operation)() const) {
        m_operations.insert_or_assign(std::move(name),
                                      [operation](T& target) { (target.*operation)(); });
        return *this;
    }

    bool Has(std::string_view name) const { return m_operations.find(name) != m_operations.end(); }

    // Calls the named operation; false (and nothing happens) for a name it does not know.
    bool Call(T& target, std::string_view name) const {
        const auto found = m_operations.find(name);
        if (found == m_operations.end()) {
            return false;
        }
        found->second(target);
        return true;
    }

private:
    std::map<std::string, std::function<void(T&)>, std::less<>> m_operations;
};

// A class whose operations authored lists may name.
template <typename T>
concept CallableByName = requires {
    { T::GetCallRegistry() } -> std::convertible_to<const CallRegistry<T>&>;
};

// Calls each named operation of the target's class in list order, skipping unknown names.
template <CallableByName T, std::ranges::input_range Names>
void CallReflectionFunctions(T& target, const Names& names) {
    const CallRegistry<T>& registry = T::GetCallRegistry();
    for (const auto& name : names) {
        registry.Call(target, std::string_view(name));
    }
}

} // namespace Tovel::Engine
