// Reading a file named from outside (the command line, a drop, a name inside another file):
// opened without blocking, checked to be a regular file no larger than its kind allows before
// a byte is read, and handed over whole, in memory. Every reader of such a file goes through
// here, so a FIFO, a device or an endless file is refused the same way everywhere.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// How large a file of each kind may be. A model of a quarter of a gigabyte already takes
// gigabytes once read and drawn; the shipped files are all below a megabyte. An image file
// may hold the largest image the decoders take (64 Mpixel, 192 MB as uncompressed 24-bit
// BMP) with room to spare; a material library or the settings file is a page of text.
constexpr std::uint64_t maxModelFileBytes = std::uint64_t{256} << 20;
constexpr std::uint64_t maxImageFileBytes = std::uint64_t{256} << 20;
constexpr std::uint64_t maxMaterialLibraryBytes = std::uint64_t{16} << 20;
constexpr std::uint64_t maxSettingsFileBytes = std::uint64_t{1} << 20;

enum class FileFailure {
    none,
    notOpened,   // no such file, no permission, a loop of symbolic links...: `error` says which
    directory,   // a folder in a file's place
    notRegular,  // a FIFO, a device, a socket
    tooLarge,    // larger than the limit of its kind
    readFailed,  // opened, but a read failed
};

struct FileBytes {
    std::vector<std::uint8_t> bytes;
    FileFailure failure = FileFailure::none;
    int error = 0;       // the system's error number, for notOpened and readFailed
    std::string reason;  // in a few words, for the message's detail; empty when read

    bool read() const { return failure == FileFailure::none; }
};

// The whole file, when it is a regular file of at most `limit` bytes. A file that grows past
// the limit while it is read is refused as well: no more than limit + 1 bytes are ever taken.
FileBytes readBoundedFile(const std::string& path, std::uint64_t limit);

// Only the file's first `count` bytes (fewer when it is shorter), with the same checks: for
// telling a file's kind by how it starts. The size limit is checked as for the whole file.
FileBytes readFileStart(const std::string& path, std::size_t count, std::uint64_t limit);

// A read-only stream over bytes already in memory, for the readers that take a stream: the
// bytes must outlive it. Null when the system has no room for it.
std::FILE* openByteStream(const std::vector<std::uint8_t>& bytes);
