/*
 * Turns a JSON data file into live objects: a scene's list of roots, a single template or one
 * asset. Reader first builds everything and fills the plain fields, putting each reference it
 * meets on a pending list, and resolves that list once the whole file exists, so references may
 * point forward. The first error is kept and stops the work; Run then destroys what was built, so
 * a caller gets either the complete result or an error text. The public functions differ in where
 * the JSON comes from and all end in Reader::Run.
 */
#include "Engine/Data/DataFileReader.h"

#include <fstream>
#include <sstream>
#include <unordered_map>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Console.h"
#include "Engine/Core/Layers.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/Transform.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Data/LeftOutTypes.h"
#include "Engine/Data/ProjectSettings.h"
#include "Engine/Resources/Resources.h"
#include "Engine/Serialization/JsonCodec.h"

namespace Engine {
namespace {

// A function-local static exists from its first use, so a check can be set even while other static
// objects are still being constructed.
std::unordered_map<std::type_index, DataFileReader::AssetCheck>& AssetChecks() {
    static std::unordered_map<std::type_index, DataFileReader::AssetCheck> checks;
    return checks;
}

// A reference read but not yet resolved. The value points into the JSON document, which must
// therefore outlive Run; the three strings serve only the error message.
struct PendingReference {
    RefSlot slot;
    const Json* value;
    std::string objectPath;
    std::string component;
    std::string field;
};

// Holds the state of reading one file. The error string doubles as the stop flag: the build steps
// test it and do no more once it is set.
class Reader {
public:
    Reader(std::string file) : file(std::move(file)) {}

    DataFileResult Run(const Json& document, const std::string& defaultName) {
        DataFileResult result;
        if (!document.is_object()) {
            // The members are tried in this order, so a document with "objects" is a scene even if
            // it also holds "template" or "type".
            Fail("", "", "", "the file must hold an object");
        } else if (auto objects = document.find("objects"); objects != document.end()) {
            if (!objects->is_array())
                Fail("", "", "", "\"objects\" must be an array");
            else
                for (const Json& object : *objects) Build(object, nullptr, "", "GameObject", result.roots);
        } else if (auto tpl = document.find("template"); tpl != document.end()) {
            // A template without a "name" takes the default name passed in, whereas unnamed scene
            // objects and children are called "GameObject".
            Build(*tpl, nullptr, "", defaultName, result.roots);
        } else if (document.contains("type")) {
            result.asset = BuildAsset(document, defaultName);
        } else {
            Fail("", "", "", "expected \"objects\" (scene), \"template\" or \"type\" (asset)");
        }
        // Must follow the whole build, since byPath is complete only then, and is skipped after an
        // error, when a slot may belong to a component that was already destroyed.
        if (error.empty()) ResolveReferences();
        if (!error.empty()) {
            // Only parentless objects are listed in roots; their children are destroyed along with
            // them.
            for (GameObject* root : result.roots) DestroyImmediate(root);
            result.roots.clear();
            result.asset.reset();
            result.error = error;
        }
        return result;
    }

private:
    void Fail(const std::string& objectPath, const std::string& component, const std::string& field,
              const std::string& message) {
        // Keeps the first failure, which is the cause; later ones may only follow from it.
        if (!error.empty()) return;
        // Empty parts are left out, so a full message reads: Data file 'a.json', object
        // 'Root/Arm', component X, field 'target': reason.
        error = "Data file '" + file + "'";
        if (!objectPath.empty()) error += ", object '" + objectPath + "'";
        if (!component.empty()) error += ", " + component;
        if (!field.empty()) error += ", field '" + field + "'";
        error += ": " + message;
    }

    // A fresh strict context whose references wait until every object of the file exists.
    JsonContext Context(const std::string& objectPath, const std::string& component) {
        JsonContext ctx;
        ctx.strict = true;
        // The paths are captured by value because the callback outlives this function's arguments.
        // It only records the reference and leaves the slot unfilled for now.
        ctx.readReference = [this, objectPath, component](const Json& value, const RefSlot& slot,
                                                          const std::string& where) {
            pending.push_back({slot, &value, objectPath, component, where});
        };
        return ctx;
    }

