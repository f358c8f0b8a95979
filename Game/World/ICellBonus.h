#pragma once
// Base of the bonuses a cell can carry; copied member-wise when handed out.
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>

#include "Engine/Reflection/TypeName.h"

class ICellBonus {
public:
    virtual ~ICellBonus() = default;

    virtual std::unique_ptr<ICellBonus> Clone() const = 0;
    // A copy, or none with an error when the bonus cannot copy itself.
    std::unique_ptr<ICellBonus> CreateCopy() const;

    template <class T>
    T* Get() {
        return dynamic_cast<T*>(this);
    }
    template <class T>
    bool IsType() const {
        return typeid(*this) == typeid(T);
    }

    // The bonus type's name with every "Cell" removed; "None" for no bonus.
    static std::string GetBonusTypename(const ICellBonus* bonus);
    static std::string GetBonusTypename(std::string_view typeName);
    template <class T>
    static std::string GetBonusTypename() {
        return GetBonusTypename(Engine::TypeNameOf<T>());
    }
};

// Marks the city's position on the map; it carries nothing.
class CityPosition {};
