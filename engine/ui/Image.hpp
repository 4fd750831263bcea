// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

#include "engine/ui/Graphic.hpp"

namespace velora {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image final : public Graphic {
    VELORA_COMPONENT(Image)
  public:
    std::string sprite;  // name of a sprite look; empty draws a plain rectangle
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1;
    void Describe(Reflector& r) override;
};

// Shows a render target (the mirror camera's picture).
class RawImage final : public Graphic {
    VELORA_COMPONENT(RawImage)
  public:
    int renderTarget = 0;
    void Describe(Reflector& r) override;
};

}  // namespace velora
