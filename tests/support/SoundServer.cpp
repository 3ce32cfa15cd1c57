#include "tests/support/SoundServer.h"

#include <QProcess>
#include <QRegularExpression>

std::optional<QString> Pactl(const QStringList& arguments)
{
    QProcess pactl;
    pactl.start(QStringLiteral("pactl"), arguments);
    if (!pactl.waitForFinished(5000) || pactl.exitStatus() != QProcess::NormalExit || pactl.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(pactl.readAllStandardOutput());
}

std::vector<uint32_t> SinkVolume(const QString& sink)
{
    std::vector<uint32_t> volumes;
    const auto shown = Pactl({QStringLiteral("get-sink-volume"), sink});
    if (!shown)
        return volumes;
    static const QRegularExpression channel(QStringLiteral(R"(:\s*(\d+)\s*/)"));
    for (const auto& match : channel.globalMatch(*shown))
        volumes.push_back(match.captured(1).toUInt());
    return volumes;
}
