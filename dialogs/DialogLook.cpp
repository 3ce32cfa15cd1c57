#include "dialogs/DialogLook.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QRect>
#include <QScreen>
#include <QWidget>

QFont DialogFont()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    return font;
}

QLabel* MakeCoverBackground(QWidget* window)
{
    auto* image = new QLabel(window);
    image->setObjectName(QStringLiteral("Image1"));
    image->setScaledContents(true);
    image->setGeometry(window->rect());
    // FIXME: the cover picture comes from the panel's skin once its decoder lands.
    image->lower();
    return image;
}

void CentreOnScreen(QWidget* window)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    QRect placed(QPoint(), window->size());
    placed.moveCenter(screen->geometry().center());
    window->move(placed.topLeft());
}
