// The offscreen test platform; see test_platform.h.
#include "tests/support/test_platform.h"

#include <GL/osmesa.h>

#include <algorithm>

namespace {
// This Mesa crashes when a context is destroyed with drawing still queued, so every
// destruction finishes the drawing first.
void destroyContext(void* context) {
    if (!context) return;
    // glFinish acts on the current context only, so a context that is no longer current is not
    // finished here; releaseContext does that before it lets go of one.
    if (OSMesaGetCurrentContext() == static_cast<OSMesaContext>(context)) glFinish();
    OSMesaDestroyContext(static_cast<OSMesaContext>(context));
}
}  // namespace

TestPlatform::TestPlatform() {
    setPlatform(this);
}

TestPlatform::~TestPlatform() {
    destroyContext(context);
    setPlatform(nullptr);
}

// The name is recorded before the failure is looked up, so a call scripted to fail still appears
// in `calls`. `failing` is matched against the whole recorded name.
bool TestPlatform::step(const std::string& name) {
    calls.push_back(name);
    return failing.count(name) == 0;
}

// The size is stored first because makeContextCurrent sizes the buffer from it. Both context steps
// go through step(), so they are recorded and can be scripted to fail here too.
void TestPlatform::makeOffscreenContext(int width, int height) {
    clientWidth = width;
    clientHeight = height;
    windowExists = true;
    createRenderContext();
    makeContextCurrent();
}

void TestPlatform::resizeClient(int width, int height) {
    clientWidth = width;
    clientHeight = height;
    // Without a current context there is nothing to bind; makeContextCurrent will allocate for the
    // new size later.
    if (contextCurrent) bindBuffer();
    PlatformEvent event;
    event.kind = EventKind::size;
    event.width = width;
    event.height = height;
    events.push_back(event);
}

void TestPlatform::changeFocus(bool focused) {
    PlatformEvent event;
    event.kind = EventKind::focus;
    event.focused = focused;
    events.push_back(event);
}

void TestPlatform::dropFile(const std::string& path) {
    PlatformEvent event;
    event.kind = EventKind::fileDrop;
    event.path = path;
    events.push_back(event);
}

void TestPlatform::bindBuffer() {
    // OSMesa needs a buffer of at least one pixel; a zero height still binds one row.
    int width = std::max(clientWidth, 1);
    int height = std::max(clientHeight, 1);
    // Four bytes per pixel, all cleared: 800 x 0 gives one row of 3200 bytes. The assignment may
    // move the storage, so the context must be given the new address straight afterwards.
    buffer.assign(static_cast<size_t>(width) * height * 4, 0);
    OSMesaMakeCurrent(static_cast<OSMesaContext>(context), buffer.data(), GL_UNSIGNED_BYTE, width,
                      height);
}

Rgb TestPlatform::pixel(int x, int y) const {
    int width = std::max(clientWidth, 1);
    // Rows are as wide as bindBuffer made them, so the index holds only while the buffer was bound
    // for the present client size. At width 64, pixel (2, 1) starts at byte (64 + 2) * 4 = 264.
    // Neither x nor y is checked.
    size_t at = (static_cast<size_t>(y) * width + x) * 4;
    return {buffer[at], buffer[at + 1], buffer[at + 2]};
}

int TestPlatform::boxCount(const std::string& text) const {
    return static_cast<int>(std::count_if(
        boxes.begin(), boxes.end(), [&](const MessageBoxRecord& b) { return b.text == text; }));
}

bool TestPlatform::registerWindowClass() {
    return step("registerWindowClass");
}

bool TestPlatform::unregisterWindowClass() {
    return step("unregisterWindowClass");
}

DisplayChange TestPlatform::switchDisplayMode(int width, int height, int colorBits) {
    // This does not go through step(): the outcome comes from displayChangeResult alone, and a
    // name in `failing` has no effect. A call is recorded like "switchDisplayMode 800x600x32".
    calls.push_back("switchDisplayMode " + std::to_string(width) + "x" + std::to_string(height) +
                    "x" + std::to_string(colorBits));
    return displayChangeResult;
}

void TestPlatform::restoreDisplayMode() {
    calls.push_back("restoreDisplayMode");
}

bool TestPlatform::createWindow(const char* title, int width, int height, bool fullscreen,
                                const PixelFormatRequest& format) {
    if (!step("createWindow")) return false;
    windowExists = true;
    fullscreenWindow = fullscreen;
    windowTitle = title;
    requestedFormat = format;
    // Width and height are forced separately; zero or less keeps the size asked for.
    clientWidth = forcedClientWidth > 0 ? forcedClientWidth : width;
    clientHeight = forcedClientHeight > 0 ? forcedClientHeight : height;
    return true;
}

bool TestPlatform::destroyWindow() {
    if (!step("destroyWindow")) return false;
    windowExists = false;
    return true;
}