    void ReadMember(const Json& value, auto& target, const std::string& objectPath, const char* member) {
        JsonContext ctx = Context(objectPath, "");
        // Puts the member's name into the context, so that an error names for example
        // "transform.position" as its field.
        ctx.PushMember(member);
        detail::ReadValue(target, value, ctx);
        if (ctx.failed()) Fail(objectPath, "", ctx.errorField(), ctx.errorMessage());
    }

    // Creates one object and then, by recursion, its children. Parents exist before their
    // children, and siblings keep the order of the array.
    void Build(const Json& data, Transform* parent, const std::string& parentPath,
               const std::string& defaultName, std::vector<GameObject*>& roots) {
        if (!error.empty()) return;
        if (!data.is_object()) return Fail(parentPath, "", "", "an object entry must be a JSON object");
        std::string name = defaultName;
        if (auto it = data.find("name"); it != data.end()) {
            if (!it->is_string()) return Fail(parentPath, "", "", "\"name\" must be a string");
            name = it->get<std::string>();
        }
        // The path is the names joined by slashes: "Arm" under "Root" is "Root/Arm". The same path
        // serves error messages and {"object": path} references.
        const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
        GameObject& go = parent ? GameObject::Create(name, parent) : GameObject::CreateTemplate(name);
        // Recorded at once, before anything else can fail, so that Run can find and destroy a
        // half-built object.
        if (!parent) roots.push_back(&go);
        byPath.try_emplace(path, &go);

        for (auto it = data.begin(); it != data.end() && error.empty(); ++it) {
            const std::string& key = it.key();
            const Json& value = it.value();
            // The name is already read; components and children wait until the loop is done, so
            // they join an object whose tag, layer, active state and transform are set.
            if (key == "name" || key == "children" || key == "components") continue;
            if (key == "tag") {
                if (!value.is_string()) return Fail(path, "", "", "\"tag\" must be a string");
                if (!ProjectSettings::IsTag(value.get_ref<const std::string&>()))
                    return Fail(path, "", "", "unknown tag '" + value.get<std::string>() + "'");
                go.SetTag(value.get<std::string>());
            } else if (key == "layer") {
                // An index is compared as the unsigned number it was written as, never narrowed first.
                const bool index =
                    value.is_number_unsigned() && value.get<std::uint64_t>() < std::uint64_t(Layers::kCount);
                // Either a layer name or an index is accepted. A value such as -3 or 2.5 is not an
                // unsigned number, so it gives -1 and is refused below.
                int layer = value.is_string() ? Layers::NameToLayer(value.get_ref<const std::string&>())
                            : index           ? static_cast<int>(value.get<std::uint64_t>())
                                              : -1;
                if (layer < 0 || layer >= Layers::kCount)
                    return Fail(path, "", "", "unknown layer " + JsonText::Dump(value));
                go.SetLayer(layer);
            } else if (key == "active") {
                bool active = true;
                ReadMember(value, active, path, "active");
                go.SetActive(active);
            } else if (key == "transform") {
                BuildTransform(value, go.transform(), path);
            } else {
                return Fail(path, "", "", "unknown member '" + key + "'");
            }
        }
        if (auto it = data.find("components"); it != data.end() && error.empty()) {
            if (!it->is_array()) return Fail(path, "", "", "\"components\" must be an array");
            for (const Json& component : *it) BuildComponent(component, go, path);
        }
        if (auto it = data.find("children"); it != data.end() && error.empty()) {
            if (!it->is_array()) return Fail(path, "", "", "\"children\" must be an array");
            for (const Json& child : *it) Build(child, &go.transform(), path, "GameObject", roots);
        }
    }

