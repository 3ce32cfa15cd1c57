#include "playback/PlaybackNotes.h"

#include "playback/MovieWindow.h"
#include "playback/PlaybackSettings.h"

QString SpeedText(double speed)
{
    // Two decimals are as fine as the steps of 10% need; trailing zeros say nothing.
    QString text = QString::number(speed, 'f', 2);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text + QLatin1Char('x');
}

PlaybackNotes::PlaybackNotes(PlaybackSettings& settings, TForm2& movie) : QObject(&movie)
{
    connect(&settings, &PlaybackSettings::SpeedChanged, this,
            [&movie](double speed) { movie.ShowNote(tr("Speed %1").arg(SpeedText(speed))); });
    connect(&settings, &PlaybackSettings::SoundDelayChanged, this,
            [&movie](int32_t ms) { movie.ShowNote(tr("Sound delay %1 ms").arg(ms)); });
    connect(&settings, &PlaybackSettings::MutedChanged, this,
            [&movie](bool muted) { movie.ShowNote(muted ? tr("Sound off") : tr("Sound on")); });
    connect(&settings, &PlaybackSettings::DeinterlaceChanged, this,
            [&movie](bool on) { movie.ShowNote(on ? tr("Deinterlacing on") : tr("Deinterlacing off")); });
}
