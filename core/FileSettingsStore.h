#pragma once

#include <QObject>
#include <QSettings>
#include <QTimer>
#include <iosfwd>
#include <map>
#include <memory>

#include "core/SettingsStore.h"

// The settings kept in a file a person can read (Qt's INI format), the program's store. What is
// set is written a moment later, several changes together (three presses of a volume key make
// one write), and at the latest when the store goes; nothing is written while nothing changed. Each
// write replaces the file whole (a crash leaves the old one or the new one) under the file's lock,
// taking in what another player wrote meanwhile.
//
// A file that cannot be read, or is damaged, is said in one line on `errors` and the defaults
// apply; a damaged file is kept beside, with ".damaged" added to its name, rather than written
// over. A file that cannot be written is said once; the values still hold for the run.
class FileSettingsStore : public QObject, public SettingsStore
{
    Q_OBJECT
public:
    // How long after a change the file is written.
    static constexpr int WriteDelayMs = 500;

    FileSettingsStore(const QString& path, std::ostream& errors, QObject* parent = nullptr);
    ~FileSettingsStore() override;

    QVariant Value(const QString& key, const QVariant& fallback) const override;
    void SetValue(const QString& key, const QVariant& value) override;

    // Writes the changes not yet written, now.
    void Flush();

private:
    void Say(const QString& line);

    QString path_;
    std::ostream& errors_;
    std::unique_ptr<QSettings> file_; // null: the file could not be read, the run keeps its own
    std::map<QString, QVariant> values_;
    std::map<QString, QVariant> unwritten_;
    QTimer writeTimer_;
    bool toldUnwritable_ = false;
};