    void BuildTransform(const Json& data, Transform& t, const std::string& path) {
        if (!data.is_object()) return Fail(path, "", "", "\"transform\" must be an object");
        for (auto it = data.begin(); it != data.end() && error.empty(); ++it) {
            const std::string& key = it.key();
            if (key == "position") {
                // Starts from the current value, so whatever ReadValue leaves untouched keeps it.
                Vector3 v = t.localPosition();
                ReadMember(it.value(), v, path, "transform.position");
                t.SetLocalPosition(v);
            } else if (key == "rotation") {
                Quaternion q = t.localRotation();
                ReadMember(it.value(), q, path, "transform.rotation");
                t.SetLocalRotation(q);
            } else if (key == "eulerAngles") {
                // Sets the same local rotation as "rotation" does; if both are given, the one the
                // loop meets last wins.
                Vector3 e;
                ReadMember(it.value(), e, path, "transform.eulerAngles");
                t.SetLocalEulerAngles(e);
            } else if (key == "scale") {
                Vector3 s = t.localScale();
                ReadMember(it.value(), s, path, "transform.scale");
                t.SetLocalScale(s);
            } else {
                Fail(path, "", "", "unknown transform member '" + key + "'");
            }
        }
    }

    // Looks up the registered type named by "type" and makes sure it is a `base` that can be
    // created. On failure it reports the error and returns null, so callers just stop. The kind is
    // only wording for the messages.
    const TypeInfo* FindConcrete(const Json& data, const std::string& path, const TypeInfo& base,
                                 const char* kind) {
        auto it = data.find("type");
        if (it == data.end() || !it->is_string()) {
            Fail(path, "", "", std::string("a ") + kind + " needs its \"type\"");
            return nullptr;
        }
        const std::string& name = it->get_ref<const std::string&>();
        // Accepts a simple or a full name; a simple name shared by two types finds nothing and is
        // reported as unknown.
        const TypeInfo* type = TypeRegistry::Find(name);
        if (!type) {
            Fail(path, "", "", "unknown type '" + name + "'");
            return nullptr;
        }
        // An abstract type is registered without a create function, so it passes the is-a test but
        // is still refused here.
        if (!type->IsA(base) || !type->create) {
            Fail(path, "", "", "'" + name + "' is not a concrete " + kind + " type");
            return nullptr;
        }
        return type;
    }

    void ReadFields(const Json& data, Object& object, const TypeInfo& type, const std::string& path,
                    const std::string& label) {
        auto fields = data.find("fields");
        // Without "fields" the object keeps the values its constructor gave it.
        if (fields == data.end()) return;
        if (!fields->is_object()) return Fail(path, label, "", "\"fields\" must be an object");
        const ClassDescription* description = type.description();
        if (!description) {
            // An empty "fields" object is accepted even on a type that has no description.
            if (!fields->empty()) Fail(path, label, "", "the type has no described fields");
            return;
        }
        JsonContext ctx = Context(path, label);
        // The description works on the address of the complete object, which dynamic_cast<void*>
        // gives; the Object base may lie elsewhere inside it.
        detail::ReadRecord(*description, dynamic_cast<void*>(&object), *fields, ctx);
        if (ctx.failed()) Fail(path, label, ctx.errorField(), ctx.errorMessage());
    }

