#pragma once

#include <QObject>
#include <QString>

class PlaybackSettings;
class TForm2;

// The speed as the panel and the notes write it: "1.5x", "0.91x", "1x".
QString SpeedText(double speed);

// Says on the picture what a change of the speed, the sound delay, the mute or the deinterlacing
// did, whichever key, menu or window made it: the user sees the new value where they look. Values
// read from the store at start are no change and say nothing. UI thread.
class PlaybackNotes : public QObject
{
    Q_OBJECT
public:
    PlaybackNotes(PlaybackSettings& settings, TForm2& movie);
};
