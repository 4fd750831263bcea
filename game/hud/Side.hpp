// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where a near-miss pop-up shows beside the bike.
namespace velora {

enum class Side {
    Left = 0,
    Right = 1,
    Center = 2,
};

}  // namespace velora
