// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/render/SdlHost.hpp"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>
#else
#include <malloc.h>
#endif

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <map>
#include <thread>
#include <vector>

#include "engine/core/Input.hpp"
#include "engine/device/Device.hpp"
#include "engine/graphics/Screen.hpp"
#include "engine/render/CanvasSize.hpp"
#include "engine/render/FrameRenderer.hpp"
#include "engine/render/VirtualGamepad.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/FocusNavigator.hpp"
#include "engine/vehicle/VehicleInput.hpp"

namespace velora {

namespace {
using Clock = std::chrono::steady_clock;

// Several inputs can hold the same key (arrow key, d-pad): it is up once all let go. The
// stick and triggers hold no key: in a ride they steer and ride proportionally, and the stick
// moves the menus' focus through FocusNavigator, so half a stick is never full lock.
enum Source : unsigned { kKeyboard = 1, kPadButton = 2 };

// Pad buttons that act as keys: A presses, B / Back / Start go back, the d-pad moves (and
// steers and rides through the arrow keys' bindings). X (horn) and Y (camera) are riding input.
const char* PadButtonKey(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return "Return";
        case SDL_CONTROLLER_BUTTON_B:
        case SDL_CONTROLLER_BUTTON_BACK:
        case SDL_CONTROLLER_BUTTON_START:
            return "Escape";
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return "Left";
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return "Right";
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return "Up";
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return "Down";
        default:
            return nullptr;
    }
}

// SDL also reports a touch as the mouse; a finger is fed as a pointer of its own.
bool MadeUpFromTouch(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEMOTION:
            return e.motion.which == SDL_TOUCH_MOUSEID;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            return e.button.which == SDL_TOUCH_MOUSEID;
        default:
            return false;
    }
}

// The pad as last reported: stick x, triggers, and the horn and camera buttons.
struct PadState {
    float stickX = 0, brake = 0, throttle = 0;
    bool horn = false, camera = false;
    void Feed() const {
        VehicleInput::SetGamepad(VehicleInput::PadAxes(stickX, brake, throttle), horn, camera);
    }
};

// A device held level steers straight; tipped this far to a side, it is full lock.
constexpr float kFullTiltDegrees = 30;
constexpr float kGravity = 9.80665f;

// The tilt control from an accelerometer (m/s², SDL's axes: +x to the device's right): the
// right side dipping makes gravity pull along +x, which the sensor reads as -x.
float TiltFromAccelerometer(const float* data) {
    const float full = kGravity * std::sin(kFullTiltDegrees / 57.2957795f);
    return std::clamp(-data[0] / full, -1.0f, 1.0f);
}

// The name of the key on the player's layout, for the settings ("Z" where QWERTY has "W").
std::string LayoutLabel(std::string_view positionName) {
    const SDL_Scancode code = SDL_GetScancodeFromName(std::string(positionName).c_str());
    if (code == SDL_SCANCODE_UNKNOWN) return {};
    const char* name = SDL_GetKeyName(SDL_GetKeyFromScancode(code));
    return name ? name : "";
}

#ifdef __EMSCRIPTEN__
// SDL's canvas on the page; the host sizes its drawing buffer itself (SdlHost::PumpEvents).
constexpr const char* kCanvas = "#canvas";
#endif

// The size drawn into, in pixels.
void DrawableSize(SDL_Window* window, int& w, int& h) {
#ifdef __EMSCRIPTEN__
    (void)window;
    emscripten_get_canvas_element_size(kCanvas, &w, &h);
#else
    SDL_GL_GetDrawableSize(window, &w, &h);
#endif
}
}  // namespace

