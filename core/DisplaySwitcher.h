#pragma once

#include <QObject>

// Measures the primary screen once, when it is created. The program never changes the display
// mode, and a later change of resolution leaves these values as they were.
class TDisplaySwitcher : public QObject
{
    Q_OBJECT
public:
    explicit TDisplaySwitcher(QObject* owner = nullptr);

    int CurrentWidth() const { return currentWidth_; }
    int CurrentHeight() const { return currentHeight_; }

private:
    int currentWidth_ = 0;
    int currentHeight_ = 0;
};
