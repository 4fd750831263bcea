// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The ad manager as the first scene holds it: the manager with its authored ids from the
// ad settings, the black backdrop shown behind the standard banner, and the overlay that
// draws the simulated networks' ads.
namespace velora {

struct Prefab;

const Prefab& MyAdsManagerPrefab();

}  // namespace velora
