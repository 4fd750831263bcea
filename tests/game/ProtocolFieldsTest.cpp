// SPDX-License-Identifier: GPL-3.0-or-later
// The field names every component of the shipped scenes shows to the automation protocol, in
// order and with the names inside its records, against a stored list: the names are the
// protocol, so a change to how components declare their fields must leave them as they are.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "engine/automation/ComponentRegistry.hpp"
#include "tests/game/GameplaySceneFixture.hpp"

namespace velora::test {
namespace {

// "name" or "name{inner names}" for a record, or a list of records (its first entry).
std::string Shape(const std::string& name, const Value& v) {
    const Value* record = &v;
    if (v.isArray() && !v.asArray().empty()) record = &v.asArray().front();
    if (!record->isObject()) return name;
    std::string inner;
    for (const auto& [key, value] : record->asObject())
        inner += (inner.empty() ? "" : " ") + Shape(key, value);
    return name + "{" + inner + "}";
}

// Each component type seen so far, with its fields' shapes.
void Collect(std::map<std::string, std::string>& out) {
    for (GameObject* o : AllObjects())
        for (const auto& c : o->components()) {
            if (out.count(c->TypeName())) continue;
            const Value fields = ComponentRegistry(c.get()).Fields();
            std::string line;
            for (const auto& [name, value] : fields.asObject()) line += " " + Shape(name, value);
            out[c->TypeName()] = line;
        }
}

class ProtocolFieldsTest : public GameplaySceneFixture {};

TEST_F(ProtocolFieldsTest, EveryComponentOfTheShippedScenesKeepsItsFieldNames) {
    SilentAudio();
    std::map<std::string, std::string> seen;
    for (int scene = 0; scene < kRideScene; ++scene) {
        SceneManager::LoadScene(scene);
        Seconds(0.5);
        Collect(seen);
    }
    for (auto mode : {PlayerPrefHandler::Mode::Level, PlayerPrefHandler::Mode::Endless}) {
        Ride(mode, 0, 8);
        Collect(seen);
    }
    std::ostringstream actual;
    for (const auto& [type, fields] : seen) actual << type << ":" << fields << "\n";

    std::ifstream file(std::string(VELORA_TEST_SOURCE_DIR) + "/game/ProtocolFields.txt");
    std::ostringstream expected;
    expected << file.rdbuf();
    EXPECT_EQ(actual.str(), expected.str());
}

}  // namespace
}  // namespace velora::test
