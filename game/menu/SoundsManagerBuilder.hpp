// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sound manager as the first scene holds it: the manager, its four players on child
// objects and the master mixer, all from the authored audio content.
namespace velora {

struct Prefab;

const Prefab& SoundsManagerPrefab();

}  // namespace velora
