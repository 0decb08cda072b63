// The platform on SDL2. SDL has no window classes, device contexts or pixel-format indices, so
// those steps stand for what SDL does instead: class registration is the video subsystem being
// up, the pixel format is the GL visual chosen when the window is made, and the device context
// is the window itself. Display modes are only ever the exact ones the display offers. On X11
// the errors a vanished drag source causes are answered here (see answerDragSourceErrors).
#include "platform/sdl_platform.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <dlfcn.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/virtual_keys.h"
#include "platform/process_signals.h"

namespace {

constexpr int primaryDisplay = 0;
// The one pixel format a GL window has: the visual it was made with.
constexpr int windowPixelFormat = 1;

// ---- Video subsystem ----------------------------------------------------------------------

// Without a display SDL falls back to drivers that draw where nobody sees it; a window there
// is no window, unless the user asked for such a driver by name.
bool onVisibleDisplay() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) return false;
    bool invisible = std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
    return !invisible || SDL_GetHint(SDL_HINT_VIDEODRIVER) != nullptr;
}

// An environment variable as the failure text shows it.
std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? "\"" + std::string(value) + "\"" : "unset";
}

// ---- Window and GL context ----------------------------------------------------------------

int channelBits(int bits) {
    constexpr int mostPerChannel = 8;  // what displays offer; asking more would find no visual
    return std::clamp(bits, 0, mostPerChannel);
}

// SDL takes the colour sizes as minimums. They are derived from the colour depth so that any
// depth gives the nearest visual: 16 asks 5-6-5, 24 and more ask 8-8-8, odd or negative depths
// ask what they can. With anyColour the sizes are left open, for displays that have none of
// the asked ones.
void setGlAttributes(const PixelFormatRequest& format, bool anyColour) {
    int redBlue = anyColour ? 0 : channelBits(format.colorBits / 3);
    int green = anyColour ? 0 : channelBits(format.colorBits - 2 * redBlue);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, redBlue);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, green);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, redBlue);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, std::max(format.depthBits, 0));
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, format.doubleBuffer ? 1 : 0);
}

// ---- X errors -----------------------------------------------------------------------------

// A drag source may have gone by the time its drop is read (a drop that waited while a box
// was up or a load ran): SDL's answers to it (XdndStatus, XdndFinished) and its reading of the
// source's type list then fail in the X server with BadWindow. SDL passes X errors on to
// Xlib's default handler, which prints "X Error of failed request" and ends the process with
// status 1. SDL has no hint to change that, so those two errors of the window's display are
// answered here and dropped; every other error goes on to the handler that was in place.
using XErrorHandlerFunction = int (*)(Display*, XErrorEvent*);
using SetErrorHandler = XErrorHandlerFunction (*)(XErrorHandlerFunction);

Display* windowDisplay = nullptr;
XErrorHandlerFunction handlerBefore = nullptr;

int answerXError(Display* display, XErrorEvent* error) {
    bool fromDragSource = error->error_code == BadWindow && (error->request_code == X_SendEvent ||
                                                             error->request_code == X_GetProperty);
    if (display == windowDisplay && fromDragSource) return 0;
    return handlerBefore ? handlerBefore(display, error) : 0;
}

// Once, for the first window's display (SDL keeps one display connection for the process).
// Xlib is the one SDL has loaded, found without loading it again, so the program links no
// X library of its own and runs the same where SDL draws on Wayland.
void answerDragSourceErrors(SDL_Window* window) {
    if (windowDisplay) return;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!xlib) return;
    auto setHandler = reinterpret_cast<SetErrorHandler>(dlsym(xlib, "XSetErrorHandler"));
    if (setHandler) {
        windowDisplay = info.info.x11.display;
        handlerBefore = setHandler(answerXError);
    }
    dlclose(xlib);  // SDL holds its own reference; Xlib stays loaded
}

// ---- Keys ---------------------------------------------------------------------------------

struct KeyCode {
    SDL_Keycode sdl;
    int virtualKey;
};

