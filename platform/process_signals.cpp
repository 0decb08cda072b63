// Termination signals and the standard descriptors with POSIX calls: sigaction, an interval
// timer as the deadline, unlink for the files left unfinished, and a fork hook that ties a
// message box's own process to this one.
#include "platform/process_signals.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/prctl.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <initializer_list>

namespace {

// The main loop checks between frames, a load every few thousand elements read and a file
// being written at every block, all far more often; the deadline only ends what answers none
// of them, such as one long decode or a reader loop that reports too seldom. It leaves the
// process's own end (the system taking back a large model's memory) time within the second.
constexpr suseconds_t deadlineMicroseconds = 500'000;
constexpr suseconds_t placingRetryMicroseconds = 20'000;

volatile std::sig_atomic_t received = 0;
volatile std::sig_atomic_t boxesUp = 0;
volatile std::sig_atomic_t placing = 0;
pid_t programPid = 0;

// The files an end removes: fixed storage, so that the handler reads it without allocating.
// Two files a screenshot, with room to spare; a path of any length a folder may have.
constexpr int mostRemovedFiles = 4;
constexpr std::size_t mostPathBytes = 4096 + 256;
char removedPaths[mostRemovedFiles][mostPathBytes];
volatile std::sig_atomic_t removedInUse[mostRemovedFiles] = {};

// setitimer is one system call on Linux and safe in a handler; alarm() would do the same with
// whole seconds only.
void armDeadline(suseconds_t microseconds) {
    itimerval timer = {};
    timer.it_value.tv_usec = microseconds;
    setitimer(ITIMER_REAL, &timer, nullptr);
}

// unlink and _exit are safe in a handler.
[[noreturn]] void endNow() {
    for (int slot = 0; slot < mostRemovedFiles; ++slot)
        if (removedInUse[slot] != 0) unlink(removedPaths[slot]);
    _exit(128 + received);
}

void onTermination(int signal) {
    if (received == 0) {
        received = signal;
        armDeadline(deadlineMicroseconds);
    }
    if (boxesUp > 0) endNow();
}

void onDeadline(int) {
    if (received == 0) return;  // no end was asked for: not the deadline's alarm
    if (placing > 0) {
        armDeadline(placingRetryMicroseconds);
        return;
    }
    endNow();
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
    if (received != 0) endNow();
}

EndAtOnceOnSignal::~EndAtOnceOnSignal() {
    boxesUp = boxesUp - 1;
}

// The path is in its slot before the slot counts, so the handler never reads half a path.
RemovedIfEnded::RemovedIfEnded(const char* path) {
    if (std::strlen(path) >= mostPathBytes) return;
    for (int candidate = 0; candidate < mostRemovedFiles; ++candidate) {
        if (removedInUse[candidate] != 0) continue;
        std::strcpy(removedPaths[candidate], path);
        removedInUse[candidate] = 1;
        slot = candidate;
        return;
    }
}

RemovedIfEnded::~RemovedIfEnded() {
    if (slot >= 0) removedInUse[slot] = 0;
}

PlacingFiles::PlacingFiles() {
    placing = placing + 1;
}

PlacingFiles::~PlacingFiles() {
    placing = placing - 1;
}
