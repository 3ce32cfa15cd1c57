// The engine tests' main: one QApplication for the run, drawn offscreen unless the environment
// names a platform (CTest's test discovery starts the program without a display), and numbers in
// the C locale as the engine needs.
#include <QApplication>
#include <gtest/gtest.h>

#include "playback/MediaPlayer.h"

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    TMediaPlayer::UseEngineLocale();
    QApplication::setQuitOnLastWindowClosed(false);
    return RUN_ALL_TESTS();
}
