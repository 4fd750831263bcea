// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/physics/BoxCollider.hpp"

#include "engine/core/Reflect.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace velora {

// Publishes the box's settings as fields, and its bounds and attached rigidbody as computed values
// worked out on each read; bounds appear as a centre and full size.
void BoxCollider::Describe(Reflector& r) {
    VELORA_FIELDS(r, center, size, isTrigger);
    r.Computed("bounds", [this] {
        const Bounds b = bounds();
        return Value(Value::Object{{"center", ToValue(b.center)}, {"size", ToValue(b.size())}});
    });
    r.Computed("attachedRigidbody", [this] { return attachedRigidbody(); });
}

}  // namespace velora
