#pragma once

#include <map>

#include "core/SettingsStore.h"

// A store that keeps its values for as long as it lives and nowhere else: the tests' store, and the
// program's until one that outlasts the run takes its place.
class MemorySettingsStore : public SettingsStore
{
public:
    QVariant Value(const QString& key, const QVariant& fallback) const override;
    void SetValue(const QString& key, const QVariant& value) override;

private:
    std::map<QString, QVariant> values_;
};
