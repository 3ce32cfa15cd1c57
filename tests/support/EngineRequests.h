#pragma once

#include <QSignalSpy>
#include <QString>
#include <QTest>
#include <string>

#include "playback/MediaPlayer.h"

// The engine's requests end in signals; a test that only wants their outcome waits for them here.

// Opens `path` and waits for the open to end: an empty text when the movie was loaded, else what
// OpenFailed said ("no answer" when neither came).
inline QString OpenAndWait(TMediaPlayer& player, const std::string& path, int timeoutMs = 20000)
{
    QSignalSpy loaded(&player, &TMediaPlayer::Loaded);
    QSignalSpy failed(&player, &TMediaPlayer::OpenFailed);
    player.Open(path);
    if (!QTest::qWaitFor([&] { return !loaded.isEmpty() || !failed.isEmpty(); }, timeoutMs))
        return QStringLiteral("no answer");
    return failed.isEmpty() ? QString() : failed.first().first().toString();
}

// Seeks to `to` and waits until the player stands there with its frame drawn.
inline bool SeekAndWait(TMediaPlayer& player, int32_t to, int timeoutMs = 20000)
{
    QSignalSpy sought(&player, &TMediaPlayer::Sought);
    player.Seek(to);
    return QTest::qWaitFor([&] { return !sought.isEmpty(); }, timeoutMs);
}
