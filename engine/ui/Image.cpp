// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/ui/Image.hpp"

#include "engine/core/Reflect.hpp"

namespace velora {

void Image::Describe(Reflector& r) {
    r.Field("sprite", sprite);
    r.Field("color", color);
    r.Field("fillAmount", fillAmount);
}

void RawImage::Describe(Reflector& r) { r.Field("renderTarget", renderTarget); }

}  // namespace velora
