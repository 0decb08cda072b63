// Drops files onto a window as a file manager's drag does, through the XDND protocol, and
// destroys its own window as soon as the target has read the drop: a drag source that is gone
// by the time the target answers it (XdndFinished then goes to no window). The test X servers
// run no file manager to do it.
//   drop_file WINDOW-ID FILE...
// Exits with 0 once the drop was read, 1 when the target did not ask for it within 60 s.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <sys/select.h>
#include <unistd.h>

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr long xdndVersion = 5;

// file:// URIs, one a line ending in CR LF, with every byte that is not plain in a path
// written as %XX.
std::string uriList(int count, char** paths) {
    std::string list;
    for (int index = 0; index < count; ++index) {
        // Absolute, as a file manager gives it, but with links kept: the program is to see
        // the name that was dropped.
        std::string path = paths[index];
        char folder[PATH_MAX];
        if (path[0] != '/' && getcwd(folder, sizeof folder))
            path = std::string(folder) + "/" + path;
        list += "file://";
        for (const char* at = path.c_str(); *at; ++at) {
            unsigned char c = static_cast<unsigned char>(*at);
            if (std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_') {
                list += static_cast<char>(c);
            } else {
                char escaped[4];
                std::snprintf(escaped, sizeof escaped, "%%%02X", c);
                list += escaped;
            }
        }
        list += "\r\n";
    }
    return list;
}

void sendXdnd(Display* display, Window target, Atom type, long l1, long l2, long l3, long l4,
              Window source) {
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = target;
    event.xclient.message_type = type;
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(source);
    event.xclient.data.l[1] = l1;
    event.xclient.data.l[2] = l2;
    event.xclient.data.l[3] = l3;
    event.xclient.data.l[4] = l4;
    XSendEvent(display, target, False, NoEventMask, &event);
}

// The next event, or false after `seconds` without one.
bool nextEvent(Display* display, XEvent& event, int seconds) {
    while (!XPending(display)) {
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(ConnectionNumber(display), &readable);
        timeval wait = {seconds, 0};
        if (select(ConnectionNumber(display) + 1, &readable, nullptr, nullptr, &wait) <= 0)
            return false;
    }
    XNextEvent(display, &event);
    return true;
}

// Hands the list over as the selection's value, then destroys the window in the same flush,
// so that the target's XdndFinished comes after the window is gone.
void answerAndVanish(Display* display, Window source, const XSelectionRequestEvent& request,
                     const std::string& list) {
    XChangeProperty(display, request.requestor, request.property, request.target, 8,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(list.data()),
                    static_cast<int>(list.size()));
    XEvent notify = {};
    notify.xselection.type = SelectionNotify;
    notify.xselection.requestor = request.requestor;
    notify.xselection.selection = request.selection;
    notify.xselection.target = request.target;
    notify.xselection.property = request.property;
    notify.xselection.time = request.time;
    XSendEvent(display, request.requestor, False, NoEventMask, &notify);
    XDestroyWindow(display, source);
    XSync(display, False);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    Display* display = XOpenDisplay(nullptr);
    if (!display) return 1;
    Window target = std::strtoul(argv[1], nullptr, 0);
    Window source = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    Atom uriType = XInternAtom(display, "text/uri-list", False);
    Atom selection = XInternAtom(display, "XdndSelection", False);
    XSetSelectionOwner(display, selection, source, CurrentTime);

    sendXdnd(display, target, XInternAtom(display, "XdndEnter", False), xdndVersion << 24,
             static_cast<long>(uriType), None, None, source);
    sendXdnd(display, target, XInternAtom(display, "XdndPosition", False), 0, (10 << 16) | 10,
             CurrentTime, static_cast<long>(XInternAtom(display, "XdndActionCopy", False)), source);
    sendXdnd(display, target, XInternAtom(display, "XdndDrop", False), 0, CurrentTime, 0, 0,
             source);
    XFlush(display);

    // The target's XdndStatus comes meanwhile; only its request for the files is answered.
    std::string list = uriList(argc - 2, argv + 2);
    constexpr int answerSeconds = 60;
    XEvent event;
    while (nextEvent(display, event, answerSeconds)) {
        if (event.type != SelectionRequest || event.xselectionrequest.selection != selection)
            continue;
        answerAndVanish(display, source, event.xselectionrequest, list);
        XCloseDisplay(display);
        return 0;
    }
    XCloseDisplay(display);
    return 1;
}
