#pragma once

#include <QObject>
#include <QTimer>

class ScreenSaverInhibitor;

// The screen saver stays off while a movie plays, whatever started or stopped it: buttons, keys,
// the slider, the movie's end, a closed movie window. A seek stops the movie for a moment; the hold
// is let go only when the movie stays stopped for `letGoMs`, not at every seek. Start-up tells it
// each change of the engine's mode; it knows nothing of the engine itself. UI thread only.
class ScreenSaverHold : public QObject
{
    Q_OBJECT

public:
    static constexpr int LetGoMs = 1000;

    explicit ScreenSaverHold(ScreenSaverInhibitor& inhibitor, int letGoMs = LetGoMs,
                             QObject* parent = nullptr);

    // Playing holds the screen saver off at once; anything else lets it go once the let-go time
    // has passed from the first stop without the movie playing again.
    void SetPlaying(bool playing);

private:
    ScreenSaverInhibitor& inhibitor_;
    QTimer letGo_;
};
