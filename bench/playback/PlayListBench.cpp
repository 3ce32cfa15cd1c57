// How long the play list's work on many files takes on the thread that asks: pairing a handed list
// of movies and subtitle files (each file's head is read to tell subtitles by their text), and
// finding the next movie in a large folder. Run by hand: play_list_bench [files], 10,000 by default.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <string>
#include <vector>

#include "playback/PlayList.h"

namespace {

double Milliseconds(const QElapsedTimer& clock)
{
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10000;
    QTemporaryDir folder;
    std::vector<std::string> files;
    // Movies with a movie's first bytes, and every tenth a subtitle file of its movie's name.
    const QByteArray movieHead = QByteArray("RIFF\x10\0\0\0AVI LIST", 16) + QByteArray(4080, '\x01');
    for (int i = 0; i < count; ++i) {
        const bool subtitles = i % 10 == 9;
        const QString name =
            QStringLiteral("episode %1.%2").arg(subtitles ? i - 1 : i).arg(subtitles ? "srt" : "avi");
        QFile file(QDir(folder.path()).filePath(name));
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        file.write(subtitles ? QByteArray("1\n00:00:01,000 --> 00:00:02,000\nHello\n") : movieHead);
        files.push_back(QFile::encodeName(file.fileName()).toStdString());
    }

    QElapsedTimer clock;
    clock.start();
    const PairedFiles paired = PairFiles(files);
    const double pairMs = Milliseconds(clock);

    clock.restart();
    const std::string next = MovieBesideInFolder(files.front(), 1);
    const double stepMs = Milliseconds(clock);

    std::printf("| %6d files | pairing a handed list: %8.1f ms (%zu movies) | next movie in their folder: "
                "%8.1f ms |\n",
                count, pairMs, paired.Movies.size(), stepMs);
    return next.empty() ? 1 : 0;
}