    void BuildComponent(const Json& data, GameObject& go, const std::string& path) {
        if (!error.empty()) return;
        if (!data.is_object()) return Fail(path, "", "", "a component entry must be a JSON object");
        // Looked up on the first call only, by which time the static registrations must have run,
        // as the result is dereferenced unchecked.
        static const TypeInfo& componentType = *TypeRegistry::Of<Component>();
        if (auto it = data.find("type"); it != data.end() && it->is_string()) {
            const std::string& name = it->get_ref<const std::string&>();
            // A type counts as left out only when it is not registered. That is a warning and a
            // skipped component; any other unknown name fails the file in FindConcrete.
            if (!TypeRegistry::Find(name) && LeftOutTypes::Contains(name)) {
                Console::LogWarning("Data file '" + file + "', object '" + path + "': the component " + name +
                                    " is left out of this build; the object loads without it");
                return;
            }
        }
        const TypeInfo* type = FindConcrete(data, path, componentType, "component");
        if (!type) return;
        if (type->type == typeid(Transform))
            return Fail(path, "", "", "the transform is given by \"transform\", not as a component");
        // Checked before the component is created, so a misspelt member fails the file instead of
        // being ignored.
        for (auto it = data.begin(); it != data.end(); ++it)
            if (it.key() != "type" && it.key() != "enabled" && it.key() != "fields")
                return Fail(path, "component " + type->fullName, "", "unknown member '" + it.key() + "'");
        // The static downcast holds because FindConcrete has proved the type is a Component. The
        // unique_ptr owns it until AddComponent, so the early return below destroys it.
        auto component = std::unique_ptr<Component>(static_cast<Component*>(type->create().release()));
        // Fields and the enabled flag are set before the component is attached. Pending slots
        // recorded here point into it and stay valid, since handing over the unique_ptr does not
        // move the component.
        ReadFields(data, *component, *type, path, "component " + type->fullName);
        if (auto it = data.find("enabled"); it != data.end()) {
            auto* behaviour = dynamic_cast<Behaviour*>(component.get());
            if (!behaviour || !it->is_boolean())
                return Fail(path, "component " + type->fullName, "",
                            "\"enabled\" needs a bool on a behaviour");
            behaviour->SetEnabled(it->get<bool>());
        }
        go.AddComponent(std::move(component));
    }

    // Creates the one object of an asset file. It returns null after reporting an error for a bad
    // type or member; a failure in its fields or its check still returns the object, which Run
    // then discards.
    std::unique_ptr<Object> BuildAsset(const Json& data, const std::string& name) {
        static const TypeInfo& objectType = *TypeRegistry::Of<Object>();
        const TypeInfo* type = FindConcrete(data, "", objectType, "asset");
        if (!type) return nullptr;
        // Components and game objects derive from Object too, so the is-a test in FindConcrete
        // lets them through.
        if (type->IsA(*TypeRegistry::Of<Component>()) || type->IsA(*TypeRegistry::Of<GameObject>())) {
            Fail("", "", "", "'" + type->fullName + "' is not an asset type");
            return nullptr;
        }
        for (auto it = data.begin(); it != data.end(); ++it)
            if (it.key() != "type" && it.key() != "fields" && it.key() != "name") {
                Fail("", "", "", "unknown member '" + it.key() + "'");
                return nullptr;
            }
        std::unique_ptr<Object> asset = type->create();
        asset->SetName(data.contains("name") && data["name"].is_string() ? data["name"].get<std::string>()
                                                                         : name);
        ReadFields(data, *asset, *type, "", "asset " + type->fullName);
        // Runs only when the fields were read without error. References are still pending at this
        // point, so a check cannot judge them. An empty text means the asset passes.
        if (auto check = AssetChecks().find(type->type); error.empty() && check != AssetChecks().end())
            if (std::string problem = check->second(*asset); !problem.empty())
                Fail("", "asset " + type->fullName, "", problem);
        return asset;
    }