constexpr KeyCode namedKeys[] = {
    {SDLK_BACKSPACE, VK_BACK},    {SDLK_TAB, VK_TAB},           {SDLK_RETURN, VK_RETURN},
    {SDLK_KP_ENTER, VK_RETURN},   {SDLK_LSHIFT, VK_SHIFT},      {SDLK_RSHIFT, VK_SHIFT},
    {SDLK_LCTRL, VK_CONTROL},     {SDLK_RCTRL, VK_CONTROL},     {SDLK_LALT, VK_MENU},
    {SDLK_RALT, VK_MENU},         {SDLK_ESCAPE, VK_ESCAPE},     {SDLK_SPACE, VK_SPACE},
    {SDLK_PAGEUP, VK_PRIOR},      {SDLK_PAGEDOWN, VK_NEXT},     {SDLK_END, VK_END},
    {SDLK_HOME, VK_HOME},         {SDLK_LEFT, VK_LEFT},         {SDLK_UP, VK_UP},
    {SDLK_RIGHT, VK_RIGHT},       {SDLK_DOWN, VK_DOWN},         {SDLK_INSERT, VK_INSERT},
    {SDLK_DELETE, VK_DELETE},     {SDLK_KP_PLUS, VK_ADD},       {SDLK_KP_MINUS, VK_SUBTRACT},
    {SDLK_EQUALS, VK_OEM_PLUS},   {SDLK_PLUS, VK_OEM_PLUS},     {SDLK_MINUS, VK_OEM_MINUS},
    {SDLK_LEFTBRACKET, VK_OEM_4}, {SDLK_RIGHTBRACKET, VK_OEM_6}};

// Letters by their upper-case ASCII code, digits by theirs. The key's symbol decides first, as
// the key's label does; a layout whose letter keys give no Latin letter (or whose digit row
// gives punctuation) falls back to the key's position, as the virtual-key codes of such
// layouts do.
int virtualKey(const SDL_Keysym& keysym) {
    SDL_Keycode sym = keysym.sym;
    if (sym >= SDLK_a && sym <= SDLK_z) return 'A' + (sym - SDLK_a);
    if (sym >= SDLK_0 && sym <= SDLK_9) return '0' + (sym - SDLK_0);
    if (sym >= SDLK_F1 && sym <= SDLK_F12) return VK_F1 + (sym - SDLK_F1);
    for (const KeyCode& key : namedKeys) {
        if (key.sdl == sym) return key.virtualKey;
    }
    SDL_Scancode position = keysym.scancode;
    if (position >= SDL_SCANCODE_A && position <= SDL_SCANCODE_Z) {
        return 'A' + (position - SDL_SCANCODE_A);
    }
    if (position >= SDL_SCANCODE_1 && position <= SDL_SCANCODE_9) {
        return '1' + (position - SDL_SCANCODE_1);
    }
    if (position == SDL_SCANCODE_0) return '0';
    return 0;
}

// Alt, F10 and whatever is pressed or released while Alt is held belong to the system.
bool isSystemKey(int key, Uint16 modifiers) {
    return key == VK_MENU || key == VK_F10 || (modifiers & KMOD_ALT) != 0;
}

PlatformEvent keyEvent(EventKind kind, int key) {
    PlatformEvent event;
    event.kind = kind;
    event.key = key;
    return event;
}

// ---- Message boxes ------------------------------------------------------------------------

namespace {

// What a box shows of a text: a path can be thousands of characters long, and a box or title
// sized to it fails in the X server (BadAlloc) and shows nothing. A longer text keeps its start
// and its end (where a file's name stands) around an ellipsis, cut between UTF-8 characters;
// the line on standard error keeps the whole.
std::string shownInBox(const char* text, std::size_t most) {
    std::string whole = text ? text : "";
    if (whole.size() <= most) return whole;
    auto isContinuation = [&](std::size_t at) {
        return (static_cast<unsigned char>(whole[at]) & 0xC0) == 0x80;
    };
    std::size_t headEnd = most / 2;
    while (headEnd > 0 && isContinuation(headEnd)) --headEnd;
    std::size_t tailStart = whole.size() - most / 2;
    while (tailStart < whole.size() && isContinuation(tailStart)) ++tailStart;
    return whole.substr(0, headEnd) + "\u2026" + whole.substr(tailStart);
}

constexpr std::size_t mostCaptionBytes = 160;
constexpr std::size_t mostTextBytes = 600;

}  // namespace

