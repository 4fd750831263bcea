// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/content/PlayerCarsLoader.hpp"

#include <cctype>
#include <set>

#include "game/content/ContentReading.hpp"

namespace velora {

using namespace content;

namespace {

// Reads the garage's bikes and checks each one before anything is handed out. Load parses every
// car into an Entry, with ReadInformation filling the catalogue half and ReadTemplate, which calls
// ReadViews, filling the half that is ridden. Only then come the rules that need the whole list, a
// free first bike and unique names. The same loop splits the entries into the two result lists, so
// position in the file decides the index in both.
void ReadInformation(ObjectReader& r, VehicleInformationData& v) {
    r.Require("vehicleName", v.vehicleName);
    // Per-bike keys are the name followed by an option index: a name ending in a digit could
    // share keys with another bike ("Bike1" + "12" = "Bike11" + "2").
    Check(r,
          !v.vehicleName.empty() && !std::isdigit(static_cast<unsigned char>(v.vehicleName.back())),
          "vehicleName",
          "a name that does not end in a digit (saved keys are the name followed by an option "
          "index: \"Bike1\" with option 12 and \"Bike11\" with option 2 would share one)");
    r.Require("isVehicleLocked", v.isVehicleLocked);
    RequireAtLeast(r, "vehiclePrice", v.vehiclePrice, 0);
    r.Get("instantiated", v.instantiated);
    RequireAtLeast(r, "totalVideoToUnlock", v.totalVideoToUnlock, 0);
    RequireColor(r, "defaultColor", v.defaultColor);
    RequireAtLeast(r, "vehicleColor", v.vehicleColor, 0);
    RequireAtLeast(r, "lightColor", v.lightColor, 0);
    RequireAtLeast(r, "selectedWheelIndex", v.selectedWheelIndex, 0);
    RequireAtLeast(r, "vehicleStance", v.vehicleStance, 0);
    // The lower bound was checked on the line above, so only the upper one is left here.
    Check(r, v.vehicleStance <= 1, "vehicleStance", "a stance in 0..1 (the slider's range)");
    RequirePositive(r, "vehicleSpeed", v.vehicleSpeed);
    RequirePositive(r, "vehicleHandling", v.vehicleHandling);
    RequirePositive(r, "vehicleBreaking", v.vehicleBreaking);
}

// Fills three parallel lists in which entry i of each belongs to camera view i, so all three must
// have exactly kCameraViews entries. Offsets are appended, so the template has to arrive with none
// or the count check fails.
void ReadViews(ObjectReader& r, BikeTemplate& b) {
    const Value* offsets = r.Take("cameraOffSet");
    // Fail has to throw here, since the loop below dereferences offsets without another test.
    if (!offsets || !offsets->isArray())
        r.Fail(r.Child("cameraOffSet"), "an array of offsets [x, y, z]");
    for (std::size_t i = 0; i < offsets->asArray().size(); ++i) {
        Vector3 offset{};
        // The index goes into the path so that an error points at one entry, such as
        // cameraOffSet[2] for the third.
        r.Read(offsets->asArray()[i], r.Child("cameraOffSet") + "[" + std::to_string(i) + "]",
               offset);
        b.cameraOffSet.push_back(offset);
    }
    r.Require("currentcameraFar", b.currentcameraFar);
    r.Require("rotationX", b.rotationX);
    const std::string views =
        "one entry per camera view (" + std::to_string(PlayerCarsLoader::kCameraViews) + ")";
    Check(r, b.cameraOffSet.size() == PlayerCarsLoader::kCameraViews, "cameraOffSet", views);
    Check(r, b.currentcameraFar.size() == PlayerCarsLoader::kCameraViews, "currentcameraFar",
          views);
    Check(r, b.rotationX.size() == PlayerCarsLoader::kCameraViews, "rotationX", views);
    // Both ends are excluded: 0 and 180 fail, 60 passes. A perspective view has no usable
    // projection at either limit.
    for (std::size_t i = 0; i < b.currentcameraFar.size(); ++i)
        if (b.currentcameraFar[i] <= 0 || b.currentcameraFar[i] >= 180)
            r.Fail(r.Child("currentcameraFar") + "[" + std::to_string(i) + "]",
                   "a field of view in degrees between 0 and 180");
    RequirePositive(r, "nearClipping", b.nearClipping);
}

void ReadTemplate(ObjectReader& r, BikeTemplate& b) {
    RequireChoice(r, "style", b.style,
                  {"naked", "sport", "cruiser", "scrambler", "touring", "superbike"});
    RequirePositive(r, "maxSpeed", b.maxSpeed);
    RequirePositive(r, "acceleration", b.acceleration);
    RequirePositive(r, "mass", b.mass);
    RequirePositive(r, "steerSpeed", b.steerSpeed);
    RequirePositive(r, "maxLean", b.maxLean);
    RequirePositive(r, "wheelRadius", b.wheelRadius);
    RequirePositive(r, "wheelbase", b.wheelbase);
    RequirePositive(r, "suspensionTravel", b.suspensionTravel);
    RequireColor(r, "frameColor", b.frameColor);
    RequireColor(r, "riderColor", b.riderColor);
    RequireColor(r, "helmetColor", b.helmetColor);
    r.Require("isNOSPurchased", b.isNOSPurchased);
    r.Require("isTurboPurchased", b.isTurboPurchased);
    // The check inside compares with maxSpeed, so that key has to be read before this object. The
    // two use different units: with maxSpeed 180, a maxVelocity of 40 m/s is 144 km/h and fails,
    // while 55 m/s is 198 km/h and passes.
    RequireObject(r, "nitro", [&](ObjectReader& n) {
        RequirePositive(n, "forceValue", b.nitroForceValue);
        RequirePositive(n, "maxVelocity", b.nitroMaxVelocity);
        // Past the bike's own top speed, or the booster would never push.
        Check(n, b.nitroMaxVelocity * 3.6f > b.maxSpeed, "maxVelocity",
              "a speed in m/s above the bike's maxSpeed (km/h / 3.6)");
    });
    ReadViews(r, b);
    r.Require("positionSet", b.positionSet);
}

}  // namespace

PlayerCarsLoader::Loaded PlayerCarsLoader::Load() {
    std::string path;
    const Value doc = LoadFile(kFile, path);
    ObjectReader r(doc, path, "");
    // Keeps both halves of a bike together until the checks across the whole list are done.
    struct Entry {
        VehicleInformationData info;
        BikeTemplate bike;
    };
    std::vector<Entry> entries;
    RequireObjects(r, "cars", entries, [](ObjectReader& car, Entry& e) {
        RequireObject(car, "vehicleInformation",
                      [&](ObjectReader& o) { ReadInformation(o, e.info); });
        RequireObject(car, "playerCar", [&](ObjectReader& o) { ReadTemplate(o, e.bike); });
    });
    r.Finish();

    // A fresh profile rides bike 0, so it has to be free.
    Check(r, !entries.front().info.isVehicleLocked, "cars[0].vehicleInformation.isVehicleLocked",
          "false: a fresh profile starts on the first bike");
    std::set<std::string> names;
    PlayerCarsLoader::Loaded c;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // insert reports false in second when the name is already in the set. The comparison is
        // exact, so names that differ only in case count as different.
        if (!names.insert(entries[i].info.vehicleName).second)
            r.Fail("cars[" + std::to_string(i) + "].vehicleInformation.vehicleName",
                   "a name no other bike uses (it prefixes the bike's saved keys)");
        // Both pushes have to stay in the same pass; leaving one out for some bike would shift
        // every later index in that list.
        c.vehicles.push_back(entries[i].info);
        c.playerCars.cars.push_back({entries[i].bike});
    }
    return c;
}

}  // namespace velora
