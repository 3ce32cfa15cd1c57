#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

// A fuzz target's check: a failed one ends the run as a crash, which the fuzzer keeps.
inline void Require(bool condition)
{
    if (!condition)
        std::abort();
}

// The bytes in an anonymous in-memory file, reached through a path like any subtitle file.
class MemoryFile
{
public:
    explicit MemoryFile(const std::string& bytes) : Descriptor(::memfd_create("subtitles", MFD_CLOEXEC))
    {
        Require(Descriptor >= 0);
        Require(::write(Descriptor, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()));
        Path = "/proc/self/fd/" + std::to_string(Descriptor);
    }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;
    ~MemoryFile() { ::close(Descriptor); }

    int Descriptor;
    std::string Path;
};
