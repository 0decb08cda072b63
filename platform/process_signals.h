// The process's own edges on POSIX: the standard descriptors, and the termination signals
// (SIGTERM, SIGINT, SIGHUP), which end the program within a second whatever it is doing.
//
// A signal's handler only records it; the main loop, a long load at its next progress report
// and a file being written at its next write then end the program as a close request does,
// with the signal's status. Two moments cannot wait for that: a message box, whose own loop
// does not return until it is answered, ends the process at once (nothing is being written
// while a box is up), and anything else that has not ended the program after a deadline is
// ended then. Files still being written under a temporary name are removed first, so that
// nothing cut off is left; only the few renames that put finished files in place are let end.
#pragma once

// Opens /dev/null on each of the descriptors 0, 1 and 2 that is closed, so that files and the
// display connection opened later never take one of them (a line for standard output would
// otherwise be written into whatever did).
void openMissingStandardDescriptors();

// Installs the handlers; call once, before the platform starts (SDL then keeps its own out).
void installTerminationHandlers();

// The signal that asked the program to end, 0 while none has come.
int terminationSignal();
// The exit status for it: 128 + the signal's number (143, 130, 129), as a shell reports a
// process the signal ended.
int terminationStatus();

// While one lives, a termination signal ends the process at once with its status: for the
// time a message box is up. A box the platform shows in a process of its own goes with it.
class EndAtOnceOnSignal {
  public:
    EndAtOnceOnSignal();
    ~EndAtOnceOnSignal();
    EndAtOnceOnSignal(const EndAtOnceOnSignal&) = delete;
    EndAtOnceOnSignal& operator=(const EndAtOnceOnSignal&) = delete;
};

// While one lives, an end by a termination signal (at the deadline or with a box up) removes
// the file at `path` first: a file being written under a temporary name. The path is copied;
// held() is false when it could not be (too long, or too many held at once), and the file must
// then not be written.
class RemovedIfEnded {
  public:
    explicit RemovedIfEnded(const char* path);
    ~RemovedIfEnded();
    RemovedIfEnded(const RemovedIfEnded&) = delete;
    RemovedIfEnded& operator=(const RemovedIfEnded&) = delete;

    bool held() const { return slot >= 0; }

  private:
    int slot = -1;
};

// While one lives, the deadline's end waits: finished files are being renamed into place
// together, which takes a few system calls and must not be cut between them.
class PlacingFiles {
  public:
    PlacingFiles();
    ~PlacingFiles();
    PlacingFiles(const PlacingFiles&) = delete;
    PlacingFiles& operator=(const PlacingFiles&) = delete;
};
