// The single GlWindow instance. It lives with the shell services because the GL state reads
// the window's mode; creation and teardown are in gl_window.cpp.
#include "app/gl_window.h"

GlWindow glWindow;
