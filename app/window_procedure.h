// The window procedure: platform events into the key table, the scene's size, the window's
// activity and the quit message that ends the loop.
#pragma once

#include "platform/platform.h"

void windowProcedure(const PlatformEvent& event);

// The quit message a close request posts; the loop takes it at its next peek.
void postQuitMessage(int exitCode);
bool takeQuitMessage(int& exitCode);  // false when none is posted