struct SdlHost::Impl {
    HostOptions options;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool controllers = false;
    bool sensors = false;
    std::vector<SDL_Sensor*> accelerometers;
    std::unique_ptr<FrameRenderer> renderer;
    std::unique_ptr<VirtualGamepad> testGamepad;
    std::map<SDL_JoystickID, SDL_GameController*> pads;
    std::map<std::string, unsigned> held;
    PadState pad;
    std::function<void(int, int, bool)> windowChanged;
    int windowedWidth = 0, windowedHeight = 0;  // the size outside full screen
    Vector2 pointer{0, 0};
    Vector2 menuStick{0, 0};
    bool pointerDown = false;
    struct Touch {
        int pointer = 0;  // EventSystem's number for the finger
        Vector2 at{0, 0};
    };
    std::map<std::pair<SDL_TouchID, SDL_FingerID>, Touch> fingers;
    Clock::time_point lastFrame{}, lastPresent{};
    bool firstFrame = true;

    void Hold(const std::string& key, unsigned source, bool down) {
        unsigned& bits = held[key];
        const bool was = bits != 0;
        bits = down ? bits | source : bits & ~source;
        if (was != (bits != 0)) Input::SetKey(key, bits != 0);
    }
    // Focus went elsewhere: nothing the player held here stays held.
    void ReleaseAll() {
        for (auto& [key, bits] : held)
            if (bits) Input::SetKey(key, false);
        held.clear();
        pad = PadState{};
        pad.Feed();
        if (pointerDown) EventSystem::PointerUp(pointer);
        pointerDown = false;
        for (const auto& [id, touch] : fingers) EventSystem::PointerUp(touch.at, touch.pointer);
        fingers.clear();
    }
    // The lowest number no finger down has, from 1 (0 is the mouse).
    int FreePointer() const {
        int pointer = EventSystem::kMouse + 1;
        const auto taken = [&](const auto& f) { return f.second.pointer == pointer; };
        while (std::any_of(fingers.begin(), fingers.end(), taken)) ++pointer;
        return pointer;
    }
    // SDL gives a finger's place as a fraction of the window.
    void Finger(const SDL_TouchFingerEvent& f, Uint32 type) {
        const Vector2 at = Screen::WindowToCanvas({f.x * static_cast<float>(Screen::width()),
                                                   f.y * static_cast<float>(Screen::height())});
        const auto id = std::make_pair(f.touchId, f.fingerId);
        auto it = fingers.find(id);
        if (type == SDL_FINGERDOWN) {
            if (it == fingers.end()) it = fingers.emplace(id, Touch{FreePointer(), at}).first;
            it->second.at = at;
            EventSystem::PointerDown(at, it->second.pointer);
            return;
        }
        if (it == fingers.end()) return;  // it touched down before the window had focus
        it->second.at = at;
        if (type == SDL_FINGERMOTION) {
            EventSystem::PointerMove(at, it->second.pointer);
        } else {
            EventSystem::PointerUp(at, it->second.pointer);
            fingers.erase(it);
        }
    }
    void UpdateScreenSize() {
        int w = 0, h = 0;
        DrawableSize(window, w, h);
        Screen::SetSize(w, h);
    }
    // A pointer's place from the window's units to the pixels drawn into (the same on the
    // desktop; the page's canvas has its own pixel count).
    Vector2 Pixel(Sint32 x, Sint32 y) const {
#ifdef __EMSCRIPTEN__
        int ww = 1, wh = 1;
        SDL_GetWindowSize(window, &ww, &wh);
        return {static_cast<float>(x) * static_cast<float>(Screen::width()) /
                    static_cast<float>(std::max(ww, 1)),
                static_cast<float>(y) * static_cast<float>(Screen::height()) /
                    static_cast<float>(std::max(wh, 1))};
#else
        return {static_cast<float>(x), static_cast<float>(y)};
#endif
    }
#ifdef __EMSCRIPTEN__
    // The canvas follows the page's size; true when its drawing buffer changed.
    bool FollowPage() {
        double cssWidth = 0, cssHeight = 0;
        emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
        const CanvasSize want =
            CanvasSize::ForPage(cssWidth, cssHeight, emscripten_get_device_pixel_ratio());
        CanvasSize have;
        emscripten_get_canvas_element_size(kCanvas, &have.width, &have.height);
        if (have == want) return false;
        emscripten_set_canvas_element_size(kCanvas, want.width, want.height);
        return true;
    }
#endif
    // A resize by the player; the full-screen size is not the window's own.
    void Resized() {
        UpdateScreenSize();
        if (Screen::fullScreen()) return;
        SDL_GetWindowSize(window, &windowedWidth, &windowedHeight);
        if (windowChanged) windowChanged(windowedWidth, windowedHeight, false);
    }
    void Axis(Uint8 axis, float value) {
        switch (axis) {
            case SDL_CONTROLLER_AXIS_LEFTX:
                pad.stickX = value;
                menuStick.x = value;
                FocusNavigator::SetStick(menuStick);
                break;
            case SDL_CONTROLLER_AXIS_LEFTY:  // the menus' y is up, the pad's down
                menuStick.y = -value;
                FocusNavigator::SetStick(menuStick);
                return;
            case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
                pad.brake = value;
                break;
            case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
                pad.throttle = value;
                break;
            default:
                return;
        }
        pad.Feed();
    }
    // A tablet's or handheld's tilt steers in the tilt mode, as a phone's does.
    void OpenAccelerometers() {
        for (int i = 0; i < SDL_NumSensors(); ++i)
            if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL)
                if (SDL_Sensor* sensor = SDL_SensorOpen(i)) accelerometers.push_back(sensor);
    }
    void ReleasePad() {
        for (auto& [key, bits] : held)
            if (bits & kPadButton) Hold(key, kPadButton, false);
        pad = PadState{};
        pad.Feed();
        menuStick = {0, 0};
        FocusNavigator::SetStick(menuStick);
    }
    void Button(Uint8 button, bool down) {
        if (button == SDL_CONTROLLER_BUTTON_X) {
            pad.horn = down;
            pad.Feed();
        } else if (button == SDL_CONTROLLER_BUTTON_Y) {
            pad.camera = down;
            pad.Feed();
        } else if (const char* key = PadButtonKey(button)) {
            Hold(key, kPadButton, down);
        }
    }
};

