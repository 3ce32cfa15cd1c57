#pragma once

#include <QObject>
#include <QString>
#include <stdexcept>

// A control of a window by the name the window gives it (its objectName): the tests reach the
// controls the way a user sees them, the program through the windows' verbs. Raises when there is
// none, which fails the test.
template <class Control>
Control* FindControl(const QObject& window, const char* name)
{
    auto* control = window.findChild<Control*>(QString::fromLatin1(name));
    if (control == nullptr)
        throw std::runtime_error(std::string("no control named ") + name);
    return control;
}
