// New files on POSIX: open with O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK under a temporary
// name, a stdio stream over the descriptor whose writes stop at a termination signal, and
// renameat2 with RENAME_NOREPLACE (or link and unlink where the file system has no such rename)
// to put the files in place.
#include "platform/new_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/process_signals.h"

namespace {

// Written out a block at a time: each block is one check for a termination signal, so a large
// file stops within a few milliseconds of one.
constexpr std::size_t streamBufferBytes = 64 << 10;
// A name of our own that something else has taken is passed over for the next.
constexpr int temporaryNameTries = 100;

// The temporary name: hidden, beside the final one, with this process's id and a count, so
// that two programs writing into one folder never meet.
std::string temporaryName(const std::string& finalPath) {
    static unsigned count = 0;
    std::size_t slash = finalPath.find_last_of('/');
    std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    return finalPath.substr(0, nameStart) + "." + finalPath.substr(nameStart) + ".part-" +
           std::to_string(getpid()) + "-" + std::to_string(++count);
}

// A file made here and nowhere else: no link is followed (a link at the name fails with
// EEXIST, as anything there does), a FIFO never blocks the open, and the descriptor is not
// handed to the programs a box starts.
int createExclusive(const char* path) {
    int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    return ::open(path, flags, 0666);
}

struct Sink {
    int descriptor;
    int* error;  // the file's first failure
};

void keepFirst(int* error, int value) {
    if (*error == 0) *error = value;
}

// stdio calls this for each full buffer, and with the bytes themselves for a write larger than
// its buffer. Each block is written after a check for a termination signal; a short count
// tells stdio of a failure.
ssize_t writeBlock(void* cookie, const char* bytes, std::size_t size) {
    Sink* sink = static_cast<Sink*>(cookie);
    std::size_t done = 0;
    while (done < size) {
        if (terminationSignal() != 0) {
            keepFirst(sink->error, ECANCELED);
            errno = ECANCELED;
            return static_cast<ssize_t>(done);
        }
        std::size_t block = std::min(size - done, streamBufferBytes);
        ssize_t wrote = ::write(sink->descriptor, bytes + done, block);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) {
            keepFirst(sink->error, wrote < 0 ? errno : ENOSPC);
            return static_cast<ssize_t>(done);
        }
        done += static_cast<std::size_t>(wrote);
    }
    return static_cast<ssize_t>(done);
}

// A full disk may only show when the file is closed (on a network file system above all).
int closeSink(void* cookie) {
    Sink* sink = static_cast<Sink*>(cookie);
    int result = ::close(sink->descriptor);
    if (result != 0) keepFirst(sink->error, errno);
    delete sink;
    return result;
}

std::FILE* streamOver(int descriptor, int* error) {
    cookie_io_functions_t functions = {};
    functions.write = writeBlock;
    functions.close = closeSink;
    Sink* sink = new Sink{descriptor, error};
    std::FILE* stream = fopencookie(sink, "w", functions);
    if (!stream) {
        delete sink;
        return nullptr;
    }
    std::setvbuf(stream, nullptr, _IOFBF, streamBufferBytes);
    return stream;
}

// Never over anything: a name taken since it was chosen fails with EEXIST.
bool placeFile(const std::string& from, const std::string& to, int& error) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) {
        error = errno;
        return false;
    }
    // A file system without that rename: a second link under the final name, which fails
    // too when the name is taken, then the temporary name goes.
    if (::link(from.c_str(), to.c_str()) != 0) {
        error = errno;
        return false;
    }
    ::unlink(from.c_str());
    return true;
}

}  // namespace

NewFile::NewFile(std::string path) : finalPath(std::move(path)) {
    for (int attempt = 0; attempt < temporaryNameTries; ++attempt) {
        temporaryPath = temporaryName(finalPath);
        // Held for removal before it exists, so that no moment has the file unheld.
        removal = std::make_unique<RemovedIfEnded>(temporaryPath.c_str());
        if (!removal->held()) {
            error = ENAMETOOLONG;
            break;
        }
        int descriptor = createExclusive(temporaryPath.c_str());
        if (descriptor < 0 && errno == EEXIST) continue;
        if (descriptor < 0) {
            error = errno;
            break;
        }
        stream = streamOver(descriptor, &error);
        if (!stream) {
            error = errno;
            ::close(descriptor);
            ::unlink(temporaryPath.c_str());
        }
        return;
    }
    if (error == 0) error = EEXIST;
    temporaryPath.clear();
    removal.reset();
}

NewFile::~NewFile() {
    if (stream) std::fclose(stream);
    if (!temporaryPath.empty() && !placed) ::unlink(temporaryPath.c_str());
}

std::string NewFile::cause() const {
    if (error == 0) return {};
    if (error == ECANCELED) return "abandoned: the program is ending";
    return std::strerror(error);
}

bool NewFile::finish() {
    if (!stream) return false;
    int closed = std::fclose(stream);
    stream = nullptr;
    if (closed != 0 && error == 0) error = errno != 0 ? errno : EIO;
    return error == 0;
}

bool placeTogether(std::initializer_list<NewFile*> files, std::string& failedPath,
                   std::string& cause) {
    PlacingFiles placing;
    std::vector<NewFile*> done;
    for (NewFile* file : files) {
        int error = 0;
        if (file->temporaryPath.empty() || file->stream || file->error != 0) {
            error = file->error != 0 ? file->error : EBADF;
        } else if (placeFile(file->temporaryPath, file->finalPath, error)) {
            file->placed = true;
            done.push_back(file);
            continue;
        }
        for (NewFile* placed : done) {
            ::unlink(placed->finalPath.c_str());
            placed->placed = false;
            placed->temporaryPath.clear();
        }
        failedPath = file->finalPath;
        file->error = error;
        cause = file->cause();
        return false;
    }
    return true;
}
