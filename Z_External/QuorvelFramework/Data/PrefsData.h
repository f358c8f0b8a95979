#pragma once
// Typed variables kept in the preference store under their own names. A variable reads its stored value
// once, when it is created, and registers under its name; callers change the value and call Save.
// Text forms (the preference format): booleans as 1/0, 64-bit integers as decimal text, vectors and colours
// as their components joined by ":", arrays and lists as one text in which every cell is followed by "|".
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "Engine/Math/Color.h"
#include "Engine/Math/Vector2.h"
#include "Engine/Math/Vector3.h"

namespace Quorvel::Data {

class PrefsData {
public:
    class IPrefsVar {
    public:
        IPrefsVar(std::string name, std::type_index type);
        virtual ~IPrefsVar();
        IPrefsVar(const IPrefsVar&) = delete;
        IPrefsVar& operator=(const IPrefsVar&) = delete;

        // Writes the value to the store without flushing; a refused variable writes nothing.
        void Apply() {
            if (registered) ApplyValue();
        }
        void Save();
        void Release();

        const std::string& VarName() const { return name; }
        std::type_index VarType() const { return type; }
        bool IsBinded() const { return isBinded; }
        // False for a variable refused because another of its name was live: it holds nothing.
        bool IsRegistered() const { return registered; }

    protected:
        virtual void ApplyValue() = 0;
        // Whether this variable should read its stored value: registered, and the store has one.
        bool ShouldLoad() const { return registered && HaveSavedValue(*this); }

    private:
        std::string name;
        std::type_index type;
        bool isBinded = false;
        bool registered = false;
    };

    template <class T>
    class PrefsVar : public IPrefsVar {
    public:
        T value{};
        PrefsVar(std::string varName, T defaultValue) : IPrefsVar(std::move(varName), typeid(T)) {
            if (!IsRegistered()) return;
            value = ShouldLoad() ? LoadValuePrefs<T>(VarName(), defaultValue) : std::move(defaultValue);
        }

    protected:
        void ApplyValue() override { PrefsData::ApplyValue(VarName(), value); }
    };

    // The cells an array or list variable writes: none while it holds nothing (no copy either way).
    template <class T>
    static const std::vector<T>& CellsOf(const std::optional<std::vector<T>>& cells) {
        static const std::vector<T> none;
        return cells ? *cells : none;
    }

    template <class T>
    class PrefsArray : public IPrefsVar {
    public:
        std::optional<std::vector<T>> array;
        PrefsArray(std::string arrayName, std::optional<std::vector<T>> defaultValue)
            : IPrefsVar(std::move(arrayName), typeid(std::vector<T>)) {
            if (!IsRegistered()) return;
            if (ShouldLoad())
                array = LoadArrayPrefs<T>(VarName(), defaultValue ? *defaultValue : std::vector<T>{});
            else
                array = std::move(defaultValue);
        }

    protected:
        void ApplyValue() override { PrefsData::ApplyArray(VarName(), CellsOf(array)); }
    };

    template <class T>
    class PrefsList : public IPrefsVar {
    public:
        std::optional<std::vector<T>> list;
        PrefsList(std::string arrayName, std::optional<std::vector<T>> defaultValue = std::nullopt)
            : IPrefsVar(std::move(arrayName), typeid(std::vector<T>)) {
            if (!IsRegistered()) return;
            std::vector<T> fallback = defaultValue ? std::move(*defaultValue) : std::vector<T>{};
            list = ShouldLoad() ? LoadArrayPrefs<T>(VarName(), fallback) : std::move(fallback);
        }

    protected:
        void ApplyValue() override { PrefsData::ApplyArray(VarName(), CellsOf(list)); }
    };

    static inline bool saveInPrefsStore = true;
    static inline std::string cellArraySeparator = "|";

    static void RegisterVariable(IPrefsVar& variable);
    static void UnbindVariable(IPrefsVar& variable);
    static bool IsRegistered(const IPrefsVar& variable);
    static bool HaveSavedValue(const IPrefsVar& variable);
    static void SaveAll();
    static void SavePrefsStore();
    static void LoadData();

    template <class T>
    static void ApplyValue(const std::string& name, const T& value) {
        if (saveInPrefsStore) SaveValuePrefs(name, value);
    }
    template <class T>
    static void ApplyArray(const std::string& name, const std::vector<T>& cells) {
        if (saveInPrefsStore) SaveArrayPrefs(name, cells);
    }
    template <class T>
    static void SaveValuePrefs(const std::string& name, const T& value);
    template <class T>
    static void SaveArrayPrefs(const std::string& name, const std::vector<T>& cells);
    // A stored text that does not parse is reported and gives `fallback`.
    template <class T>
    static T LoadValuePrefs(const std::string& name, const T& fallback);
    template <class T>
    static std::vector<T> LoadArrayPrefs(const std::string& name, const std::vector<T>& fallback);

    // The text forms of a single value or a cell.
    template <class T>
    static std::string Serialize(const T& value);
    template <class T>
    static bool Deserialize(std::string_view text, T& out);

    static int registeredCount();

private:
    static std::unordered_map<std::string, IPrefsVar*>& Variables();
    static void SetInt(const std::string& name, int value);
    static void SetFloat(const std::string& name, float value);
    static void SetString(const std::string& name, const std::string& value);
    static int GetInt(const std::string& name);
    static float GetFloat(const std::string& name);
    static std::string GetString(const std::string& name);
    static void ReportUnparsable(const std::string& name, const std::string& text);
};

using PrefsInt = PrefsData::PrefsVar<int32_t>;
using PrefsBool = PrefsData::PrefsVar<bool>;
using PrefsFloat = PrefsData::PrefsVar<float>;
using PrefsString = PrefsData::PrefsVar<std::string>;
using PrefsLong = PrefsData::PrefsVar<int64_t>;
using PrefsVector3 = PrefsData::PrefsVar<Engine::Vector3>;
using PrefsVector2 = PrefsData::PrefsVar<Engine::Vector2>;
using PrefsColor = PrefsData::PrefsVar<Engine::Color>;
using PrefsArrayInt = PrefsData::PrefsArray<int32_t>;
using PrefsArrayBool = PrefsData::PrefsArray<bool>;
using PrefsArrayFloat = PrefsData::PrefsArray<float>;
using PrefsArrayString = PrefsData::PrefsArray<std::string>;
using PrefsArrayLong = PrefsData::PrefsArray<int64_t>;
using PrefsArrayVector3 = PrefsData::PrefsArray<Engine::Vector3>;
using PrefsArrayVector2 = PrefsData::PrefsArray<Engine::Vector2>;
using PrefsArrayColor = PrefsData::PrefsArray<Engine::Color>;
using PrefsListInt = PrefsData::PrefsList<int32_t>;
using PrefsListBool = PrefsData::PrefsList<bool>;
using PrefsListFloat = PrefsData::PrefsList<float>;
using PrefsListString = PrefsData::PrefsList<std::string>;
using PrefsListLong = PrefsData::PrefsList<int64_t>;
using PrefsListVector3 = PrefsData::PrefsList<Engine::Vector3>;
using PrefsListVector2 = PrefsData::PrefsList<Engine::Vector2>;
using PrefsListColor = PrefsData::PrefsList<Engine::Color>;

}  // namespace Quorvel::Data

#include "Z_External/QuorvelFramework/Data/PrefsData.inl"
