/*
 * Builds the text of the engine's "vf" property from two remembered settings, the deinterlacer
 * switch and the turn. The property holds the whole chain, so a change to either setting writes
 * both again and the other is kept.
 */
#include "playback/PictureFilters.h"

#include "playback/EngineCore.h"

#include <QCoreApplication>

namespace {

// Labelled, so that the chain's text names it in the engine's log.
constexpr char Deinterlacer[] = "@deinterlace:bwdif=mode=send_frame:parity=auto:deint=interlaced";

} // namespace

QByteArray PictureFilterChain(bool deinterlace, const char* upright)
{
    QByteArray chain = deinterlace ? QByteArray(Deinterlacer) : QByteArray();
    if (upright != nullptr && *upright != 0) {
        // With the deinterlacer off the turn stands alone, without a leading comma.
        if (!chain.isEmpty())
            chain += ',';
        chain += upright;
    }
    return chain;
}

void PictureFilters::Start(bool deinterlace)
{
    deinterlace_ = deinterlace;
    upright_ = "";
    if (const int rc = core_.SetPropertyNow("vf", PictureFilterChain(deinterlace_, upright_).constData());
        rc < 0)
        core_.NoteError(
            QStringLiteral("[zarvio] the deinterlacer cannot be set: %1").arg(EngineCore::ErrorText(rc)));
}

void PictureFilters::SetDeinterlace(bool on)
{
    deinterlace_ = on;
    core_.SetProperty("vf", PictureFilterChain(deinterlace_, upright_));
}

int PictureFilters::SetUpright(const char* filter)
{
    // Only the pointer is kept, and SetDeinterlace reads it again later, so the text must outlive
    // this call.
    upright_ = filter;
    return core_.SetPropertyNow("vf", PictureFilterChain(deinterlace_, upright_).constData());
}
