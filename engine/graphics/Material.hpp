// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How a surface looks: a main colour (alpha below 1 draws it see-through) and an emitted
// colour that ignores lighting and fog darkness (lamps, screens). A plain value: copying it
// makes an independent material.
#include <string>

#include "engine/core/Math.hpp"

namespace velora {

class Reflector;

class Material {
  public:
    Material() = default;
    explicit Material(Color c, Color emission = Color::Black(), std::string n = {})
        : name(std::move(n)), color(c), emissionColor(emission) {}

    std::string name;
    Color color = Color::White();
    Color emissionColor = Color::Black();

    bool transparent() const { return color.a < 0.999f; }
    bool operator==(const Material&) const = default;
    void Describe(Reflector& r);
};

}  // namespace velora
