/*
 * Serves settings from memory and writes changes to an INI file in batches. The constructor copies
 * the whole file into values_, which answers lookups from then on; SetValue also notes each change
 * in unwritten_ and starts a timer. Flush, run by that timer and by the destructor, hands
 * unwritten_ to QSettings and syncs. While file_ is null Flush writes nothing, and values_ alone
 * carries the run.
 */
#include "core/FileSettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <ostream>

FileSettingsStore::FileSettingsStore(const QString& path, std::ostream& errors, QObject* parent)
    : QObject(parent), path_(path), errors_(errors)
{
    writeTimer_.setSingleShot(true);
    writeTimer_.setInterval(WriteDelayMs);
    connect(&writeTimer_, &QTimer::timeout, this, &FileSettingsStore::Flush);

    file_ = std::make_unique<QSettings>(path_, QSettings::IniFormat);
    if (file_->status() == QSettings::FormatError) {
        const QString aside = path_ + QStringLiteral(".damaged");
        // QFile::rename refuses to overwrite, so an older .damaged file has to go first.
        QFile::remove(aside);
        const bool kept = QFile::rename(path_, aside);
        Say(kept ? QStringLiteral("%1 is damaged: the settings start from their defaults, and the damaged "
                                  "file is kept as %2.")
                       .arg(path_, aside)
                 : QStringLiteral("%1 is damaged: the settings start from their defaults and are not kept.")
                       .arg(path_));
        // When the rename failed, file_ stays null, so Flush cannot write over the damaged file.
        file_.reset();
        if (kept)
            file_ = std::make_unique<QSettings>(path_, QSettings::IniFormat);
        return;
    }
    if (file_->status() != QSettings::NoError) {
        Say(QStringLiteral("%1 cannot be read: the settings start from their defaults and are not kept.")
                .arg(path_));
        file_.reset();
        return;
    }
    for (const QString& key : file_->allKeys())
        values_[key] = file_->value(key);
}

FileSettingsStore::~FileSettingsStore()
{
    Flush();
}

QVariant FileSettingsStore::Value(const QString& key, const QVariant& fallback) const
{
    const auto found = values_.find(key);
    return found == values_.end() ? fallback : found->second;
}

void FileSettingsStore::SetValue(const QString& key, const QVariant& value)
{
    const auto found = values_.find(key);
    // The file holds text: a value that reads the same is no change.
    if (found != values_.end() && found->second.toString() == value.toString() &&
        found->second.isValid() == value.isValid())
        return;
    values_[key] = value;
    unwritten_[key] = value;
    // Starting a running timer restarts it: changes at 0, 200 and 400 ms give one write at 900 ms.
    writeTimer_.start();
}

void FileSettingsStore::Flush()
{
    writeTimer_.stop();
    if (unwritten_.empty() || !file_)
        return;
    QDir().mkpath(QFileInfo(path_).absolutePath());
    for (const auto& [key, value] : unwritten_)
        file_->setValue(key, value);
    file_->sync();
    // After a failed write unwritten_ stays, so the next Flush tries it again; toldUnwritable_
    // keeps the message to one until a write succeeds.
    if (file_->status() == QSettings::NoError) {
        unwritten_.clear();
        toldUnwritable_ = false;
    } else if (!toldUnwritable_) {
        Say(QStringLiteral("%1 cannot be written: the settings changed now hold for this run only.")
                .arg(path_));
        toldUnwritable_ = true;
    }
}

void FileSettingsStore::Say(const QString& line)
{
    errors_ << "zarvio: " << line.toStdString() << '\n' << std::flush;
}
