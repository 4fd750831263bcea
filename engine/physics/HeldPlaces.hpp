// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// While one lives, the queries place each collider once, where the first of them finds it, and
// later queries reuse that place instead of checking its transforms again: for a run of
// queries with nothing moved between them (a rider looking down every lane, a camera feeling
// its way out). Moving a collider while one lives leaves the queries seeing its old place.
// Scopes may nest.

namespace velora {

class HeldPlaces {
  public:
    HeldPlaces();
    ~HeldPlaces();
    HeldPlaces(const HeldPlaces&) = delete;
    HeldPlaces& operator=(const HeldPlaces&) = delete;

    // Names the outermost live scope; 0 when none lives.
    static unsigned current();

  private:
    static unsigned depth_;
    static unsigned current_;
    static unsigned last_;
};

}  // namespace velora
