// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The layers of a ride and which of them touch. The traffic and asphalt layers come from the
// settings; the look-ahead boxes of the cars and the pickups have fixed layers of their own.
// Naming is a project setting: it outlives a world reset, so calling Setup again is harmless.
namespace velora {

struct RoadSettings;
struct Zun_TarmoProperties;

class RunLayers {
  public:
    static constexpr int kTrafficCarVolume = 10;
    static constexpr int kPickups = 11;
    static constexpr const char* kTrafficCarVolumeName = "TrafficCarVolume";

    // Names the layers; the look-ahead boxes touch nothing but traffic, traffic ignores the
    // asphalt (cars hold their height) and the pickups, so idle pairs cost no physics.
    static void Setup(const Zun_TarmoProperties& settings, const RoadSettings& road);
    // The layer of a one-bit mask; -1 when the mask has no bit.
    static int LayerOf(int mask);
};

}  // namespace velora
