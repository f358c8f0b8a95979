/*
 * Lets tests assert hook order by comparing one list of strings. Recorder's hooks append to the
 * list that Journal() returns, and nothing here empties it, so a test has to clear it before the
 * part it wants to check.
 */
#pragma once
// A behaviour that writes every hook it receives into a shared journal, "<object>.<hook>".
#include <string>
#include <vector>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/GameObject.h"

namespace Engine::Testing {

inline std::vector<std::string>& Journal() {
    static std::vector<std::string> lines;
    return lines;
}

class Recorder : public Behaviour {
public:
    std::string label;
    bool recordFrames = false;

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        // Counted even when recordFrames is off, so a test can count frames without filling the
        // journal.
        ++updates;
        if (recordFrames) Note("Update");
    }
    void FixedUpdate() override {
        ++fixedUpdates;
        if (recordFrames) Note("FixedUpdate");
    }
    void LateUpdate() override {
        if (recordFrames) Note("LateUpdate");
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

    int updates = 0;
    int fixedUpdates = 0;

    BOOST_DESCRIBE_CLASS(Recorder, (Behaviour), (label, recordFrames), (), ())

private:
    void Note(const char* hook) {
        // A label replaces the object's name, which keeps lines predictable for copies whose name
        // changes.
        Journal().push_back((label.empty() ? gameObject().name() : label) + "." + hook);
    }
};

}  // namespace Engine::Testing