Uint32 iconFlag(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::error:
            return SDL_MESSAGEBOX_ERROR;
        case MessageIcon::exclamation:
            return SDL_MESSAGEBOX_WARNING;
        case MessageIcon::information:
        case MessageIcon::question:  // SDL has no question icon
            return SDL_MESSAGEBOX_INFORMATION;
        case MessageIcon::none:
            break;
    }
    return 0;
}

// ---- Cursor -------------------------------------------------------------------------------

// Wayland lets no client move the pointer.
bool pointerWarpRefused() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, "wayland") == 0;
}

}  // namespace

// ---- Process-wide set-up ------------------------------------------------------------------

SdlPlatform::SdlPlatform() {
    // The X window class, which SDL reads from the environment when the video subsystem
    // starts; a class the user set there wins.
    setenv("SDL_VIDEO_X11_WMCLASS", "OpenGL", 0);
    // The termination signals are the program's own (process_signals.h): SDL's handlers would
    // only queue a quit event, which nothing reads while a box is up or a file loads.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    videoReady();
}

SdlPlatform::~SdlPlatform() {
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
}

// The video subsystem stays up from the first use to the end of the process: message boxes
// come before the first window and after the last, and the screen saver stays off throughout.
bool SdlPlatform::videoReady() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    // With neither display named, probing the drivers finds nothing to show a window on and
    // lets the display libraries print their own complaints; the user can still name a driver
    // (SDL_VIDEODRIVER, a console one for instance) to have it tried.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") &&
        !SDL_GetHint(SDL_HINT_VIDEODRIVER)) {
        reportNoDisplay("neither is set");
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        reportNoDisplay(SDL_GetError());
        return false;
    }
    if (!onVisibleDisplay()) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        reportNoDisplay("only an invisible video driver is available");
        return false;
    }
    SDL_DisableScreenSaver();
    SDL_StopTextInput();  // keys only; no text composition
    SDL_SetEventFilter(dropKeyReleases, this);
    return true;
}

// Kept as SDL's error text, so lastError names the displays that were tried.
void SdlPlatform::reportNoDisplay(const std::string& reason) {
    std::string tried = "no display could be opened (DISPLAY=" + environment("DISPLAY") +
                        ", WAYLAND_DISPLAY=" + environment("WAYLAND_DISPLAY") + "): " + reason;
    SDL_SetError("%s", tried.c_str());
}

bool SdlPlatform::registerWindowClass() {
    return videoReady();
}

// The class is the video subsystem, which outlives every window.
bool SdlPlatform::unregisterWindowClass() {
    return true;
}

// ---- Display modes ------------------------------------------------------------------------

// The switch takes effect when the fullscreen window is shown. Only the size is matched: the
// colour depth is asked of the GL visual, not of the display.
DisplayChange SdlPlatform::switchDisplayMode(int width, int height, int) {
    if (!videoReady()) return DisplayChange::failed;
    return findDisplayMode(width, height) ? DisplayChange::successful : DisplayChange::badMode;
}

bool SdlPlatform::findDisplayMode(int width, int height) {
    fullscreenMode = {};
    int count = SDL_GetNumDisplayModes(primaryDisplay);
    for (int index = 0; index < count; ++index) {
        SDL_DisplayMode mode;
        if (SDL_GetDisplayMode(primaryDisplay, index, &mode) != 0) continue;
        if (mode.w == width && mode.h == height) {
            fullscreenMode = {true, mode.format, mode.w, mode.h, mode.refresh_rate};
            return true;
        }
    }
    return false;
}

// Leaving fullscreen gives the display its desktop mode back.
void SdlPlatform::restoreDisplayMode() {
    fullscreenMode = {};
    if (window && (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN)) {
        SDL_SetWindowFullscreen(window, 0);
    }
}

// ---- Window and GL context ----------------------------------------------------------------