bool TestPlatform::acquireDeviceContext() {
    return step("acquireDeviceContext");
}

bool TestPlatform::releaseDeviceContext() {
    return step("releaseDeviceContext");
}

int TestPlatform::choosePixelFormat(const PixelFormatRequest& format) {
    requestedFormat = format;
    return step("choosePixelFormat") ? 1 : 0;
}

bool TestPlatform::setPixelFormat(int) {
    return step("setPixelFormat");
}

bool TestPlatform::createRenderContext() {
    if (!step("createRenderContext")) return false;
    destroyContext(context);
    // RGBA with 16 bits of depth, no stencil or accumulation buffer, and no sharing with another
    // context.
    context = OSMesaCreateContextExt(OSMESA_RGBA, 16, 0, 0, nullptr);
    ++contextsCreated;
    return context != nullptr;
}

bool TestPlatform::makeContextCurrent() {
    if (!step("makeContextCurrent") || !context) return false;
    bindBuffer();
    contextCurrent = true;
    return true;
}

bool TestPlatform::releaseContext() {
    if (!step("releaseContext")) return false;
    // The drawing has to be finished while the context is still current, because destroyContext
    // will skip it once the context is released.
    if (contextCurrent) glFinish();
    OSMesaMakeCurrent(nullptr, nullptr, 0, 0, 0);
    contextCurrent = false;
    return true;
}

bool TestPlatform::deleteRenderContext() {
    if (!step("deleteRenderContext")) return false;
    destroyContext(context);
    // Cleared so that the destructor or a later createRenderContext does not destroy the same
    // context twice.
    context = nullptr;
    ++contextsDeleted;
    return true;
}

void TestPlatform::showWindow() {
    calls.push_back("showWindow");
}

void TestPlatform::clientSize(int& width, int& height) {
    width = clientWidth;
    height = clientHeight;
}

bool TestPlatform::isFullscreen() {
    // fullscreenWindow keeps its value after destroyWindow, so windowExists has to be asked as
    // well.
    return windowExists && fullscreenWindow;
}

void TestPlatform::swapBuffers() {
    calls.push_back("swapBuffers");
    ++swapCount;
    // No buffers are exchanged, so the callback can still read the finished frame with pixel(),
    // after a glFinish.
    if (onSwap) onSwap();
}

bool TestPlatform::setSwapInterval(int interval) {
    // The interval is part of the name: with "setSwapInterval 1" in `failing`, an interval of 0
    // still succeeds. A failure leaves swapInterval as it was.
    if (!step("setSwapInterval " + std::to_string(interval))) return false;
    swapInterval = interval;
    return true;
}

void* TestPlatform::glProcedure(const char* name) {
    return reinterpret_cast<void*>(OSMesaGetProcAddress(name));
}

std::string TestPlatform::lastError() {
    return errorText;
}

bool TestPlatform::pollEvent(PlatformEvent& event) {
    if (events.empty()) return false;
    event = events.front();
    events.pop_front();
    return true;
}

MessageAnswer TestPlatform::messageBox(const char* text, const char* caption, MessageIcon icon,
                                       MessageButtons buttons, MessageOwner owner) {
    boxes.push_back({text, caption, icon, buttons, owner});
    // A scripted answer is returned as it is, without a check that the box has such a button.
    if (!answers.empty()) {
        MessageAnswer answer = answers.front();
        answers.pop_front();
        return answer;
    }
    return buttons == MessageButtons::yesNo ? MessageAnswer::yes : MessageAnswer::ok;
}

void TestPlatform::showCursor(bool visible) {
    calls.push_back(visible ? "showCursor 1" : "showCursor 0");
    // A count shows unbalanced calls: two hides and one show leave -1.
    cursorVisibility += visible ? 1 : -1;
}

void TestPlatform::cursorPosition(int& x, int& y) {
    x = cursorX;
    y = cursorY;
}

void TestPlatform::setCursorPosition(int x, int y) {
    cursorX = x;
    cursorY = y;
    ++cursorWarps;
}

void TestPlatform::windowCentre(int& x, int& y) {
    // In screen coordinates, halves rounded down: windowX 100 and width 801 give 500.
    x = windowX + clientWidth / 2;
    y = windowY + clientHeight / 2;
}

bool TestPlatform::counterFrequency(std::int64_t& ticksPerSecond) {
    if (!hasCounter) return false;
    ticksPerSecond = frequency;
    return true;
}

std::int64_t TestPlatform::counter() {
    // The clock stands still until a test changes counterValue; at the default frequency, adding
    // 16000 passes 16 ms. milliseconds() is set separately and does not follow.
    return counterValue;
}

std::uint32_t TestPlatform::milliseconds() {
    return millisecondValue;
}
