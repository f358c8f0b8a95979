#pragma once
// A settings asset of named, typed values made at run time: code creates a value under a name with its
// type and reads it back by name and type. A duplicate name, a missing name or a read with another type
// is logged as an error; the reads then give the type's empty value.
#include <any>
#include <string>
#include <typeindex>
#include <vector>

#include "Engine/Core/Object.h"
#include "Z_External/QuorvelFramework/Log.h"
#include "Z_External/QuorvelFramework/TypeNames.h"

namespace Quorvel::Utils {

class ObjectContainerScriptableObject : public Engine::Object {
public:
    class Variable {
    public:
        // A variable of type M holding a new default M.
        template <class M>
        static Variable Of(std::string name) {
            Variable v;
            v.name = std::move(name);
            v.variableType = typeid(M);
            v.typeName = ::Quorvel::detail::TypeName<M>();
            v.value = M{};
            return v;
        }

        const std::string& Name() const { return name; }
        std::type_index Type() const { return variableType; }
        const std::string& TypeName() const { return typeName; }

    private:
        friend class ObjectContainerScriptableObject;
        Variable() = default;

        std::string name;
        std::type_index variableType = typeid(void);
        std::string typeName;
        std::any value;
    };

    bool ValueExist(const std::string& name) const { return Find(name) != nullptr; }

    template <class M>
    void CreateValue(const std::string& name, M value) {
        if (ValueExist(name)) {
            Report("Value with name " + name + " already exist");
            return;
        }
        Variable v = Variable::Of<M>(name);
        v.value = std::move(value);
        variables.push_back(std::move(v));
    }

    template <class M>
    M GetValue(const std::string& name) const {
        const Variable* v = Find(name);
        if (!v) {
            Report("Unable to find data : " + name);
            return M{};
        }
        if (v->variableType != typeid(M)) {
            Report("Incoherent type (" + ::Quorvel::detail::TypeName<M>() + "!=" + v->typeName +
                   ") for the data : " + name);
            return M{};
        }
        const M* value = std::any_cast<M>(&v->value);
        return value ? *value : M{};
    }

    const std::vector<Variable>& Variables() const { return variables; }

private:
    const Variable* Find(const std::string& name) const {
        for (const Variable& v : variables)
            if (v.name == name) return &v;
        return nullptr;
    }
    void Report(const std::string& message) const {
        Log::LogMsg(Log::MsgType::Error, "ObjectContainerScriptableObject", message, this);
    }

    std::vector<Variable> variables;
};

}  // namespace Quorvel::Utils
