// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/acceptance/XInputDriver.hpp"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <stdexcept>
#include <thread>

namespace velora::acceptance {

namespace {
using Clock = std::chrono::steady_clock;

// Xlib has one error handler for the whole process, so the one replaced is kept here, shared by
// all drivers.
XErrorHandler xlibHandler = nullptr;

// A window of a game that is just closing can vanish between listing the tree and asking
// about it: that is no error of the search. Anything else goes to Xlib's own handler.
int IgnoreVanishedWindows(Display* d, XErrorEvent* e) {
    // Xlib ignores this return value. The search notices the lost window by the failure result of
    // the call that asked about it.
    if (e->error_code == BadWindow) return 0;
    return xlibHandler ? xlibHandler(d, e) : 0;
}

// The process id a client stored on its window (_NET_WM_PID), or 0.
pid_t WindowPid(Display* d, Window w) {
    // True means the atom is looked up but not created; if no client has ever named it, no window
    // can carry the property.
    const Atom pidAtom = XInternAtom(d, "_NET_WM_PID", True);
    if (pidAtom == None) return 0;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    pid_t pid = 0;
    // Xlib hands back 32-bit properties as an array of long, even where a long has 64 bits, hence
    // the cast to unsigned long.
    if (XGetWindowProperty(d, w, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
                           &data) == Success &&
        data && count == 1 && format == 32)
        pid = static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data));
    if (data) XFree(data);
    return pid;
}

bool Viewable(Display* d, Window w) {
    XWindowAttributes a;
    return XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable;
}

// Searches depth first, since a window manager may put the game's window inside a frame of its
// own. A window that vanished meanwhile counts as having no children.
Window FindWindow(Display* d, Window under, pid_t pid) {
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(d, under, &root, &parent, &children, &count)) return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        // A window of the right process that is not shown yet does not match, so AttachTo keeps
        // polling until it is.
        if (WindowPid(d, children[i]) == pid && Viewable(d, children[i]))
            found = children[i];
        else
            found = FindWindow(d, children[i], pid);
    }
    if (children) XFree(children);
    return found;
}
}  // namespace

XInputDriver::XInputDriver() : display_(XOpenDisplay(nullptr)) {
    if (!display_) throw std::runtime_error("no X display to send input to");
    XErrorHandler previous = XSetErrorHandler(IgnoreVanishedWindows);
    // A second driver finds this handler already installed. Saving it as the previous one would
    // make it call itself without end on a real error.
    if (previous != IgnoreVanishedWindows) xlibHandler = previous;
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display_, &event, &error, &major, &minor)) {
        // The destructor does not run when the constructor throws, so the connection is closed
        // here.
        XCloseDisplay(display_);
        throw std::runtime_error("the X display has no XTest extension");
    }
}

XInputDriver::~XInputDriver() {
    XCloseDisplay(display_);
}

// Looks at least once, even with a limit of zero. The size and position are read once, so MoveTo
// relies on the window staying where it was found.
bool XInputDriver::AttachTo(pid_t pid, std::chrono::seconds limit) {
    const auto deadline = Clock::now() + limit;
    while (!(window_ = FindWindow(display_, DefaultRootWindow(display_), pid))) {
        if (Clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));  // polling X, not the game
    }
    XWindowAttributes a;
    XGetWindowAttributes(display_, window_, &a);
    width_ = a.width;
    height_ = a.height;
    Window child = 0;
    XTranslateCoordinates(display_, window_, DefaultRootWindow(display_), 0, 0, &originX_,
                          &originY_, &child);
    // XTest keys go to whichever window has the focus. X refuses the focus to a window that is not
    // viewable, which FindWindow has ruled out.
    XSetInputFocus(display_, window_, RevertToParent, CurrentTime);
    Sync();
    return true;
}

unsigned XInputDriver::KeyCode(const std::string& name) const {
    const KeySym sym = XStringToKeysym(name.c_str());
    // Zero stands for both an unknown name and a key this keyboard lacks. Shift is not added: "A"
    // presses the same key as "a".
    const unsigned code = sym == NoSymbol ? 0 : XKeysymToKeycode(display_, sym);
    if (!code) throw std::invalid_argument("no X key named '" + name + "'");
    return code;
}

void XInputDriver::Key(const std::string& name, bool down) {
    // The last argument is a delay in milliseconds; CurrentTime is zero, so the event is sent at
    // once.
    XTestFakeKeyEvent(display_, KeyCode(name), down, CurrentTime);
    Sync();
}

void XInputDriver::MoveTo(int x, int y) {
    // XTest wants screen coordinates: with the window at 100, 50, the point 640, 360 becomes 740,
    // 410.
    XTestFakeMotionEvent(display_, DefaultScreen(display_), originX_ + x, originY_ + y,
                         CurrentTime);
    Sync();
}

void XInputDriver::Button(bool down) {
    XTestFakeButtonEvent(display_, 1, down, CurrentTime);
    Sync();
}

// Sends the message of the window-manager protocol, which asks the client to close and leaves the
// connection alone. With no event mask, the server delivers it to the client that created the
// window.
void XInputDriver::Close() {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window_;
    e.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(display_, window_, False, NoEventMask, &e);
    Sync();
}

// The server has taken the request, so the game's connection holds the events before the
// next frame reads them.
void XInputDriver::Sync() {
    XSync(display_, False);
}

}  // namespace velora::acceptance
