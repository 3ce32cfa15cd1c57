/*
 * Reads a D-Bus address list and tries its entries in order over plain sockets. ProbeSessionBus
 * splits the list, parses each entry and hands unix and tcp ones to ProbeUnix or ProbeTcp, which
 * build socket addresses for Probe; there the connection is made and the first bytes of an answer
 * are awaited. Absent moves the search on to the next candidate, while Answers or Silent ends it.
 * Each entry gets one deadline, passed down as a point in time, so its successive socket waits
 * share it instead of each starting the limit afresh.
 */
#include "desktop/SessionBusProbe.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <netdb.h>
#include <optional>
#include <poll.h>
#include <string_view>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// One entry of an address list: its transport and its key=value pairs, the values unescaped.
struct AddressEntry
{
    std::string Transport;
    std::vector<std::pair<std::string, std::string>> Keys;

    // The first pair wins when a key is repeated; nullopt tells a missing key from one given with
    // an empty value.
    std::optional<std::string> Value(std::string_view key) const
    {
        for (const auto& [k, v] : Keys)
            if (k == key)
                return v;
        return std::nullopt;
    }
};

// Drops empty parts: "a;;b" gives "a" and "b", and empty text gives nothing. Without a further
// separator, end becomes the text's size, so the next start lies past it and the loop stops.
std::vector<std::string> Split(std::string_view text, char separator)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = std::min(text.find(separator, start), text.size());
        if (end > start)
            parts.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// Turns %XX into the byte with that hexadecimal value, so "%20" becomes a space. A percent sign
// with fewer than two characters after it is copied as it stands.
std::string Unescape(std::string_view text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            out += static_cast<char>(std::strtol(std::string(text.substr(i + 1, 2)).c_str(), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::optional<AddressEntry> ParseEntry(const std::string& text)
{
    const size_t colon = text.find(':');
    if (colon == std::string::npos)
        return std::nullopt;
    AddressEntry entry{text.substr(0, colon), {}};
    // Pairs are cut at commas before their values are unescaped, so a comma written as %2c stays
    // inside its value. Only the first equals sign divides a pair; later ones belong to the value.
    for (const std::string& pair : Split(std::string_view(text).substr(colon + 1), ',')) {
        const size_t equals = pair.find('=');
        if (equals != std::string::npos)
            entry.Keys.emplace_back(pair.substr(0, equals),
                                    Unescape(std::string_view(pair).substr(equals + 1)));
    }
    return entry;
}

// Never negative, because poll takes a negative timeout as "wait for ever". A part of a
// millisecond rounds down to 0, which makes poll look once and return.
int MillisecondsLeft(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// A signal that interrupts poll does not end the wait: it starts again with only the time still
// left. True can also mean an error or a hang-up on the socket, so callers still check what
// happened.
bool WaitFor(int socket, short events, Clock::time_point deadline)
{
    pollfd watched{socket, events, 0};
    for (;;) {
        const int ready = ::poll(&watched, 1, MillisecondsLeft(deadline));
        if (ready >= 0 || errno != EINTR)
            return ready > 0;
    }
}

// Connects without blocking past the deadline and waits for the daemon's answer to an
// authentication request naming no mechanism, which every daemon answers at once with the
// mechanisms it takes.
SessionBus Probe(const sockaddr* address, socklen_t length, Clock::time_point deadline)
{
    const int socket = ::socket(address->sa_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (socket < 0)
        return SessionBus::Absent;
    // Closes the socket on every return below.
    struct Closer
    {
        int socket;
        ~Closer() { ::close(socket); }
    } closer{socket};

    if (::connect(socket, address, length) != 0) {
        if (errno == EAGAIN)
            return SessionBus::Silent; // its queue of connections is full: nobody takes them
        if (errno != EINPROGRESS)
            return SessionBus::Absent;
        if (!WaitFor(socket, POLLOUT, deadline))
            return SessionBus::Silent;
        // A socket becomes writable when the connection fails too; SO_ERROR tells a refused
        // connection from a made one.
        int error = 0;
        socklen_t size = sizeof error;
        if (::getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0)
            return SessionBus::Absent;
    }
    // The protocol starts with a NUL byte, so the length comes from sizeof, as strlen would give
    // 0. Less the literal's own terminator, 7 bytes are sent.
    static constexpr char Request[] = "\0AUTH\r\n";
    if (::send(socket, Request, sizeof Request - 1, MSG_NOSIGNAL) != static_cast<ssize_t>(sizeof Request - 1))
        return SessionBus::Absent;
    if (!WaitFor(socket, POLLIN, deadline))
        return SessionBus::Silent;
    char answer[64];
    // Any byte counts as an answer, whatever it says; 0 means the other side hung up.
    return ::recv(socket, answer, sizeof answer, 0) > 0 ? SessionBus::Answers : SessionBus::Absent;
}

SessionBus ProbeUnix(const AddressEntry& entry, Clock::time_point deadline)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::string path;
    size_t offset = 0;
    if (auto named = entry.Value("path")) {
        path = *named;
    } else if (auto abstract = entry.Value("abstract")) {
        path = *abstract;
        offset = 1; // the abstract name space: a leading NUL byte
    } else {
        return SessionBus::Absent; // only a server listens on a directory
    }
    if (path.size() + offset > sizeof address.sun_path)
        return SessionBus::Absent;
    std::memcpy(address.sun_path + offset, path.data(), path.size());
    // The length covers exactly the bytes used, since in an abstract name every counted byte, even
    // a trailing NUL, is part of the name. A five-character abstract name counts as 1 + 5 bytes
    // after the family field.
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + path.size());
    return Probe(reinterpret_cast<const sockaddr*>(&address), length, deadline);
}

SessionBus ProbeTcp(const AddressEntry& entry, Clock::time_point deadline)
{
    const std::string host = entry.Value("host").value_or("localhost");
    const std::string port = entry.Value("port").value_or("");
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    // A host name other than localhost would need the name service, which can take as long as it
    // likes: leave such buses to the bus library.
    hints.ai_flags = host == "localhost" ? 0 : AI_NUMERICHOST;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), port.c_str(), &hints, &found) != 0)
        return host == "localhost" ? SessionBus::Absent : SessionBus::Answers;
    SessionBus result = SessionBus::Absent;
    // One host can resolve to several addresses, such as IPv6 and IPv4 for localhost; the next is
    // tried only when nothing listens on the one before, and all share the entry's deadline.
    for (addrinfo* each = found; each != nullptr && result == SessionBus::Absent; each = each->ai_next)
        result = Probe(each->ai_addr, each->ai_addrlen, deadline);
    ::freeaddrinfo(found);
    return result;
}

} // namespace

std::string SessionBusAddress()
{
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address != nullptr)
        return address;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime != '\0')
        return std::string("unix:path=") + runtime + "/bus";
    return {};
}

SessionBus ProbeSessionBus(const std::string& address, std::chrono::milliseconds limit)
{
    // The bus library takes the first entry it can connect to, so that entry decides.
    for (const std::string& text : Split(address, ';')) {
        const std::optional<AddressEntry> entry = ParseEntry(text);
        if (!entry)
            continue;
        const Clock::time_point deadline = Clock::now() + limit;
        SessionBus answer = SessionBus::Answers; // other transports: only the bus library knows them
        if (entry->Transport == "unix")
            answer = ProbeUnix(*entry, deadline);
        else if (entry->Transport == "tcp")
            answer = ProbeTcp(*entry, deadline);
        if (answer != SessionBus::Absent)
            return answer;
    }
    return SessionBus::Absent;
}