bool SdlPlatform::createWindow(const char* title, int width, int height, bool fullscreen,
                               const PixelFormatRequest& format) {
    // SDL keeps its last error text even after later calls succeed; each step that can fail
    // starts clean, so lastError tells of this step only.
    SDL_ClearError();
    if (!videoReady()) return false;
    if (window) {
        SDL_SetError("a window exists already");
        return false;
    }
    // SDL would make a one-pixel window of a size below one; there is no such window to make.
    if (width < 1 || height < 1) {
        SDL_SetError("no window has a client area of %d x %d pixels", width, height);
        return false;
    }

    setGlAttributes(format, false);
    window = makeWindow(title, width, height, fullscreen);
    if (!window) {
        setGlAttributes(format, true);
        window = makeWindow(title, width, height, fullscreen);
    }
    if (!window) return false;
    answerDragSourceErrors(window);
    if (fullscreen && !enterFullscreen(width, height)) {
        SDL_DestroyWindow(window);
        window = nullptr;
        return false;
    }
    return true;
}

// At the top left corner of the screen, hidden until showWindow. SDL sizes are client sizes.
SDL_Window* SdlPlatform::makeWindow(const char* title, int width, int height, bool fullscreen) {
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
    if (!fullscreen) flags |= SDL_WINDOW_RESIZABLE;
    return SDL_CreateWindow(title, 0, 0, width, height, flags);
}

// The window takes exactly the mode found for its size, never one SDL would pick as near.
bool SdlPlatform::enterFullscreen(int width, int height) {
    bool modeFits =
        fullscreenMode.chosen && fullscreenMode.width == width && fullscreenMode.height == height;
    if (!modeFits && !findDisplayMode(width, height)) return false;
    SDL_DisplayMode mode = {fullscreenMode.format, fullscreenMode.width, fullscreenMode.height,
                            fullscreenMode.refreshRate, nullptr};
    return SDL_SetWindowDisplayMode(window, &mode) == 0 &&
           SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN) == 0;
}

bool SdlPlatform::destroyWindow() {
    if (!window) return false;
    SDL_DestroyWindow(window);
    window = nullptr;
    deviceContext = false;
    return true;
}

// A GL window is its own drawing surface: the device context is the window.
bool SdlPlatform::acquireDeviceContext() {
    deviceContext = window != nullptr;
    return deviceContext;
}

bool SdlPlatform::releaseDeviceContext() {
    bool held = deviceContext;
    deviceContext = false;
    return held;
}

// The visual was chosen from the request when the window was made; a GL window has that one.
int SdlPlatform::choosePixelFormat(const PixelFormatRequest&) {
    return deviceContext ? windowPixelFormat : 0;
}

bool SdlPlatform::setPixelFormat(int format) {
    return deviceContext && format == windowPixelFormat;
}

bool SdlPlatform::createRenderContext() {
    SDL_ClearError();
    if (!window || context) return false;
    context = SDL_GL_CreateContext(window);
    return context != nullptr;
}

bool SdlPlatform::makeContextCurrent() {
    SDL_ClearError();
    return window && context && SDL_GL_MakeCurrent(window, context) == 0;
}

bool SdlPlatform::releaseContext() {
    return SDL_GL_MakeCurrent(window, nullptr) == 0;
}

bool SdlPlatform::deleteRenderContext() {
    if (!context) return false;
    SDL_GL_DeleteContext(context);
    context = nullptr;
    return true;
}

void SdlPlatform::showWindow() {
    if (!window) return;
    SDL_ShowWindow(window);
    SDL_RaiseWindow(window);
    SDL_SetWindowInputFocus(window);
}

void SdlPlatform::clientSize(int& width, int& height) {
    width = 0;
    height = 0;
    if (window) SDL_GL_GetDrawableSize(window, &width, &height);
}

bool SdlPlatform::isFullscreen() {
    return window && (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN);
}

void SdlPlatform::swapBuffers() {
    if (window) SDL_GL_SwapWindow(window);
}

bool SdlPlatform::setSwapInterval(int interval) {
    return context && SDL_GL_SetSwapInterval(interval) == 0;
}

void* SdlPlatform::glProcedure(const char* name) {
    return SDL_GL_GetProcAddress(name);
}

std::string SdlPlatform::lastError() {
    const char* text = SDL_GetError();
    return text ? text : "";
}

