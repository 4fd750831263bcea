// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/ui/Image.hpp"

#include "engine/core/Reflect.hpp"

namespace velora {

// Lists for the reflector the fields of the two image components, with the inherited color for
// Image.
void Image::Describe(Reflector& r) {
    VELORA_FIELDS(r, sprite, color, fillAmount);
}

void RawImage::Describe(Reflector& r) {
    VELORA_FIELDS(r, renderTarget);
}

}  // namespace velora
