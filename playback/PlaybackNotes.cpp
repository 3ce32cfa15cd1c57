#include "playback/PlaybackNotes.h"

#include <cmath>

#include "core/Translations.h"
#include "playback/MovieWindow.h"
#include "playback/PlaybackSettings.h"

QString SpeedText(double speed)
{
    // Two decimals are as fine as the steps of 10% need; trailing zeros say nothing. The decimal
    // sign is the user's language's ("1,1x" in German and Polish).
    return DecimalText(std::round(speed * 100) / 100) + QLatin1Char('x');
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
