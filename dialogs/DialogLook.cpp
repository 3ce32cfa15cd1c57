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

QFont DialogFont()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    return font;
}

int FittingStretch(QFont font, const std::vector<std::pair<QString, int>>& textsAndWidths)
{
    // Below this the text gets hard to read; better to let it overflow.
    constexpr int Narrowest = 75;
    for (int stretch = 100; stretch >= Narrowest; --stretch) {
        font.setStretch(stretch);
        const QFontMetricsF metrics(font);
        bool fits = true;
        for (const auto& [text, width] : textsAndWidths)
            fits = fits && metrics.horizontalAdvance(text) < width;
        if (fits)
            return stretch;
    }
    return 100;
}

QLabel* MakeCoverBackground(QWidget* window, UserPrompts* prompts)
{
    auto* image = new QLabel(window);
    image->setObjectName(QStringLiteral("Image1"));
    image->setScaledContents(true);
    image->setGeometry(window->rect());
    // Without its picture the window still works; it shows the plain window colour instead.
    RunDialogHandler(
        prompts, [image] { image->setPixmap(QPixmap::fromImage(LoadSkinPicture(QStringLiteral("cover")))); });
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
