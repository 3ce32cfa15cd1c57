#pragma once

#include <chrono>
#include <string>

// Whether the session bus answers, found out before anything of Qt touches it. Qt makes its first
// connection to the bus synchronously and without a time limit on whichever thread asks first,
// often the UI thread (its accessibility bridge asks when the first label gets a text); a bus
// daemon that accepts connections but never answers, a stopped one, would hold that thread for
// good. This probe opens a socket of its own and waits for the daemon's first answer, with a
// deadline.
enum class SessionBus {
    Answers, // a daemon answered, or the address is of a kind only the bus library reaches
    Silent,  // a daemon took the connection but did not answer in time
    Absent,  // no address, or nothing listens there: the bus library fails at once as well
};

// The address the bus library would use: $DBUS_SESSION_BUS_ADDRESS, else the bus socket in
// $XDG_RUNTIME_DIR. Empty when neither is there.
std::string SessionBusAddress();

// Probes every entry of a D-Bus address list ("unix:path=...;tcp:host=...,port=...") in turn,
// each within `limit`: the first that answers makes the bus answer.
SessionBus ProbeSessionBus(const std::string& address, std::chrono::milliseconds limit);

// An address that the bus library rejects at once: this process then runs without a session bus,
// and nothing in it can wait on the silent one.
inline constexpr const char* NoSessionBusAddress = "unix:path=/dev/null";