    // Finds the object a reference means, without needing to know the field's type beyond what the
    // slot accepts. When it returns null, `why` holds the reason.
    Object* Target(const PendingReference& p, std::string& why) {
        const Json& v = *p.value;
        if (!v.is_object()) {
            why = "a reference is {\"object\": path}, {\"asset\": path} or {\"template\": path}";
            return nullptr;
        }
        // Gives null for a member that is absent or not a string, so the next kind of reference is
        // tried.
        auto text = [&](const char* key) -> const std::string* {
            auto it = v.find(key);
            return it != v.end() && it->is_string() ? &it->get_ref<const std::string&>() : nullptr;
        };
        GameObject* holder = nullptr;
        if (const std::string* path = text("object")) {
            auto it = byPath.find(*path);
            if (it == byPath.end()) {
                why = "no object at path '" + *path + "' in this file";
                return nullptr;
            }
            holder = it->second;
        } else if (const std::string* asset = text("asset")) {
            Object* found = Resources::LoadObject(*asset);
            if (!found) why = "no asset at '" + *asset + "'";
            // Returned without a test of its type; ResolveReferences finds out whether it fits the
            // field.
            return found;
        } else if (const std::string* tpl = text("template")) {
            holder = Resources::Load<GameObject>(*tpl);
            if (!holder) {
                why = "no template at '" + *tpl + "'";
                return nullptr;
            }
        } else {
            why = "a reference is {\"object\": path}, {\"asset\": path} or {\"template\": path}";
            return nullptr;
        }
        // On an object: the object itself, the named component, or the first component of the field's type.
        if (const std::string* componentName = text("component")) {
            // An unknown name leaves the type null, which matches no component and ends in the
            // message below. A base type's name finds the first component derived from it.
            const TypeInfo* type = TypeRegistry::Find(*componentName);
            for (auto& c : holder->components())
                if (const TypeInfo* t = TypeRegistry::Of(*c); type && t && t->IsA(*type)) return c.get();
            why = "no " + *componentName + " on '" + holder->name() + "'";
            return nullptr;
        }
        // The assign call doubles as the type test: it refuses an object that does not fit. The
        // game object is tried before its components, in their order.
        if (p.slot.assign(p.slot.ref, holder)) return holder;
        for (auto& c : holder->components())
            if (p.slot.assign(p.slot.ref, c.get())) return c.get();
        why = "'" + holder->name() + "' has no component that fits";
        return nullptr;
    }

    void ResolveReferences() {
        for (const PendingReference& p : pending) {
            std::string why;
            Object* target = Target(p, why);
            // Fills the slots Target has not filled itself, those of assets and named components;
            // for the others it repeats the same assignment.
            if (target && !p.slot.assign(p.slot.ref, target))
                why = "the target is a " + TypeRegistry::NameOf(*target) + ", which does not fit the field";
            if (!why.empty()) return Fail(p.objectPath, p.component, p.field, why);
        }
    }

    std::string file;
    std::string error;
    std::unordered_map<std::string, GameObject*> byPath;  // the first object wins a shared path
    std::vector<PendingReference> pending;
};

}  // namespace

DataFileResult DataFileReader::Read(std::string_view text, const std::string& file,
                                    const std::string& defaultName) {
    // Loaded first because building checks tags and layers against the project's settings.
    ProjectSettings::EnsureLoaded();
    JsonParse parsed = JsonText::Parse(text);
    if (!parsed.ok()) {
        DataFileResult result;
        result.error = "Data file '" + file + "': malformed JSON: " + parsed.error;
        return result;
    }
    // The parsed document is a local that lives until Run returns, as the pending references
    // require.
    return Reader(file).Run(parsed.value, defaultName);
}

DataFileResult DataFileReader::ReadDocument(const Json& document, const std::string& file,
                                            const std::string& defaultName) {
    ProjectSettings::EnsureLoaded();
    return Reader(file).Run(document, defaultName);
}

// A second check for the same type replaces the first. The lookup uses the exact type, so
// subclasses need a check of their own.
void DataFileReader::SetAssetCheck(std::type_index type, AssetCheck check) {
    AssetChecks()[type] = check;
}

std::string DataFileReader::ReadText(const std::string& fullPath, bool& found) {
    // Binary mode keeps the bytes as they are, without line-ending conversion.
    std::ifstream in(fullPath, std::ios::binary);
    // Tells only whether the file could be opened: an empty file counts as found and gives an
    // empty string.
    found = static_cast<bool>(in);
    if (!found) return {};
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Opens fullPath, while `file` is the name that error messages show.
DataFileResult DataFileReader::ReadFile(const std::string& fullPath, const std::string& file,
                                        const std::string& defaultName) {
    bool found = false;
    std::string text = ReadText(fullPath, found);
    if (!found) {
        DataFileResult result;
        result.error = "Data file '" + file + "' not found at " + fullPath;
        return result;
    }
    return Read(text, file, defaultName);
}

}  // namespace Engine
