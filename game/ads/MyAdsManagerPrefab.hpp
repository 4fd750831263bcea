#pragma once
// The ad manager as the first scene holds it: the manager with its authored ids from the
// ad settings, and the black backdrop shown behind the standard banner.
namespace velora {

struct Prefab;

const Prefab& MyAdsManagerPrefab();

}  // namespace velora