// ---- Events -------------------------------------------------------------------------------

bool SdlPlatform::pollEvent(PlatformEvent& event) {
    SDL_Event next;
    while (SDL_PollEvent(&next)) {
        if (next.type == SDL_KEYUP && releasedByFocusLoss()) continue;
        if (translate(next, event)) return true;
    }
    return false;
}

// When the window loses the keyboard focus, SDL releases every held key and queues those
// releases right before the focus-lost event. The keys were not released in the window, so
// their entries stay set until a real release there. (A real release in the same batch, just
// before the focus moves, is taken for one of these.)
bool SdlPlatform::releasedByFocusLoss() {
    constexpr int lookAhead = 64;
    SDL_Event queued[lookAhead];
    int count = SDL_PeepEvents(queued, lookAhead, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
    for (int index = 0; index < count; ++index) {
        if (queued[index].type == SDL_KEYUP) continue;
        return queued[index].type == SDL_WINDOWEVENT &&
               queued[index].window.event == SDL_WINDOWEVENT_FOCUS_LOST;
    }
    return false;
}

// Showing a message box also makes SDL release every held key; the keys were not released in
// the window, so those releases are dropped as they are queued.
int SdlPlatform::dropKeyReleases(void* platform, SDL_Event* event) {
    const auto* self = static_cast<const SdlPlatform*>(platform);
    return self->insideMessageBox && event->type == SDL_KEYUP ? 0 : 1;
}

bool SdlPlatform::translate(const SDL_Event& from, PlatformEvent& to) {
    switch (from.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            int key = virtualKey(from.key.keysym);
            if (key == 0) return false;
            bool down = from.type == SDL_KEYDOWN;
            if (isSystemKey(key, from.key.keysym.mod)) {
                to = keyEvent(down ? EventKind::systemKeyDown : EventKind::systemKeyUp, key);
            } else {
                to = keyEvent(down ? EventKind::keyDown : EventKind::keyUp, key);
            }
            return true;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            int button = from.button.button == SDL_BUTTON_LEFT    ? VK_LBUTTON
                         : from.button.button == SDL_BUTTON_RIGHT ? VK_RBUTTON
                                                                  : 0;
            if (button == 0) return false;
            bool down = from.type == SDL_MOUSEBUTTONDOWN;
            to = keyEvent(down ? EventKind::buttonDown : EventKind::buttonUp, button);
            return true;
        }
        case SDL_WINDOWEVENT:
            return translateWindowEvent(from, to);
        case SDL_QUIT:
            to = PlatformEvent{};
            to.kind = EventKind::close;
            return true;
        case SDL_DROPFILE:
            // The path is the receiver's to free.
            to = PlatformEvent{};
            to.kind = EventKind::fileDrop;
            if (from.drop.file) to.path = from.drop.file;
            SDL_free(from.drop.file);
            return true;
        case SDL_DROPTEXT:
            // Dropped text is no file; it too is the receiver's to free.
            SDL_free(from.drop.file);
            return false;
        default:
            return false;
    }
}

// Only the current window's events count: a window torn down by a rebuild may still have some
// queued. Focus is not activation; only being minimised (or unmapped) stops the frames.
bool SdlPlatform::translateWindowEvent(const SDL_Event& from, PlatformEvent& to) {
    if (!window || from.window.windowID != SDL_GetWindowID(window)) return false;
    to = PlatformEvent{};
    switch (from.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            to.kind = EventKind::size;
            clientSize(to.width, to.height);
            return true;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            to.kind = EventKind::activate;
            to.minimized = true;
            return true;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
            to.kind = EventKind::activate;
            to.minimized = false;
            return true;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
            to.kind = EventKind::focus;
            to.focused = from.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
            return true;
        case SDL_WINDOWEVENT_CLOSE:
            to.kind = EventKind::close;
            return true;
        default:
            return false;
    }
}

// ---- Message boxes ------------------------------------------------------------------------

