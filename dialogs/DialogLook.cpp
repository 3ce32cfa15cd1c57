#include "dialogs/DialogLook.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QRect>
#include <QScreen>
#include <QWidget>

#include "panel/JpegImage.h"

QLabel* MakeCoverBackground(QWidget* window, UserPrompts& prompts)
{
    auto* image = new QLabel(window);
    image->setObjectName(QStringLiteral("Image1"));
    image->setScaledContents(true);
    image->setGeometry(window->rect());
    // Without its picture the window still works; it shows the plain window colour instead.
    // The cover drawn for the window's screen: stretched, a finer drawing still gives a finer edge.
    RunHandler(prompts, [image, window] {
        image->setPixmap(
            QPixmap::fromImage(LoadSkinPicture(QStringLiteral("cover"), window->devicePixelRatioF())));
    });
    image->lower();
    return image;
}
