// Assembles the shipped skin pictures into the whole control panel, the way the panel stacks them,
// so the skin can be judged at a glance: the closed panel, the opened panel with a movie's
// information, Play and Fullscreen lit and both sliders, and the cover stretched behind the two
// dialogs' navy text.
//
// Usage: zarvio_skinpreview <output.png>

#include "core/PanelGeometry.h"
#include "panel/JpegImage.h"

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <exception>

namespace {

// Draws the skin off screen and saves one PNG sheet. Each piece pairs a picture name with its
// top-left corner in panel pixels. Panel and Dialog each build a finished image from such pictures
// plus sample text, and main lays the four results side by side on the sheet. Painting order is
// the only layering: whatever is drawn later covers what lies beneath it.
struct Placed
{
    const char* name;
    int x, y;
};

// Draws the picture at its own size, without scaling, so the corner alone decides which area it
// covers.
void Put(QPainter& p, const Placed& piece)
{
    p.drawImage(piece.x, piece.y, LoadSkinPicture(QString::fromLatin1(piece.name)));
}

QImage Panel(bool opened)
{
    QImage panel(400, 190, QImage::Format_RGB32);
    // A new QImage has undefined pixels, so the fill has to come before any piece is drawn.
    panel.fill(QColor(111, 119, 111));
    QPainter p(&panel);
    for (const Placed& piece :
         {Placed{"title_left", 0, 0}, Placed{"title_middle", 256, 0}, Placed{"title_right", 383, 0},
          Placed{"body_left", 0, 16}, Placed{"edge_right", 383, 16}, Placed{"bottom_left", 0, 173},
          Placed{"bottom_middle", 256, 173}, Placed{"bottom_right", 383, 173}}) {
        Put(p, piece);
    }
    // The words under the title, which the panel writes over the skin.
    QFont small(QStringLiteral("DejaVu Sans"));
    // Sizes are set in pixels, not points, so the text keeps its size whatever the screen
    // resolution.
    small.setPixelSize(8);
    p.setFont(small);
    p.setPen(QColor(150, 175, 210));
    p.drawText(PanelGeometry::TitleCaption, Qt::AlignRight | Qt::AlignBottom, QStringLiteral("movie player"));
    if (!opened) {
        Put(p, {"cover", 256, 16});
        return panel;
    }
    // Takes the same corner as the closed cover, and must be drawn before the buttons that lie on
    // it.
    Put(p, {"panel", 256, 16});
    for (const Placed& piece :
         {Placed{"play_lit", 268, 29}, Placed{"pause", 303, 29}, Placed{"stop", 339, 29},
          Placed{"eject", 268, 67}, Placed{"fullscreen_lit", 303, 67}, Placed{"hide", 339, 67},
          Placed{"info", 268, 127}, Placed{"options", 303, 127}, Placed{"quit", 339, 127}}) {
        Put(p, piece);
    }
    QFont font(QStringLiteral("Sans Serif"));
    font.setPixelSize(11);
    p.setFont(font);
    p.setPen(QColor(0, 0, 128));
    const char* rows[][2] = {{"Movie", "big_buck_bunny.avi"},
                             {"Subtitle", "big_buck_bunny.sub"},
                             {"Length", "14315"},
                             {"Size", "640x360"},
                             {"Position", "4711"}};
    // Rows are 16 pixels apart: the last starts at 56 + 16 * 4 = 120 and ends at 133, above the
    // position track at 140.
    for (int i = 0; i < 5; ++i) {
        p.drawText(QRect(28, 56 + 16 * i, 41, 13), Qt::AlignLeft | Qt::AlignTop,
                   QString::fromLatin1(rows[i][0]));
        p.drawText(QRect(72, 56 + 16 * i, 145, 13), Qt::AlignLeft | Qt::AlignTop,
                   QString::fromLatin1(rows[i][1]));
    }
    Put(p, {"position_track", 11, 140});
    // One pixel stands for 91 units of position: 4711 / 91 gives 51 in whole numbers, so the knob
    // sits at x = 83.
    Put(p, {"position_knob", 32 + 4711 / 91, 142});
    Put(p, {"volume_track", 257, 109});
    Put(p, {"volume_knob", 310, 115});
    return panel;
}

QImage Dialog(QSize size)
{
    QImage dialog(size, QImage::Format_RGB32);
    QPainter p(&dialog);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Nothing else paints the background here, so the cover has to be stretched over the full
    // rectangle.
    p.drawImage(dialog.rect(), LoadSkinPicture(QStringLiteral("cover")));
    QFont font(QStringLiteral("Sans Serif"));
    font.setPixelSize(11);
    p.setFont(font);
    p.setPen(QColor(0, 0, 128));
    p.drawText(dialog.rect().adjusted(16, 16, -16, -16), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
               QStringLiteral(
                   "Zarvio V0.08\nA movie player with subtitles.\n\n[x] Show subtitles    Delay: 0 frames"));
    return dialog;
}

} // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform while the application object is built, so this must come first; a
    // value already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    // Checked after Qt has taken its own options out of argc, so only the remaining arguments
    // count.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output.png>\n", argv[0]);
        return 2;
    }
    try {
        const QImage closed = Panel(false), opened = Panel(true);
        const QImage about = Dialog({553, 375}), options = Dialog({276, 184});
        QImage sheet(2 * 400 + 30 + 553, 2 * 190 + 20 + 375 + 10 + 184, QImage::Format_RGB32);
        sheet.fill(QColor(200, 200, 200));
        // Smoothing stays off, so doubling turns each panel pixel into a plain 2 by 2 block.
        QPainter p(&sheet);
        // The panels at twice their size, so single pixels can be judged.
        p.drawImage(QRect(0, 0, 800, 380), closed);
        p.drawImage(QRect(0, 400, 800, 380), opened);
        p.drawImage(830, 0, about);
        p.drawImage(830, 385, options);
        // Painting must be finished before the sheet is saved.
        p.end();
        if (!sheet.save(QString::fromLocal8Bit(argv[1]))) {
            std::fprintf(stderr, "cannot write %s\n", argv[1]);
            return 1;
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
