#pragma once

#include <QDBusConnection>
#include <QStringList>
#include <memory>

struct Program;
class MprisService;

// The desktop's media controls (the MPRIS interfaces on the session bus) tied to the program's
// parts: what the controls ask goes through the same operations as the keys and the panel, and
// what the movie does, its volume and its speed are told to them as they change. Null when the
// bus does not take the player within `limitMs` a call; the program then runs without them.
// `mimeTypes`: what the desktop entry says the player opens.
std::unique_ptr<MprisService> StartMediaControls(Program& program, const QDBusConnection& bus,
                                                 const QStringList& mimeTypes, int limitMs);
