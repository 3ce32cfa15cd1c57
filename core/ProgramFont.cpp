#include "core/ProgramFont.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QLabel>

QFont ProgramFont()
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
    // Counting down from 100 makes the first stretch that fits the largest one. With no texts, 100
    // fits at once.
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

bool ShowFitting(QLabel& label, const QString& text, Qt::TextElideMode mode)
{
    const QString shown = label.fontMetrics().elidedText(text, mode, label.contentsRect().width());
    // Set only on a change: the position row is written on every tick of a playing movie.
    if (label.text() != shown)
        label.setText(shown);
    const bool shortened = shown != text;
    const QString tip = shortened ? text : QString();
    if (label.toolTip() != tip)
        label.setToolTip(tip);
    return shortened;
}
