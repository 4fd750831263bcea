// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading the fields of an automation request; each sets `error` when the field is wrong.
#include <string>

#include "engine/core/Value.hpp"

namespace velora {

class Component;
class GameObject;

bool RequestText(const Value& request, const char* name, std::string& out, std::string& error);
// The object at the request's `path`.
GameObject* RequestedObject(const Value& request, std::string& error);
// The request's `component`, on the object at `path` when given, else the first in the
// loaded scenes.
Component* RequestedComponent(const Value& request, std::string& error);
// The request's `down` as true or false.
bool RequestDown(const Value& request, bool& down, std::string& error);

}  // namespace velora