MessageAnswer SdlPlatform::messageBox(const char* text, const char* caption, MessageIcon icon,
                                      MessageButtons buttons, MessageOwner owner) {
    constexpr Uint32 returnKey = SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
    constexpr Uint32 escapeKey = SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    const SDL_MessageBoxButtonData okButton[] = {
        {returnKey | escapeKey, static_cast<int>(MessageAnswer::ok), "OK"}};
    const SDL_MessageBoxButtonData yesNoButtons[] = {
        {returnKey, static_cast<int>(MessageAnswer::yes), "Yes"},
        {escapeKey, static_cast<int>(MessageAnswer::no), "No"}};
    bool yesNo = buttons == MessageButtons::yesNo;

    SDL_MessageBoxData box = {};
    box.flags = iconFlag(icon) | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
    box.window = owner == MessageOwner::mainWindow ? window : nullptr;
    std::string shownCaption = shownInBox(caption, mostCaptionBytes);
    std::string shownText = shownInBox(text, mostTextBytes);
    box.title = shownCaption.c_str();
    box.message = shownText.c_str();
    box.numbuttons = yesNo ? 2 : 1;
    box.buttons = yesNo ? yesNoButtons : okButton;

    int pressed = -1;
    insideMessageBox = true;
    int shown = 0;
    {
        // The box's own loop runs until it is answered; a termination signal ends it there.
        EndAtOnceOnSignal boxUp;
        shown = SDL_ShowMessageBox(&box, &pressed);
    }
    insideMessageBox = false;
    // A box that could not be shown, or was closed without a button, answers No: nothing is
    // started on an answer the user never gave.
    if (shown != 0 || pressed < 0) return yesNo ? MessageAnswer::no : MessageAnswer::ok;
    return static_cast<MessageAnswer>(pressed);
}

// ---- Cursor -------------------------------------------------------------------------------

void SdlPlatform::showCursor(bool visible) {
    if (visible && virtualCursor) {
        SDL_SetRelativeMouseMode(SDL_FALSE);
        virtualCursor = false;
    }
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

void SdlPlatform::cursorPosition(int& x, int& y) {
    if (virtualCursor) {
        int dx = 0;
        int dy = 0;
        SDL_GetRelativeMouseState(&dx, &dy);
        virtualX += dx;
        virtualY += dy;
        x = virtualX;
        y = virtualY;
        return;
    }
    SDL_GetGlobalMouseState(&x, &y);
}

// Where the pointer cannot be put at the point (Wayland refuses warps; X keeps the pointer on
// the screen, so a point beyond its edge is never reached), the cursor turns virtual; a warp
// that fell short would otherwise read as the same motion every frame.
void SdlPlatform::setCursorPosition(int x, int y) {
    if (!virtualCursor && !pointerWarpRefused() && SDL_WarpMouseGlobal(x, y) == 0) {
        int atX = 0;
        int atY = 0;
        SDL_GetGlobalMouseState(&atX, &atY);
        if (atX == x && atY == y) return;
    }
    startVirtualCursor(x, y);
}

// SDL's window position and size are in screen coordinates, as the cursor's are.
void SdlPlatform::windowCentre(int& x, int& y) {
    x = 0;
    y = 0;
    if (!window) return;
    int width = 0;
    int height = 0;
    SDL_GetWindowPosition(window, &x, &y);
    SDL_GetWindowSize(window, &width, &height);
    x += width / 2;
    y += height / 2;
}

// Relative mouse mode reports motion without moving any pointer; the motion gathered before
// this point is dropped, as a warp would drop it.
void SdlPlatform::startVirtualCursor(int x, int y) {
    if (!virtualCursor) {
        SDL_SetRelativeMouseMode(SDL_TRUE);
        virtualCursor = true;
    }
    SDL_GetRelativeMouseState(nullptr, nullptr);
    virtualX = x;
    virtualY = y;
}

// ---- Clocks -------------------------------------------------------------------------------

bool SdlPlatform::counterFrequency(std::int64_t& ticksPerSecond) {
    ticksPerSecond = static_cast<std::int64_t>(SDL_GetPerformanceFrequency());
    return ticksPerSecond > 0;
}

std::int64_t SdlPlatform::counter() {
    return static_cast<std::int64_t>(SDL_GetPerformanceCounter());
}

std::uint32_t SdlPlatform::milliseconds() {
    return SDL_GetTicks();
}
