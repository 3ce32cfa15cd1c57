#include "playback/SoundServerProbe.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The local socket the sound server listens on; empty when it is not a single local socket.
std::string ServerSocket()
{
    if (const char* named = std::getenv("PULSE_SERVER"); named && *named) {
        std::string server = named;
        if (server.rfind("unix:", 0) == 0)
            server.erase(0, 5);
        return !server.empty() && server.front() == '/' && server.find(' ') == std::string::npos
                   ? server
                   : std::string();
    }
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    return runtime && *runtime ? std::string(runtime) + "/pulse/native" : std::string();
}

} // namespace

SoundServerState ProbeSoundServer()
{
    const std::string path = ServerSocket();
    sockaddr_un address{};
    if (path.empty() || path.size() >= sizeof(address.sun_path))
        return SoundServerState::CannotTell;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (probe < 0)
        return SoundServerState::CannotTell;
    // A listening local socket accepts at once; a non-blocking connect reports a full backlog as
    // EAGAIN, which is a server too.
    const bool answers =
        ::connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0 ||
        errno == EAGAIN || errno == EINPROGRESS;
    ::close(probe);
    return answers ? SoundServerState::Answers : SoundServerState::Silent;
}
