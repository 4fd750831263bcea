// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/ui/Text.hpp"

#include "engine/core/Reflect.hpp"

namespace velora {

void Text::Describe(Reflector& r) {
    r.Field("text", text);
    r.Field("color", color);
    r.Field("fontSize", fontSize);
}

}  // namespace velora
