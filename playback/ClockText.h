#pragma once

#include <QString>

// A place in a movie as people read it: m:ss, or h:mm:ss from an hour on or when `hours` asks for it
// (every place of a movie an hour long or more, so that they line up). Whole seconds, cut rather
// than rounded: a chapter that begins at 59.6 s is shown at 0:59, never after it begins.
QString ClockText(double seconds, bool hours = false);
