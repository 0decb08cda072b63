// The platform on SDL2: one window with a double-buffered GL context, the event pump, SDL
// message boxes, the cursor, the display modes and SDL's clocks. SDL itself stays out of this
// header; only sdl_platform.cpp includes it.
#pragma once

#include "platform/platform.h"

struct SDL_Window;
union SDL_Event;

class SdlPlatform : public Platform {
  public:
    SdlPlatform();  // brings SDL's video subsystem up for the whole process
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    bool registerWindowClass() override;
    bool unregisterWindowClass() override;
    DisplayChange switchDisplayMode(int width, int height, int colorBits) override;
    void restoreDisplayMode() override;
    bool createWindow(const char* title, int width, int height, bool fullscreen,
                      const PixelFormatRequest& format) override;
    bool destroyWindow() override;
    bool acquireDeviceContext() override;
    bool releaseDeviceContext() override;
    int choosePixelFormat(const PixelFormatRequest& format) override;
    bool setPixelFormat(int format) override;
    bool createRenderContext() override;
    bool makeContextCurrent() override;
    bool releaseContext() override;
    bool deleteRenderContext() override;
    void showWindow() override;
    void clientSize(int& width, int& height) override;
    bool isFullscreen() override;
    void swapBuffers() override;
    bool setSwapInterval(int interval) override;
    void* glProcedure(const char* name) override;
    std::string lastError() override;

    bool pollEvent(PlatformEvent& event) override;

    MessageAnswer messageBox(const char* text, const char* caption, MessageIcon icon,
                             MessageButtons buttons, MessageOwner owner) override;

    void showCursor(bool visible) override;
    void cursorPosition(int& x, int& y) override;
    void setCursorPosition(int x, int y) override;
    void windowCentre(int& x, int& y) override;

    bool counterFrequency(std::int64_t& ticksPerSecond) override;
    std::int64_t counter() override;
    std::uint32_t milliseconds() override;

  private:
    // The display mode a fullscreen window takes: one the display offers, never a near one.
    struct FullscreenMode {
        bool chosen = false;
        std::uint32_t format = 0;
        int width = 0;
        int height = 0;
        int refreshRate = 0;
    };

    bool videoReady();
    static void reportNoDisplay(const std::string& reason);
    SDL_Window* makeWindow(const char* title, int width, int height, bool fullscreen);
    bool enterFullscreen(int width, int height);
    bool findDisplayMode(int width, int height);
    bool releasedByFocusLoss();
    bool translate(const SDL_Event& from, PlatformEvent& to);
    bool translateWindowEvent(const SDL_Event& from, PlatformEvent& to);
    void startVirtualCursor(int x, int y);
    static int dropKeyReleases(void* platform, SDL_Event* event);

    SDL_Window* window = nullptr;
    void* context = nullptr;  // SDL_GLContext
    bool deviceContext = false;
    FullscreenMode fullscreenMode;

    // Without pointer warping the cursor is virtual: the position last set plus the relative
    // motion gathered since.
    bool virtualCursor = false;
    int virtualX = 0;
    int virtualY = 0;

    bool insideMessageBox = false;
};
