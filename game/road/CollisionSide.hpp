// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which road-side barrier a protector guards: the left one pushes the bike toward +x.
namespace velora {

enum class CollisionSide {
    Left = 0,
    Right = 1,
};

}  // namespace velora
