// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/content/TrafficLoader.hpp"

#include "game/content/ContentReading.hpp"

namespace velora {

using namespace content;

// Reads the traffic density settings and then the list of vehicle types, checking each type on its
// own and resolving its engine sound through the catalogue the caller passes in.
TrafficLoader::Loaded TrafficLoader::Load(const ClipCatalog& clips) {
    std::string path;
    const Value doc = LoadFile(kFile, path);
    ObjectReader r(doc, path, "");
    Loaded loaded;
    RequirePositive(r, "carsPerKilometre", loaded.settings.carsPerKilometre);
    RequireAtLeast(r, "firstCarsAfter", loaded.settings.firstCarsAfter, 0);
    RequireObjects(r, "trafficCars", loaded.cars, [&](ObjectReader& o, TrafficCars& c) {
        o.Require("name", c.name);
        RequireChoice(o, "kind", c.kind, {"car", "van", "truck", "bus"});
        RequirePositive(o, "share", c.share);
        RequirePositive(o, "speedMultiply", c.speedMultiply);
        RequireSize(o, "bodySize", c.bodySize);
        RequirePositive(o, "wheelRadius", c.wheelRadius);
        RequireRange(o, "axles", c.axles, 2, 8);
        // Compares the wheel's diameter with the body height, so bodySize has to be read first:
        // radius 0.5 gives 1.0, which fits a body 1.4 high but not one of exactly 1.0.
        Check(o, c.wheelRadius * 2 < c.bodySize.y, "wheelRadius", "wheels lower than the body");
        RequireColors(o, "colors", c.colors);
        clips.Require(o, "engineSound", c.engineSound);
    });
    r.Finish();
    return loaded;
}

}  // namespace velora
