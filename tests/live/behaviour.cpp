/*
 * Loads a JSON table of live behaviour cases into Case values, each holding a named list of steps,
 * the expected control values and optional checks. ShownValue reads the value a control shows as a
 * number. Each step object becomes a Step of the kind named by the first of its keys found,
 * checked in a fixed order.
 */
#include "tests/live/behaviour.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace relcam::behaviour {

// A file that cannot be opened throws runtime_error; name, steps and expect are required, since at
// throws when they are missing, while every other field falls back to a default.
std::vector<Case> ReadTable(const std::string& path) {
    std::ifstream file(path);
    if (!file) {
        throw std::runtime_error("cannot read " + path);
    }
    const nlohmann::json table = nlohmann::json::parse(file);
    std::vector<Case> cases;
    for (const auto& c : table) {
        Case out;
        out.name = c.at("name");
        for (const auto& s : c.at("steps")) {
            // The starting value is a Key step with shift off; the key branch fills it in, and the
            // reset branch changes only its kind.
            Step step{Step::Kind::Key, {}, {}, false, 0, 0};
            if (s.contains("key")) {
                step.control = s["key"];
                step.on = s.value("shift", false);
            } else if (s.contains("type")) {
                step = {Step::Kind::Type, s["type"][0], s["type"][1]};
            } else if (s.contains("switch")) {
                step = {Step::Kind::Switch, s["switch"][0], {}, s["switch"][1].get<bool>()};
            } else if (s.contains("word")) {
                step = {Step::Kind::Word, s["word"][0], s["word"][1]};
            } else if (s.contains("slider")) {
                step = {Step::Kind::Slider, "speed-slider", {}, false, s["slider"].get<double>()};
            } else if (s.contains("drag")) {
                step = {Step::Kind::Drag, {}, {}, false, s["drag"][0], s["drag"][1]};
            } else if (s.contains("probe")) {
                step = {Step::Kind::Probe, {}, {}, false, s["probe"][1], s["probe"][2]};
                step.panel = s["probe"][0];
            } else if (s.contains("reset")) {
                step.kind = Step::Kind::Reset;
            } else {
                throw std::runtime_error("unknown step in " + out.name);
            }
            out.steps.push_back(step);
        }
        // Expectations come out in nlohmann::json's object order, which is sorted by name.
        for (const auto& [name, value] : c.at("expect").items()) {
            out.expect.emplace_back(name, value.get<double>());
        }
        out.hints = c.value("hints", std::vector<std::string>{});
        out.tolerance = c.value("tolerance", 1e-9);
        out.checksum = c.value("checksum", std::string());
        if (c.contains("diagram")) {
            const auto& d = c["diagram"];
            out.diagramChecked = true;
            out.diagramShown = d.at("shown").get<bool>();
            out.diagramTitle = d.value("title", std::string());
            out.diagramNote = d.value("note", std::string());
        }
        // checkProbe records whether probe was given at all, which an empty default list alone
        // could not show.
        out.checkProbe = c.contains("probe");
        out.probe = c.value("probe", std::vector<int>{});
        out.probeTolerance = c.value("probeTolerance", 0);
        out.story = c.value("story", std::string());
        cases.push_back(out);
    }
    return cases;
}

double ShownValue(const LiveModel& model, LiveControl control) {
    // Switches and radio buttons read 1 when checked and 0 otherwise; every other kind of control
    // gives its number.
    const ControlKind kind = RowOf(control).kind;
    if (kind == ControlKind::Switch || kind == ControlKind::Radio) {
        return Checked(model, control) ? 1 : 0;
    }
    return NumberOf(model, control);
}

}  // namespace relcam::behaviour