namespace {
// The software renderer allocates its bins of triangles afresh every frame and frees them after;
// glibc would give the heap's top back each time (and map large blocks afresh), and every page
// would fault in again: a fifth of the drawing thread's time. A window's process keeps them.
void KeepFreedHeap() {
#ifndef __EMSCRIPTEN__  // in a browser the GPU's work is the browser's, not this heap's
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
#endif
}

void SetWindowIcon(SDL_Window* window, const HostOptions& options) {
    const int side = options.iconSize;
    if (side <= 0 || options.iconPixels.size() != static_cast<std::size_t>(side) * side * 4) return;
    SDL_Surface* icon =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(options.iconPixels.data()),
                                           side, side, 32, side * 4, SDL_PIXELFORMAT_RGBA32);
    if (!icon) return;
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}
}  // namespace

SdlHost::SdlHost(const HostOptions& options) : impl_(std::make_unique<Impl>()) {
    impl_->options = options;
}

std::unique_ptr<SdlHost> SdlHost::Open(const HostOptions& options, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return nullptr;
    };
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return fail(std::string("no display: ") + SDL_GetError());
    // With no display SDL falls back to drawing off screen; a player would see nothing, so
    // only take that when asked for by name (SDL_VIDEODRIVER=offscreen: screenshots, tests).
    const char* wanted = SDL_getenv("SDL_VIDEODRIVER");
    if (std::string_view(SDL_GetCurrentVideoDriver()) == "offscreen" &&
        !(wanted && std::string_view(wanted) == "offscreen")) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return fail("no display");
    }
    std::unique_ptr<SdlHost> host(new SdlHost(options));
    Impl& s = *host->impl_;
    s.controllers = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    s.sensors = SDL_InitSubSystem(SDL_INIT_SENSOR) == 0;
    if (s.sensors) s.OpenAccelerometers();
    if (!options.testGamepad.empty()) {
        std::string why;
        s.testGamepad = s.controllers ? VirtualGamepad::Attach(options.testGamepad, &why) : nullptr;
        if (!s.testGamepad) return fail(s.controllers ? why : "no game controller support");
    }
    KeepFreedHeap();
