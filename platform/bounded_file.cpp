// The bounded, non-blocking file read on POSIX: open with O_NONBLOCK (a FIFO with no writer
// would otherwise block the open for ever), fstat on the open descriptor (so the file checked
// is the file read), then read() into memory up to the limit.
#include "platform/bounded_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "core/load_progress.h"

namespace {

std::string sizeText(std::uint64_t bytes) {
    return std::to_string(bytes) + " bytes";
}

FileBytes failed(FileFailure failure, std::string reason, int error = 0) {
    FileBytes result;
    result.failure = failure;
    result.error = error;
    result.reason = std::move(reason);
    return result;
}

FileBytes openFailure(int error) {
    // The system's own text for a loop ("Too many levels of symbolic links") does not say
    // that the name is a link pointing back at itself.
    if (error == ELOOP) return failed(FileFailure::notOpened, "a loop of symbolic links", error);
    return failed(FileFailure::notOpened, std::strerror(error), error);
}

FileBytes tooLarge(std::uint64_t size, std::uint64_t limit) {
    return failed(FileFailure::tooLarge, "too large: " + sizeText(size) + ", more than the " +
                                             sizeText(limit) + " a file of its kind may have");
}

// Up to `wanted` bytes, fewer at the end of the file. An interrupted read is taken up again:
// a signal's handler only records the signal, and the program ends at its next check, which a
// large file reaches through the load's progress report every few blocks (a slow disk or a
// network file system may take seconds for a model at its size limit). Files smaller than
// that, the settings file among them, never report.
bool readUpTo(int descriptor, std::vector<std::uint8_t>& bytes, std::uint64_t wanted, int& error) {
    constexpr std::size_t block = 1 << 20;
    constexpr std::size_t blocksPerProgressReport = 8;
    for (std::size_t blocks = 0; bytes.size() < wanted; ++blocks) {
        if (blocks > 0 && blocks % blocksPerProgressReport == 0) reportLoadProgress();
        std::size_t at = bytes.size();
        std::size_t ask = static_cast<std::size_t>(std::min<std::uint64_t>(block, wanted - at));
        // The blocks fill the room reserved for the size fstat gave, and once it is full the
        // end of the file is looked for with one byte: a block beyond it would make the array
        // grow (copied, to twice the file's size) only to find that nothing follows.
        std::uint8_t probe = 0;
        ssize_t got = 0;
        if (at > 0 && at == bytes.capacity()) {
            got = ::read(descriptor, &probe, 1);
            if (got > 0) bytes.push_back(probe);
        } else {
            if (at < bytes.capacity()) ask = std::min(ask, bytes.capacity() - at);
            bytes.resize(at + ask);
            got = ::read(descriptor, bytes.data() + at, ask);
            bytes.resize(at + static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
        }
        if (got == 0) break;
        if (got < 0 && errno != EINTR) {
            error = errno;
            return false;
        }
    }
    return true;
}

FileBytes readChecked(const std::string& path, std::uint64_t count, std::uint64_t limit) {
    int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (descriptor < 0) return openFailure(errno);
    struct stat status;
    FileBytes result;
    if (::fstat(descriptor, &status) != 0) {
        result = failed(FileFailure::readFailed, std::strerror(errno), errno);
    } else if (S_ISDIR(status.st_mode)) {
        result = failed(FileFailure::directory, "is a directory");
    } else if (!S_ISREG(status.st_mode)) {
        result = failed(FileFailure::notRegular, "not a regular file");
    } else if (static_cast<std::uint64_t>(status.st_size) > limit) {
        result = tooLarge(static_cast<std::uint64_t>(status.st_size), limit);
    } else {
        // One byte more than allowed is asked for, so that a file that grew since fstat is
        // caught instead of cut.
        std::uint64_t wanted = std::min(count, limit + 1);
        result.bytes.reserve(static_cast<std::size_t>(
            std::min<std::uint64_t>(wanted, static_cast<std::uint64_t>(status.st_size))));
        int error = 0;
        if (!readUpTo(descriptor, result.bytes, wanted, error))
            result = failed(FileFailure::readFailed, std::strerror(error), error);
        else if (result.bytes.size() > limit)
            result = tooLarge(result.bytes.size(), limit);
    }
    ::close(descriptor);
    return result;
}

}  // namespace

FileBytes readBoundedFile(const std::string& path, std::uint64_t limit) {
    return readChecked(path, limit + 1, limit);
}

FileBytes readFileStart(const std::string& path, std::size_t count, std::uint64_t limit) {
    return readChecked(path, std::min<std::uint64_t>(count, limit), limit);
}

std::FILE* openByteStream(const std::vector<std::uint8_t>& bytes) {
    // fmemopen takes a non-const buffer even for reading; mode "r" never writes to it. glibc
    // opens an empty buffer as an empty stream.
    static char empty[1] = {};
    char* data =
        bytes.empty() ? empty : reinterpret_cast<char*>(const_cast<std::uint8_t*>(bytes.data()));
    return ::fmemopen(data, bytes.size(), "r");
}
