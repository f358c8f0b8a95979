/*
 * Keeps a table from variable name to the one live variable that owns it, and passes values to the
 * preference store. Constructing a variable claims its name, and only the owner loads or writes
 * under it. Destroying the owner leaves the name in the table with a null pointer, while releasing
 * it removes the entry; either way the name can be claimed again. The table does not own the
 * variables.
 */
#include "Z_External/QuorvelFramework/Data/PrefsData.h"

#include "Engine/Core/Application.h"
#include "Engine/Prefs/PreferenceStore.h"
#include "Z_External/QuorvelFramework/Log.h"

namespace Quorvel::Data {

// The function-local static is built on first use, so variables constructed during static
// initialisation, before this file's own statics, still find a usable table.
std::unordered_map<std::string, PrefsData::IPrefsVar*>& PrefsData::Variables() {
    static std::unordered_map<std::string, IPrefsVar*> variables;
    return variables;
}

PrefsData::IPrefsVar::IPrefsVar(std::string varName, std::type_index varType)
    : name(std::move(varName)), type(varType) {
    RegisterVariable(*this);
    // Registration returns no result, so ownership is read back from the table. If a live "score"
    // exists, a second "score" finds the other's address there and stays unregistered.
    registered = PrefsData::IsRegistered(*this);
    if (!registered)
        Log::LogMsg(Log::MsgType::Error, "PrefsArray",
                    "Unable to load/create prefs array " + name + " already registered");
}

// A variable that goes away frees its name, so a manager made again can take its variables back.
PrefsData::IPrefsVar::~IPrefsVar() {
    if (!registered) return;
    auto& vars = Variables();
    auto it = vars.find(name);
    // Only the pointer is cleared, and only if it is still this variable's, so the table never
    // keeps the address of a destroyed owner.
    if (it != vars.end() && it->second == this) it->second = nullptr;
}

void PrefsData::IPrefsVar::Save() {
    // Apply must come first, since the flush only covers values already handed to the store.
    Apply();
    SavePrefsStore();
}

void PrefsData::IPrefsVar::Release() {
    // A refused variable releases nothing: the name belongs to the live variable.
    if (!registered) {
        Log::LogMsg(Log::MsgType::Error, "PrefsData",
                    "Unable to release the variable " + name + "[NotBinded]");
        return;
    }
    UnbindVariable(*this);
    // Clearing the flag makes later Apply calls write nothing and lets the destructor skip the
    // table, where the name may by then belong to another variable.
    registered = false;
}

void PrefsData::RegisterVariable(IPrefsVar& variable) {
    auto& vars = Variables();
    // try_emplace leaves an existing entry untouched, so three cases follow: a new name is claimed
    // at once, a live owner refuses the newcomer, and a null entry left by a destroyed variable is
    // taken over below.
    auto [it, inserted] = vars.try_emplace(variable.VarName(), &variable);
    if (inserted) return;
    if (it->second) {
        Log::LogMsg(Log::MsgType::Error, "PrefsData",
                    "There is already a variable named " + variable.VarName());
        return;
    }
    it->second = &variable;
}

void PrefsData::UnbindVariable(IPrefsVar& variable) {
    auto& vars = Variables();
    auto it = vars.find(variable.VarName());
    if (it == vars.end() || it->second != &variable) {
        Log::LogMsg(Log::MsgType::Error, "PrefsData",
                    "Unable to release the variable " + variable.VarName() + "[NotBinded]");
        return;
    }
    vars.erase(it);
}

bool PrefsData::IsRegistered(const IPrefsVar& variable) {
    auto& vars = Variables();
    auto it = vars.find(variable.VarName());
    // Compares addresses, not just names, so a refused variable is not mistaken for the owner of
    // its name.
    return it != vars.end() && it->second == &variable;
}

bool PrefsData::HaveSavedValue(const IPrefsVar& variable) {
    // With saveInPrefsStore off, stored values are ignored too, and new variables start from their
    // defaults.
    return saveInPrefsStore && Engine::PreferenceStore::HasKey(variable.VarName());
}

void PrefsData::SaveAll() {
    for (auto& [name, variable] : Variables())
        if (variable) variable->Save();
    if (saveInPrefsStore) SavePrefsStore();
}

void PrefsData::SavePrefsStore() {
    Engine::PreferenceStore::Save();
}

void PrefsData::LoadData() {}

int PrefsData::registeredCount() {
    int n = 0;
    for (auto& [name, variable] : Variables()) n += variable != nullptr;
    return n;
}

void PrefsData::SetInt(const std::string& name, int value) {
    Engine::PreferenceStore::SetInt(name, value);
}
void PrefsData::SetFloat(const std::string& name, float value) {
    Engine::PreferenceStore::SetFloat(name, value);
}
void PrefsData::SetString(const std::string& name, const std::string& value) {
    Engine::PreferenceStore::SetString(name, value);
}
int PrefsData::GetInt(const std::string& name) {
    return Engine::PreferenceStore::GetInt(name);
}
float PrefsData::GetFloat(const std::string& name) {
    return Engine::PreferenceStore::GetFloat(name);
}
std::string PrefsData::GetString(const std::string& name) {
    return Engine::PreferenceStore::GetString(name);
}

void PrefsData::ReportUnparsable(const std::string& name, const std::string& text) {
    Log::LogMsg(Log::MsgType::Error, "PrefsData",
                "The stored value of " + name + " does not parse (\"" + text + "\"); using the default");
}

namespace {
const bool registered = [] {
    Engine::Application::AddStartupHook("Quorvel.Data.PrefsData.LoadData", 10, [] { PrefsData::LoadData(); });
    return true;
}();
}  // namespace

}  // namespace Quorvel::Data
