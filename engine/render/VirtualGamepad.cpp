// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/render/VirtualGamepad.hpp"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <sstream>

#include "engine/core/Debug.hpp"

namespace velora {

namespace {
// Raw joystick index i is controller button / axis i: SDL's automatic mapping of a virtual
// controller assigns them in that order.
constexpr int kButtons = SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1;
constexpr int kAxes = SDL_CONTROLLER_AXIS_MAX;

bool IsTrigger(SDL_GameControllerAxis axis) {
    return axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
}

// The mapping reads a trigger's raw axis from -32768 (released) to 32767 (full).
Sint16 RawAxis(SDL_GameControllerAxis axis, int value) {
    // Stretches 0..32767 over the raw range: 0 gives -32767, 16384 gives 1 and 32767 stays.
    // Clamping first makes a negative value count as released.
    if (IsTrigger(axis)) value = SDL_clamp(value, 0, 32767) * 2 - 32767;
    return static_cast<Sint16>(SDL_clamp(value, -32768, 32767));
}
}  // namespace

// Attaches the device, opens it, then opens the FIFO. Each failure undoes the steps before it, so
// a null result leaves no device behind.
std::unique_ptr<VirtualGamepad> VirtualGamepad::Attach(const std::string& fifo,
                                                       std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return nullptr;
    };
    SDL_VirtualJoystickDesc desc;
    // Fields not set below, callbacks among them, have to be zero.
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = kAxes;
    desc.nbuttons = kButtons;
    // One low bit for each control that exists: 15 buttons give 0x7fff and 6 axes give 0x3f.
    desc.button_mask = (1u << kButtons) - 1;
    desc.axis_mask = (1u << kAxes) - 1;
    desc.name = "Velora test gamepad";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index < 0) return fail(std::string("no virtual gamepad: ") + SDL_GetError());
    SDL_Joystick* joystick = SDL_JoystickOpen(index);
    if (!joystick) {
        SDL_JoystickDetachVirtual(index);
        return fail(std::string("no virtual gamepad: ") + SDL_GetError());
    }
    // Non-blocking: a frame never waits for the test to write.
    const int fd = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        SDL_JoystickClose(joystick);
        SDL_JoystickDetachVirtual(index);
        return fail("cannot read the test gamepad's input " + fifo + ": " + std::strerror(errno));
    }
    // From here the destructor releases the descriptor, the joystick and the device. The
    // constructor is private, so make_unique could not call it.
    std::unique_ptr<VirtualGamepad> pad(new VirtualGamepad(index, joystick, fd));
    // A raw axis rests at 0, which the mapping would read as a trigger pulled halfway, so both are
    // set to released before any input is read.
    for (auto trigger : {SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_CONTROLLER_AXIS_TRIGGERRIGHT})
        SDL_JoystickSetVirtualAxis(joystick, trigger, RawAxis(trigger, 0));
    return pad;
}

VirtualGamepad::VirtualGamepad(int deviceIndex, _SDL_Joystick* joystick, int fd)
    : deviceIndex_(deviceIndex), joystick_(joystick), fd_(fd) {}

VirtualGamepad::~VirtualGamepad() {
    close(fd_);
    // The joystick is closed before the device it belongs to is detached.
    SDL_JoystickClose(joystick_);
    SDL_JoystickDetachVirtual(deviceIndex_);
}

void VirtualGamepad::Poll() {
    // Reading goes on until read returns 0 (no writer) or -1 (nothing waiting); both simply end
    // this poll.
    char chunk[512];
    ssize_t n;
    while ((n = read(fd_, chunk, sizeof chunk)) > 0) pending_.append(chunk, static_cast<size_t>(n));
    // A line without its newline stays in pending_ for a later poll: "button a down\nbutton b"
    // applies the first line and keeps "button b".
    for (auto end = pending_.find('\n'); end != std::string::npos; end = pending_.find('\n')) {
        Apply(std::string_view(pending_).substr(0, end));
        // Erased after Apply, whose argument is a view into this string.
        pending_.erase(0, end + 1);
    }
}

bool VirtualGamepad::Apply(std::string_view line) {
    std::istringstream words{std::string(line)};
    std::string kind, name, value;
    // Missing words stay empty and fail the checks below; words after the third are ignored.
    words >> kind >> name >> value;
    if (kind == "button") {
        const auto button = SDL_GameControllerGetButtonFromString(name.c_str());
        // SDL knows buttons beyond the D-pad that this device does not have, hence the upper
        // bound.
        if (button != SDL_CONTROLLER_BUTTON_INVALID && button < kButtons &&
            (value == "down" || value == "up"))
            return SDL_JoystickSetVirtualButton(joystick_, button, value == "down") == 0;
    } else if (kind == "axis") {
        const auto axis = SDL_GameControllerGetAxisFromString(name.c_str());
        int amount = 0;
        // The whole word has to be a number: "12x" stops early at the x, and a value too big for
        // int sets ec. Numbers that fit int but not the axis are clamped by RawAxis.
        const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), amount);
        if (axis != SDL_CONTROLLER_AXIS_INVALID && ec == std::errc() &&
            end == value.data() + value.size() && !value.empty())
            return SDL_JoystickSetVirtualAxis(joystick_, axis, RawAxis(axis, amount)) == 0;
    }
    // Reached when the line itself is wrong. A valid change that SDL refuses returns false above
    // without this log line.
    Debug::LogWarning("test gamepad: not understood: " + std::string(line));
    return false;
}

}  // namespace velora
