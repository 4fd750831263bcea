// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The protocol line handler of a live headless game (scene 0 onwards, the services and an
// in-memory profile), fed one line per input.
#include <filesystem>
#include <memory>
#include <string>

namespace velora::fuzz {

class ProtocolTarget {
  public:
    explicit ProtocolTarget(const std::filesystem::path& assets);
    ~ProtocolTarget();

    void Run(const std::string& line);

  private:
    struct World;
    std::unique_ptr<World> world_;
};

}  // namespace velora::fuzz
