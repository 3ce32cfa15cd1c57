#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

// A fresh folder for one test (or one suite), removed with everything in it afterwards, and the
// files a test writes into it. The tests of code that takes paths as std::string use the Std...
// forms.
class TemporaryFolder
{
public:
    TemporaryFolder() : folder_(QDir::tempPath() + QStringLiteral("/zarvio-test-XXXXXX")) {}
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    QString Path() const { return folder_.path(); }
    // The path of a file in the folder, which need not be there.
    QString FilePath(const QString& name) const { return folder_.filePath(name); }

    // Writes bytes unchanged into a file of the folder (a new one, or one emptied first) and returns
    // its path. A file that cannot be written fails the test.
    QString Write(const QString& name, const QByteArray& bytes) const
    {
        const QString path = FilePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            ADD_FAILURE() << "cannot write " << path.toStdString();
        return path;
    }

    std::string StdPath() const { return QFile::encodeName(Path()).toStdString(); }
    // As Write, the name taken as the bytes it is (it need not be UTF-8).
    std::string StdWrite(const std::string& name, const std::string& bytes) const
    {
        const std::string path = StdPath() + "/" + name;
        std::ofstream file(path, std::ios::binary);
        if (!(file << bytes))
            ADD_FAILURE() << "cannot write " << path;
        return path;
    }

private:
    QTemporaryDir folder_;
};
