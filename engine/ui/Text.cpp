// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/ui/Text.hpp"

#include "engine/core/Reflect.hpp"

namespace velora {

// Hands the reflector the label's string, colour and font size.
void Text::Describe(Reflector& r) {
    VELORA_FIELDS(r, text, color, fontSize);
}

}  // namespace velora
