#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // The widgets are only ever drawn into images here; test discovery runs without CTest's
    // environment, so the offscreen platform is also the default.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