#ifdef __EMSCRIPTEN__
    // WebGL 2 is OpenGL ES 3.0. The canvas is sized by the page, which SDL is not told of
    // (not resizable): PumpEvents follows the page, and full screen is the page's too.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    const Uint32 flags = SDL_WINDOW_OPENGL;
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    s.window =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         std::max(options.width, 1), std::max(options.height, 1), flags);
    if (!s.window) return fail(std::string("cannot open a window: ") + SDL_GetError());
    SetWindowIcon(s.window, options);
    s.context = SDL_GL_CreateContext(s.window);
#ifdef __EMSCRIPTEN__
    if (!s.context) return fail(std::string("no WebGL 2 context: ") + SDL_GetError());
    SDL_GL_MakeCurrent(s.window, s.context);
    s.FollowPage();  // the browser's animation frames pace the frames, not a swap interval
#else
    if (!s.context) return fail(std::string("no OpenGL 3.3 core context: ") + SDL_GetError());
    SDL_GL_MakeCurrent(s.window, s.context);
    SDL_GL_SetSwapInterval(1);
#endif
    std::string why;
    s.renderer = FrameRenderer::Create(&why);
    if (!s.renderer) return fail(why);
    s.UpdateScreenSize();
    s.windowedWidth = std::max(options.width, 1);
    s.windowedHeight = std::max(options.height, 1);
    Screen::SetFullScreen(options.fullscreen);
    Screen::SetFocus(true);
    Input::SetKeyLabeler(LayoutLabel);
    Runtime::AddSystem(host.get());
    return host;
}

SdlHost::~SdlHost() {
    Runtime::RemoveSystem(this);
    Input::SetKeyLabeler(nullptr);
    Impl& s = *impl_;
    s.ReleaseAll();
    for (auto& [id, pad] : s.pads) SDL_GameControllerClose(pad);
    for (SDL_Sensor* sensor : s.accelerometers) SDL_SensorClose(sensor);
    if (s.sensors) SDL_QuitSubSystem(SDL_INIT_SENSOR);
    s.testGamepad.reset();
    if (s.context) SDL_GL_MakeCurrent(s.window, s.context);
    s.renderer.reset();
    if (s.context) SDL_GL_DeleteContext(s.context);
    if (s.window) SDL_DestroyWindow(s.window);
    if (s.controllers) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlHost::ParseWindowSize(std::string_view text, HostOptions& options) {
    const auto x = text.find_first_of("xX");
    if (x == std::string_view::npos) return false;
    int w = 0, h = 0;
    const auto a = std::from_chars(text.data(), text.data() + x, w);
    const auto b = std::from_chars(text.data() + x + 1, text.data() + text.size(), h);
    if (a.ec != std::errc() || a.ptr != text.data() + x || b.ec != std::errc() ||
        b.ptr != text.data() + text.size())
        return false;
    if (w < 1 || h < 1) return false;
    options.width = w;
    options.height = h;
    return true;
}

FrameRenderer& SdlHost::renderer() {
    return *impl_->renderer;
}

void SdlHost::SetFullscreen(bool fullscreen) {
    Impl& s = *impl_;
    SDL_SetWindowFullscreen(s.window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    Screen::SetFullScreen(fullscreen);
    s.UpdateScreenSize();
    if (s.windowChanged) s.windowChanged(s.windowedWidth, s.windowedHeight, fullscreen);
}

void SdlHost::OnWindowChanged(std::function<void(int, int, bool)> listener) {
    impl_->windowChanged = std::move(listener);
}

bool SdlHost::PumpEvents() {
    Impl& s = *impl_;
    bool open = true;
#ifdef __EMSCRIPTEN__
    if (s.FollowPage()) s.UpdateScreenSize();
#endif
    if (s.testGamepad) s.testGamepad->Poll();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (MadeUpFromTouch(e)) continue;  // the finger itself comes as one
        switch (e.type) {
            case SDL_QUIT:
                open = false;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) open = false;
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) s.Resized();
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    s.ReleaseAll();
                    Screen::SetFocus(false);
                }
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) Screen::SetFocus(true);
                if (e.window.event == SDL_WINDOWEVENT_LEAVE) EventSystem::PointerLeave();
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                if (e.key.repeat) break;
                if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11)
                    SetFullscreen(!Screen::fullScreen());
                // A window manager closes the window on Alt+F4; without one the game does.
                if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F4 &&
                    (e.key.keysym.mod & KMOD_ALT))
                    open = false;
                // By position, so the riding keys sit in the same place on every layout.
                if (const char* key = SDL_GetScancodeName(e.key.keysym.scancode); key && *key)
                    s.Hold(key, kKeyboard, e.type == SDL_KEYDOWN);
                break;
            case SDL_MOUSEMOTION:
                Screen::SetPointerX(2.0f * s.Pixel(e.motion.x, e.motion.y).x /
                                        static_cast<float>(std::max(Screen::width(), 1)) -
                                    1);
                // Hover, and with the button held a drag (a slider follows the pointer).
                s.pointer = Screen::WindowToCanvas(s.Pixel(e.motion.x, e.motion.y));
                EventSystem::PointerMove(s.pointer);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.button != SDL_BUTTON_LEFT) break;
                s.pointer = Screen::WindowToCanvas(s.Pixel(e.button.x, e.button.y));
                if (e.type == SDL_MOUSEBUTTONDOWN) {
                    s.pointerDown = true;
                    EventSystem::PointerDown(s.pointer);
                } else if (s.pointerDown) {
                    s.pointerDown = false;
                    EventSystem::PointerUp(s.pointer);
                }
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP:
                s.Finger(e.tfinger, e.type);
                break;
            case SDL_CONTROLLERDEVICEADDED:
                if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which))
                    s.pads[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                if (auto it = s.pads.find(e.cdevice.which); it != s.pads.end()) {
                    SDL_GameControllerClose(it->second);
                    s.pads.erase(it);
                    s.ReleasePad();  // an unplugged pad holds nothing
                }
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                s.Button(e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
                break;
            case SDL_SENSORUPDATE:  // only accelerometers are opened
                VehicleInput::SetTilt(TiltFromAccelerometer(e.sensor.data));
                break;
            case SDL_CONTROLLERAXISMOTION:
                s.Axis(e.caxis.axis, static_cast<float>(e.caxis.value) / 32767.0f);
                break;
            default:
                break;
        }
    }
    if (Device::sleepTimeout() == Device::kNeverSleep)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
    return open;
}

