// Creating and tearing down the window with its GL context, step by step through the platform.
// Each step that fails undoes what was built and tells the user why.
#include "app/gl_window.h"

#include <string>

#include "app/scene_hosting.h"
#include "core/settings.h"

GlWindow glWindow;

namespace {

constexpr const char* errorCaption = "ERROR";

// Steps that fail after the window was asked for tear down first, so the message is seen
// on the desktop's own display mode. The cause goes with the message's line on standard error.
bool failAfterTeardown(const char* text, const std::string& cause) {
    destroyGlWindow();
    showMessage(text, errorCaption, MessageIcon::exclamation, MessageOwner::none, cause);
    return false;
}

// The platform's reason for the step that just failed, taken before the teardown, whose own
// steps may leave reasons of their own.
bool failStep(const char* text) {
    return failAfterTeardown(text, platform().lastError());
}

const char* displayChangeText(DisplayChange result) {
    switch (result) {
        case DisplayChange::restart:
            return "The computer must be restarted in order for the graphics mode to work.";
        case DisplayChange::badFlags:
            return "An invalid set of flags was passed in.";
        case DisplayChange::badMode:
            return "The graphics mode is not supported.";
        case DisplayChange::failed:
            return "The display driver failed the specified graphics mode.";
        default:
            return nullptr;
    }
}

// The display refused the mode: tell why and ask whether to go on in a window. True: go on,
// windowed. False: the user declined and was told the program ends; the class stays registered.
bool continueInWindow(DisplayChange result) {
    if (const char* text = displayChangeText(result)) {
        showMessage(text, "Chyba pri inicializacii grafickeho rezimu", MessageIcon::error);
    }
    MessageAnswer answer = platform().messageBox(
        "Chyba pri inicializacii grafickeho rezimu. Chcete pokracovat v okne?", "Chyba",
        MessageIcon::exclamation, MessageButtons::yesNo, MessageOwner::none);
    if (answer == MessageAnswer::yes) {
        glWindow.fullscreen = false;
        return true;
    }
    showMessage("Program se uzavrie.", errorCaption, MessageIcon::error);
    return false;
}

// The request is filled once, from the first creation's colour depth, and reused after that.
const PixelFormatRequest& pixelFormatFor(int colorBits) {
    constexpr int depthBits = 16;
    if (!glWindow.pixelFormatFilled) {
        glWindow.pixelFormat.colorBits = colorBits;
        glWindow.pixelFormat.depthBits = depthBits;
        glWindow.pixelFormat.doubleBuffer = true;
        glWindow.pixelFormatFilled = true;
    }
    return glWindow.pixelFormat;
}

// Teardown reports a failed release in a box of its own and goes on with the next step.
void reportRelease(bool released, const char* text) {
    if (!released) showMessage(text, errorCaption, MessageIcon::information);
}

}  // namespace

bool createGlWindow(const char* title, int width, int height, int colorBits, bool fullscreen) {
    Platform& system = platform();
    glWindow.fullscreen = fullscreen;

    if (!system.registerWindowClass()) {
        showMessage("Chyba pri registracii triedy okna.", errorCaption, MessageIcon::exclamation,
                    MessageOwner::none, system.lastError());
        return false;
    }
    if (glWindow.fullscreen) {
        DisplayChange result = system.switchDisplayMode(width, height, colorBits);
        if (result != DisplayChange::successful && !continueInWindow(result)) return false;
    }

    // The GL visual of a window is fixed when the window is made, so the pixel format
    // request goes with the window; the platform sizes the client area to width x height.
    const PixelFormatRequest& format = pixelFormatFor(colorBits);
    if (!system.createWindow(title, width, height, glWindow.fullscreen, format)) {
        return failStep("Chyba pri tvorbe okna.");
    }
    glWindow.windowHandle = true;

    if (!system.acquireDeviceContext()) {
        return failStep("Nejde vytvorit GL Device Context.");
    }
    glWindow.deviceContext = true;

    int formatIndex = system.choosePixelFormat(format);
    if (formatIndex == 0) return failStep("Nejde nájst PixelFormat.");
    if (!system.setPixelFormat(formatIndex)) return failStep("Nejde nastavit PixelFormat.");

    if (!system.createRenderContext()) {
        return failStep("Nejde vytvorit GL Rendering Context.");
    }
    glWindow.renderContext = true;
    if (!system.makeContextCurrent()) {
        return failStep("Nejde aktivovat GL Rendering Context.");
    }

    system.showWindow();
    // A shown window is not minimised: this stands in for the activation message that
    // showing and focusing a window sends, which not every platform delivers.
    glWindow.active = true;
    system.showCursor(false);
    // A driver that does not let the interval be set keeps its own; that is no failure.
    system.setSwapInterval(settings.vsync ? 1 : 0);
    // The loaders have already shown their own messages and named their files; this one says
    // the start stopped, and a platform reason left over from an earlier step is no cause.
    if (!buildScene()) return failAfterTeardown("Chyba pri vytvarani sceny.", {});
    return true;
}

void destroyGlWindow() {
    Platform& system = platform();
    system.showCursor(true);
    if (glWindow.fullscreen) system.restoreDisplayMode();

    if (glWindow.renderContext) {
        reportRelease(system.releaseContext(), "DC a RC chyba.");
        reportRelease(system.deleteRenderContext(), "Chyba: Delete Rendering Context.");
        glWindow.renderContext = false;
    }
    if (glWindow.deviceContext) {
        reportRelease(system.releaseDeviceContext(), "Chyba: Uvolnenia Device Context.");
        glWindow.deviceContext = false;
    }
    if (glWindow.windowHandle) {
        reportRelease(system.destroyWindow(), "Chyba: hWnd.");
        glWindow.windowHandle = false;
    }
    // A failed unregistration forgets nothing: the next creation registers and creates as
    // the first one did.
    reportRelease(system.unregisterWindowClass(), "Nejde odregistrovat okno.");
}
