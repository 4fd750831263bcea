// SPDX-License-Identifier: GPL-3.0-or-later
// The field names every component of the shipped scenes shows to the automation protocol, in
// order and with the names inside its records, against a stored list: the names are the
// protocol, so a change to how components declare their fields must leave them as they are.
// A field added or renamed on purpose changes its type's line in ProtocolFields.txt.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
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
    // One line per type, "Type: shapes...", so a failure names the type and its new line.
    std::map<std::string, std::string> stored;
    std::ifstream file(std::string(VELORA_TEST_SOURCE_DIR) + "/game/ProtocolFields.txt");
    for (std::string line; std::getline(file, line);) stored[line.substr(0, line.find(':'))] = line;
    ASSERT_FALSE(stored.empty()) << "no stored list";
    for (const auto& [type, fields] : seen)
        EXPECT_EQ(type + ":" + fields, stored[type]) << type << " shows other fields";
    for (const auto& [type, line] : stored)
        EXPECT_TRUE(seen.count(type)) << type << " is no longer in the shipped scenes";
}

}  // namespace
}  // namespace velora::test
