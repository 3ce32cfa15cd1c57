#include "playback/MediaPlayer.h"

// FIXME: placeholder until the libmpv engine lands.
struct TMediaPlayer::Impl
{
};

TMediaPlayer::TMediaPlayer(QObject* parent) : QObject(parent), d(std::make_unique<Impl>()) {}
TMediaPlayer::~TMediaPlayer() = default;