double SdlHost::FrameDelta() {
    Impl& s = *impl_;
    const Clock::time_point now = Clock::now();
    const double delta = s.firstFrame || s.options.fixedFrames
                             ? HeadlessHost::kFrame
                             : std::chrono::duration<double>(now - s.lastFrame).count();
    s.firstFrame = false;
    s.lastFrame = now;
    return delta;
}

void SdlHost::Render() {
    int w = 0, h = 0;
    DrawableSize(impl_->window, w, h);
    impl_->renderer->DrawFrame(w, h);
}

void SdlHost::Present() {
    Impl& s = *impl_;
    SDL_GL_SwapWindow(s.window);
#ifndef __EMSCRIPTEN__  // a browser shows the frame once its animation frame returns: never block
    // Vsync paces most displays; the cap holds the target rate where there is none (Xvfb).
    const int fps =
        Device::targetFrameRate() > 0 ? Device::targetFrameRate() : s.options.targetFrameRate;
    const Clock::time_point now = Clock::now();
    if (fps > 0) {
        const auto next = s.lastPresent + std::chrono::duration_cast<Clock::duration>(
                                              std::chrono::duration<double>(1.0 / fps));
        if (now < next) std::this_thread::sleep_until(next);
        s.lastPresent = now < next ? next : now;
    } else {
        s.lastPresent = now;
    }
#endif
}

bool SdlHost::Screenshot(const std::string& file, std::string* error) {
    if (!impl_->renderer->hasFrame()) Render();
    return impl_->renderer->Screenshot(file, error);
}

}  // namespace velora
