// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The enabled components of one type, in the order they were enabled, so the renderer walks
// its cameras, lights and renderers without searching every object each frame.
#include <algorithm>
#include <vector>

namespace velora {

template <class T>
class EnabledList {
  public:
    static const std::vector<T*>& All() { return Items(); }
    static void Add(T* item) {
        if (std::find(Items().begin(), Items().end(), item) == Items().end())
            Items().push_back(item);
    }
    static void Remove(T* item) { std::erase(Items(), item); }

  private:
    static std::vector<T*>& Items() {
        static std::vector<T*> items;
        return items;
    }
};

}  // namespace velora
