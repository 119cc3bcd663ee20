/*
 * Turns a component's life cycle calls into lines of text, so a test can check their order across
 * objects by comparing vectors.
 */
#pragma once

#include "platform/core/component.hpp"

#include <string>
#include <vector>

namespace platform::testing {

// Writes "<label>.<Hook>" into a shared journal for every hook it gets.
class StepRecorder : public Component {
public:
    StepRecorder(std::vector<std::string>& journal, std::string label) : journal(journal), label(std::move(label)) {}

    void OnCreate() override { Note("OnCreate"); }
    void Start() override { Note("Start"); }
    void Update(float) override { Note("Update"); }
    void OnEnable() override { Note("OnEnable"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

    // Not owned: hooks still write here while a world is torn down, so the vector has to outlive
    // each recorder.
    std::vector<std::string>& journal;
    std::string label;

private:
    void Note(const char* hook) { journal.push_back(label + "." + hook); }
};

}  // namespace platform::testing
