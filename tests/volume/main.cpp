#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char** argv)
{
    // The knob is a real widget; without a display (test discovery included) it goes to the
    // offscreen platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
