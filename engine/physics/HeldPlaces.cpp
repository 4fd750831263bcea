// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/physics/HeldPlaces.hpp"

namespace velora {

// Counts nested scopes: only the outermost takes a new nonzero number, which inner ones share
// until the last ends and 0 returns.
unsigned HeldPlaces::depth_ = 0;
unsigned HeldPlaces::current_ = 0;
unsigned HeldPlaces::last_ = 0;

HeldPlaces::HeldPlaces() {
    if (depth_++ > 0) return;
    if (++last_ == 0) ++last_;  // 0 stays "none"
    current_ = last_;
}

HeldPlaces::~HeldPlaces() {
    if (--depth_ == 0) current_ = 0;
}

unsigned HeldPlaces::current() {
    return current_;
}

}  // namespace velora
