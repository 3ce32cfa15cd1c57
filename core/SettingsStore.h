#pragma once

#include <QString>
#include <QVariant>

// Where the values the user changes are kept between runs: a value by key, with the default a
// reader gives when the key holds none. Keys are paths of words ("subtitles/delay"). Runs on the UI
// thread; a store that writes to disk does so without making its caller wait.
class SettingsStore
{
public:
    virtual ~SettingsStore() = default;

    virtual QVariant Value(const QString& key, const QVariant& fallback) const = 0;
    virtual void SetValue(const QString& key, const QVariant& value) = 0;
};
