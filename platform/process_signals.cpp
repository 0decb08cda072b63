// Termination signals and the standard descriptors with POSIX calls: sigaction, an interval
// timer as the deadline, and a fork hook that ties a message box's own process to this one.
#include "platform/process_signals.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/prctl.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <initializer_list>

namespace {

// The main loop checks between frames and a load every few thousand elements read, both far
// more often; the deadline only ends what answers neither, such as one long decode.
constexpr suseconds_t deadlineMicroseconds = 800'000;
constexpr suseconds_t writeRetryMicroseconds = 50'000;

volatile std::sig_atomic_t received = 0;
volatile std::sig_atomic_t boxesUp = 0;
volatile std::sig_atomic_t writesOpen = 0;
pid_t programPid = 0;

// setitimer is one system call on Linux and safe in a handler; alarm() would do the same with
// whole seconds only.
void armDeadline(suseconds_t microseconds) {
    itimerval timer = {};
    timer.it_value.tv_usec = microseconds;
    setitimer(ITIMER_REAL, &timer, nullptr);
}

void onTermination(int signal) {
    if (received == 0) {
        received = signal;
        armDeadline(deadlineMicroseconds);
    }
    if (boxesUp > 0) _exit(128 + received);
}

void onDeadline(int) {
    if (received == 0) return;  // no end was asked for: not the deadline's alarm
    if (writesOpen > 0) {
        armDeadline(writeRetryMicroseconds);
        return;
    }
    _exit(128 + received);
}

// In a process forked while a box is up (SDL shows its X11 boxes from a child process), the
// child is killed when this process ends, so that its box does not stay on the screen.
void tieBoxProcessToProgram() {
    if (boxesUp == 0) return;
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != programPid) _exit(128 + SIGTERM);
}

// A termination signal the program was started with ignored stays ignored: `nohup` starts a
// program with SIGHUP ignored, a shell starts background commands with SIGINT ignored.
bool ignoredAtStart(int signal) {
    struct sigaction current = {};
    return sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

void handle(int signal, void (*handler)(int)) {
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(signal, &action, nullptr);
}

}  // namespace

void openMissingStandardDescriptors() {
    for (int descriptor = 0; descriptor <= 2; ++descriptor) {
        if (fcntl(descriptor, F_GETFD) != -1 || errno != EBADF) continue;
        // open takes the lowest free descriptor, which is this one.
        int opened = open("/dev/null", descriptor == 0 ? O_RDONLY : O_WRONLY);
        if (opened != descriptor && opened >= 0) close(opened);
    }
}

void installTerminationHandlers() {
    programPid = getpid();
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        if (!ignoredAtStart(signal)) handle(signal, onTermination);
    handle(SIGALRM, onDeadline);
    pthread_atfork(nullptr, nullptr, tieBoxProcessToProgram);
}

int terminationSignal() {
    return received;
}

int terminationStatus() {
    return 128 + received;
}

EndAtOnceOnSignal::EndAtOnceOnSignal() {
    boxesUp = boxesUp + 1;
    if (received != 0) _exit(128 + received);
}

EndAtOnceOnSignal::~EndAtOnceOnSignal() {
    boxesUp = boxesUp - 1;
}

FinishWriteBeforeEnd::FinishWriteBeforeEnd() {
    writesOpen = writesOpen + 1;
}

FinishWriteBeforeEnd::~FinishWriteBeforeEnd() {
    writesOpen = writesOpen - 1;
}
