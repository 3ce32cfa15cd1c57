#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

// The sound server the test environment points at ($PULSE_SERVER), reached through pactl.

// Runs pactl with the arguments; nothing when it fails.
std::optional<QString> Pactl(const QStringList& arguments);

// The raw volumes of a sink's channels, as "front-left: 65535 / 100% / ..." shows them; empty when
// pactl fails.
std::vector<uint32_t> SinkVolume(const QString& sink = QStringLiteral("@DEFAULT_SINK@"));
