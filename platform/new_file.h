// Writing files that must be whole under their names or not there at all (a screenshot's pair).
// Each is written under a temporary name in its final folder, created afresh without following
// a link and without blocking, so that a link, a FIFO or anything else already there is never
// written through; the finished files are then renamed into place together, never over
// anything that has taken a final name meanwhile. A termination signal makes every further
// write fail, and an end by signal removes what was written (process_signals.h).
#pragma once

#include <cstdio>
#include <initializer_list>
#include <memory>
#include <string>

class RemovedIfEnded;

class NewFile {
  public:
    // Creates the temporary file beside `finalPath`; opened() tells whether it was made.
    explicit NewFile(std::string finalPath);
    // Removes the temporary file unless it was placed.
    ~NewFile();
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;

    bool opened() const { return stream != nullptr; }
    // Why the file could not be made, or why a write or the close failed; empty when none did.
    // A write after a termination signal fails with "abandoned: the program is ending".
    std::string cause() const;
    // The buffered stream to write to; null when the file was not made.
    std::FILE* output() const { return stream; }
    // Writes out what is buffered and closes the file. False when anything written was lost
    // (cause() says why).
    bool finish();

    const std::string& path() const { return finalPath; }

  private:
    friend bool placeTogether(std::initializer_list<NewFile*> files, std::string& failedPath,
                              std::string& cause);

    std::string finalPath;
    std::string temporaryPath;
    std::unique_ptr<RemovedIfEnded> removal;
    std::FILE* stream = nullptr;
    int error = 0;  // the first failure's error number
    bool placed = false;
};

// Renames every finished file to its final name, all or none: when one cannot be placed (a
// final name taken meanwhile included), those already placed are removed again, and its final
// path and the cause are given. A termination signal waits for the renames.
bool placeTogether(std::initializer_list<NewFile*> files, std::string& failedPath,
                   std::string& cause);
