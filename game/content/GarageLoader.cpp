// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/content/GarageLoader.hpp"

#include <array>
#include <string_view>

#include "game/content/ContentReading.hpp"

namespace velora {

using namespace content;

namespace {

// Reads the garage's options and prices, one list after another, into a single settings object.
// Each list must have an entry, and the selected indices are checked against lists read just
// before them. ReadColor serves both the paint and the light colours, which share one form.
// RequireEnum turns a position in this array into the enum value, so the names must stay in the
// order of the customization modes.
constexpr std::array<std::string_view, 5> kModes = {
    "vehicleColor", "vehicleTyre", "vehicleShadowColor", "vehicleStance", "vehicleUpgrade"};

void ReadColor(ObjectReader& r, ColorData& c) {
    RequireColor(r, "color", c.color);
    RequireAtLeast(r, "price", c.price, 0);
    r.Require("isColorLocked", c.isColorLocked);
}

// A wheel may have no spokes at all, but its radius and width must be above 0.
void ReadWheel(ObjectReader& r, GarageSettings::Wheel& w) {
    r.Require("name", w.model.name);
    Check(r, !w.model.name.empty(), "name", "the option's label");
    RequirePositive(r, "radius", w.model.radius);
    RequirePositive(r, "width", w.model.width);
    RequireRange(r, "spokes", w.model.spokes, 0, 64);
    RequireColor(r, "tyreColor", w.model.tyreColor);
    RequireColor(r, "rimColor", w.model.rimColor);
    RequireAtLeast(r, "price", w.price, 0);
    r.Require("isWheelLocked", w.isWheelLocked);
}

// An index that names an entry of a list read before it.
void RequireIndex(ObjectReader& r, std::string_view key, int& out, std::size_t count) {
    // `count` must not be 0, or the count - 1 in the message would wrap round to a huge number.
    // The callers pass lists that RequireObjects has already refused when empty.
    r.Require(key, out);
    Check(r, out >= 0 && out < static_cast<int>(count), key,
          "an option index from 0 to " + std::to_string(count - 1));
}

}  // namespace

GarageSettings GarageLoader::Load() {
    std::string path;
    const Value doc = LoadFile(kFile, path);
    ObjectReader r(doc, path, "");
    GarageSettings g;
    RequireEnum(r, "customizationMode", g.customizationMode, kModes);
    RequireObjects(r, "vehicleColors", g.vehicleColors, ReadColor);
    // Has to follow the colours: before they are read the size is 0 and no index would pass.
    RequireIndex(r, "selectedColor", g.selectedColor, g.vehicleColors.size());
    RequireObjects(r, "Wheels", g.Wheels, ReadWheel);
    RequireObjects(r, "vehicleLightColors", g.vehicleLightColors, ReadColor);
    RequireIndex(r, "selectedShadow", g.selectedShadow, g.vehicleLightColors.size());
    // Option 0 is the only way back to the plain shadow.
    Check(r, !g.vehicleLightColors.front().isColorLocked, "vehicleLightColors[0].isColorLocked",
          "false: the plain shadow is free for every bike");
    RequireAtLeast(r, "stancePrice", g.stancePrice, 0);
    RequireObject(r, "stanceSlider", [&](ObjectReader& s) {
        s.Require("minValue", g.stanceMin);
        s.Require("maxValue", g.stanceMax);
        // Equal ends are refused, so the slider always has some travel: 0.2 to 0.8 passes, 0.5 to
        // 0.5 does not. All three conditions are reported at maxValue, even when minValue is the
        // one out of range.
        Check(s, g.stanceMin >= 0 && g.stanceMin < g.stanceMax && g.stanceMax <= 1, "maxValue",
              "a range inside 0..1 (the stance geometry's) with minValue below maxValue");
    });
    // Each step is an object with a price above 0, so unlike a colour or a wheel an upgrade cannot
    // be free.
    RequireObjects(r, "upgrades", g.upgrades, [](ObjectReader& u, vehicleUpgrades& step) {
        RequirePositive(u, "price", step.price);
    });
    // The list is tied to the constant, so raising the top level also needs another price in the
    // file.
    Check(r, g.upgrades.size() == GarageSettings::kMaxUpgradeLevel, "upgrades",
          "one price per upgrade level below the top (" +
              std::to_string(GarageSettings::kMaxUpgradeLevel) + " entries)");
    r.Finish();
    return g;
}

}  // namespace velora
