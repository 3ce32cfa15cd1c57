// Draws the control panel's skin and the program's icon.
//
// The panel is painted whole, 400 x 190 pixels, in a few scenes (closed, opened, keys normal, keys
// lit, sliders shown), and every picture is cut from a scene at the place where the panel shows
// it. So the pieces meet without seams whatever order they are drawn in, and the knobs carry the
// very background of the groove they slide along. The scenes are painted at 1, 1.5 and 2 times the
// panel's pixels, for screens of those pixel ratios.
//
// Usage: zarvio_skingen <skin folder> [<icon folder>]
//   writes <name>.jpg, <name>@1.5x.jpg and <name>@2x.jpg for every picture and zarvio.png into
//   the skin folder, and the desktop's
//   icon sizes, org.zarvio.Zarvio-<size>.png, and the scalable org.zarvio.Zarvio.svg into the icon
//   folder.

#include <QColor>
#include <QFile>
#include <QFont>
#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QRadialGradient>
#include <QString>
#include <QTransform>

#include <turbojpeg.h>

#include "core/PanelGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>
#include <vector>

namespace {

namespace Geometry = PanelGeometry;

// Places on the panel, in the panel's client pixels, that only the drawing needs.
const QRect PanelRect(QPoint(0, 0), Geometry::Window);
const QRect ChassisRect(0, 0, 398, 190); // the last two columns show the window's own colour
const QColor FormColour(111, 119, 111);
const QRect TitleRect(0, 0, 398, 18);
const QRect BodyRect(0, 16, 398, 157);
const QRect BottomRect(0, 173, 398, 17);
const QRect DoorRect = Geometry::Door;
const QRect ScreenRect(18, 51, 220, 87); // the information area's glass
const QRect SliderBay(13, 141, 213, 30);
const int PositionGrooveY = 150; // centre line of the position knob
const int PositionKnobLeft = Geometry::PositionKnob.left();
const int PositionKnobRight = Geometry::PositionKnobRightEnd + Geometry::PositionKnob.width();
const QRect VolumeTrackRect = Geometry::VolumeTrack;
const int VolumeGrooveY = 120;
const int VolumeKnobLeft = Geometry::VolumeKnobLeftEnd;
const int VolumeKnobRight = Geometry::VolumeKnob.right() + 1;

enum class Icon { Play, Pause, Stop, Eject, Fullscreen, Hide, Info, Options, Quit };

struct Button
{
    const char* name;
    QRect place;
    Icon icon;
};

const Button Buttons[] = {
    {"play", Geometry::PlayButton, Icon::Play},
    {"pause", Geometry::PauseButton, Icon::Pause},
    {"stop", Geometry::StopButton, Icon::Stop},
    {"eject", Geometry::EjectButton, Icon::Eject},
    {"fullscreen", Geometry::FullscreenButton, Icon::Fullscreen},
    {"hide", Geometry::HideButton, Icon::Hide},
    {"info", Geometry::InfoButton, Icon::Info},
    {"options", Geometry::OptionsButton, Icon::Options},
    {"quit", Geometry::QuitButton, Icon::Quit},
};

class Noise
{
public:
    explicit Noise(uint32_t seed) : state_(seed) {}
    double Next() // -1..1
    {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<double>(state_) / 2147483648.0 - 1.0;
    }

private:
    uint32_t state_;
};

QColor Mix(const QColor& a, const QColor& b, double t)
{
    return QColor::fromRgbF(static_cast<float>(a.redF() + (b.redF() - a.redF()) * t),
                            static_cast<float>(a.greenF() + (b.greenF() - a.greenF()) * t),
                            static_cast<float>(a.blueF() + (b.blueF() - a.blueF()) * t),
                            static_cast<float>(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

QLinearGradient Vertical(const QRectF& r, const QColor& top, const QColor& bottom)
{
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    return g;
}

// The device pixels of a place on the panel drawn at `scale`: every edge rounded alone, so places
// that meet on the panel meet in the pixels too.
QRect DeviceRect(const QRect& place, double scale)
{
    const auto edge = [scale](int logical) { return static_cast<int>(std::lround(logical * scale)); };
    return QRect(QPoint(edge(place.left()), edge(place.top())),
                 QPoint(edge(place.left() + place.width()) - 1, edge(place.top() + place.height()) - 1));
}

// Brushed metal: a vertical shade with long horizontal grain. Painted pixel by pixel at the image's
// own resolution, the strokes as long on the panel at every scale and as strong.
void BrushedMetal(QImage& image, const QRect& place, const QColor& top, const QColor& bottom, uint32_t seed,
                  double grain)
{
    const double scale = image.devicePixelRatio();
    const QRect area = DeviceRect(place, scale);
    const int radius = static_cast<int>(std::lround(9 * scale));
    // A wider box averages more noise: the strokes keep their contrast.
    const double strength = 3.2 * std::sqrt((2.0 * radius + 1) / 19.0);
    Noise noise(seed);
    const int w = area.width();
    std::vector<double> row(static_cast<size_t>(w));
    std::vector<double> smooth(static_cast<size_t>(w));
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (double& v : row) {
            v = noise.Next();
        }
        // Two box passes along the row stretch the noise into brush strokes.
        for (int pass = 0; pass < 2; ++pass) {
            for (int x = 0; x < w; ++x) {
                double sum = 0;
                int count = 0;
                for (int k = std::max(0, x - radius); k <= std::min(w - 1, x + radius); ++k) {
                    sum += row[static_cast<size_t>(k)];
                    ++count;
                }
                smooth[static_cast<size_t>(x)] = sum / count;
            }
            row = smooth;
        }
        const double rowShift = noise.Next() * 0.35;
        const QColor base =
            Mix(top, bottom, static_cast<double>(y - area.top()) / std::max(1, area.height() - 1));
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const double d = (row[static_cast<size_t>(x)] * strength + rowShift) * grain;
            const auto channel = [d](int c) {
                return std::clamp(static_cast<int>(std::lround(c + d)), 0, 255);
            };
            line[area.left() + x] = qRgb(channel(base.red()), channel(base.green()), channel(base.blue()));
        }
    }
}

// A soft blur of a premultiplied layer: three box passes each way come close to a gaussian. Each box
// is a running sum, so a glow costs the same at any radius; beyond the layer's edge counts as clear.
void Blur(QImage& layer, int radius)
{
    const int w = layer.width(), h = layer.height();
    const int n = 2 * radius + 1;
    std::vector<int> buffer(static_cast<size_t>(std::max(w, h)) * 4);
    auto* pixels = reinterpret_cast<QRgb*>(layer.bits());
    const qsizetype stride = layer.bytesPerLine() / 4;
    for (int pass = 0; pass < 3; ++pass) {
        for (int horizontal = 0; horizontal < 2; ++horizontal) {
            const int lines = horizontal ? h : w, length = horizontal ? w : h;
            const qsizetype step = horizontal ? 1 : stride;
            for (int l = 0; l < lines; ++l) {
                QRgb* line = pixels + (horizontal ? l * stride : l);
                for (int i = 0; i < length; ++i) {
                    const QRgb p = line[i * step];
                    buffer[static_cast<size_t>(i) * 4 + 0] = qAlpha(p);
                    buffer[static_cast<size_t>(i) * 4 + 1] = qRed(p);
                    buffer[static_cast<size_t>(i) * 4 + 2] = qGreen(p);
                    buffer[static_cast<size_t>(i) * 4 + 3] = qBlue(p);
                }
                int sum[4] = {0, 0, 0, 0};
                const auto add = [&](int k, int sign) {
                    if (k >= 0 && k < length) {
                        for (int c = 0; c < 4; ++c) {
                            sum[c] += sign * buffer[static_cast<size_t>(k) * 4 + static_cast<size_t>(c)];
                        }
                    }
                };
                for (int k = 0; k < radius; ++k) {
                    add(k, 1);
                }
                for (int i = 0; i < length; ++i) {
                    add(i + radius, 1);
                    line[i * step] = qRgba(sum[1] / n, sum[2] / n, sum[3] / n, sum[0] / n);
                    add(i - radius, -1);
                }
            }
        }
    }
}

// Paints `path` filled with `colour`, blurred by `radius`, `strength` times over the painter. The
// glow is blurred in the pixels of the painter's image, its radius scaled with them.
void Glow(QPainter& p, const QPainterPath& path, const QColor& colour, int radius, int strength)
{
    const double scale = p.device()->devicePixelRatioF();
    QRect box = path.boundingRect().toAlignedRect().adjusted(-3 * radius - 2, -3 * radius - 2, 3 * radius + 2,
                                                             3 * radius + 2);
    if (scale != 1) {
        // Even corners and sides fall on whole pixels at 1.5 as well as at 2.
        box.setCoords(box.left() & ~1, box.top() & ~1, box.right() | 1, box.bottom() | 1);
    }
    QImage layer(box.size() * scale, QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(scale);
    layer.fill(Qt::transparent);
    {
        QPainter lp(&layer);
        lp.setRenderHint(QPainter::Antialiasing);
        lp.translate(-box.topLeft());
        lp.fillPath(path, colour);
    }
    Blur(layer, std::max(1, static_cast<int>(std::lround(radius * scale))));
    for (int i = 0; i < strength; ++i) {
        p.drawImage(box.topLeft(), layer);
    }
}

QPainterPath Stroke(const QPainterPath& centre, double width, Qt::PenCapStyle cap = Qt::RoundCap)
{
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(cap);
    stroker.setJoinStyle(Qt::RoundJoin);
    return stroker.createStroke(centre);
}

// The button symbols, drawn in a 16 x 16 box.
QPainterPath IconShape(Icon icon)
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    switch (icon) {
    case Icon::Play: {
        QPainterPath t;
        t.moveTo(4.5, 2.5);
        t.lineTo(13.5, 8);
        t.lineTo(4.5, 13.5);
        t.closeSubpath();
        path = t.united(Stroke(t, 1.2));
        break;
    }
    case Icon::Pause:
        path.addRoundedRect(QRectF(3.5, 2.5, 3.4, 11), 0.8, 0.8);
        path.addRoundedRect(QRectF(9.1, 2.5, 3.4, 11), 0.8, 0.8);
        break;
    case Icon::Stop:
        path.addRoundedRect(QRectF(3, 3, 10, 10), 1.2, 1.2);
        break;
    case Icon::Eject: {
        QPainterPath t;
        t.moveTo(8, 2.2);
        t.lineTo(14, 9);
        t.lineTo(2, 9);
        t.closeSubpath();
        path = t.united(Stroke(t, 0.8));
        path.addRoundedRect(QRectF(2, 11, 12, 2.6), 0.6, 0.6);
        break;
    }
    case Icon::Fullscreen:
        for (int sx : {-1, 1}) {
            for (int sy : {-1, 1}) {
                const QPointF corner(8 + sx * 7, 8 + sy * 7);
                QPainterPath head;
                head.moveTo(corner);
                head.lineTo(corner + QPointF(-sx * 5.2, 0));
                head.lineTo(corner + QPointF(0, -sy * 5.2));
                head.closeSubpath();
                QPainterPath shaft;
                shaft.moveTo(corner + QPointF(-sx * 2.5, -sy * 2.5));
                shaft.lineTo(corner + QPointF(-sx * 5.6, -sy * 5.6));
                path = path.united(head).united(Stroke(shaft, 1.9));
            }
        }
        break;
    case Icon::Hide: {
        QPainterPath chevron;
        chevron.moveTo(3.5, 3.5);
        chevron.lineTo(8, 8);
        chevron.lineTo(12.5, 3.5);
        path = Stroke(chevron, 2.2);
        path.addRoundedRect(QRectF(2.5, 11.2, 11, 2.6), 0.8, 0.8);
        break;
    }
    case Icon::Info: {
        QPainterPath ring;
        ring.addEllipse(QPointF(8, 8), 6.6, 6.6);
        path = Stroke(ring, 1.5);
        path.addEllipse(QPointF(8, 4.9), 1.25, 1.25);
        path.addRoundedRect(QRectF(7.05, 7.0, 1.9, 5.4), 0.5, 0.5);
        break;
    }
    case Icon::Options: {
        QPainterPath body;
        body.addEllipse(QPointF(8, 8), 5.1, 5.1);
        for (int i = 0; i < 8; ++i) {
            QPainterPath tooth;
            tooth.addRoundedRect(QRectF(-1.35, -7.6, 2.7, 4), 0.5, 0.5);
            body = body.united(QTransform().translate(8, 8).rotate(i * 45.0).map(tooth));
        }
        QPainterPath hole;
        hole.addEllipse(QPointF(8, 8), 2.2, 2.2);
        path = body.subtracted(hole);
        break;
    }
    case Icon::Quit: {
        QPainterPath arc;
        // From 120 degrees counter-clockwise round to 60: the gap is at the top, for the stem.
        arc.arcMoveTo(QRectF(2, 2.6, 12, 12), 120);
        arc.arcTo(QRectF(2, 2.6, 12, 12), 120, 300);
        path = Stroke(arc, 1.9);
        QPainterPath stem;
        stem.moveTo(8, 1.4);
        stem.lineTo(8, 7.6);
        path = path.united(Stroke(stem, 2.0));
        break;
    }
    }
    return path.simplified();
}

QPainterPath IconAt(Icon icon, const QRectF& face)
{
    const double size = 15.0;
    const QPointF origin(face.center().x() - size / 2, face.center().y() - size / 2);
    return QTransform().translate(origin.x(), origin.y()).scale(size / 16, size / 16).map(IconShape(icon));
}

// --- the panel -------------------------------------------------------------------------------------------

void DrawBevel(QPainter& p, const QRectF& r, const QColor& light, const QColor& dark)
{
    p.setPen(QPen(light, 1));
    p.drawLine(QPointF(r.left() + 0.5, r.bottom() - 0.5), QPointF(r.left() + 0.5, r.top() + 0.5));
    p.drawLine(QPointF(r.left() + 0.5, r.top() + 0.5), QPointF(r.right() - 0.5, r.top() + 0.5));
    p.setPen(QPen(dark, 1));
    p.drawLine(QPointF(r.right() - 0.5, r.top() + 0.5), QPointF(r.right() - 0.5, r.bottom() - 0.5));
    p.drawLine(QPointF(r.right() - 0.5, r.bottom() - 0.5), QPointF(r.left() + 0.5, r.bottom() - 0.5));
}

// A recess milled into the metal: darker floor, shadow along the top, a lit lower lip.
void DrawRecess(QPainter& p, const QRectF& r, double radius, const QColor& floorTop,
                const QColor& floorBottom)
{
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    p.fillPath(path, Vertical(r, floorTop, floorBottom));
    QPainterPath lip;
    lip.addRoundedRect(r.adjusted(-0.5, -0.5, 0.5, 0.5), radius + 0.5, radius + 0.5);
    p.setPen(QPen(QColor(255, 255, 255, 38), 1));
    p.drawPath(lip.translated(0, 0.8));
    p.setPen(QPen(QColor(0, 0, 0, 150), 1));
    p.drawPath(lip);
    p.save();
    p.setClipPath(path);
    p.fillRect(QRectF(r.left(), r.top(), r.width(), 5),
               Vertical(QRectF(r.left(), r.top(), r.width(), 5), QColor(0, 0, 0, 110), QColor(0, 0, 0, 0)));
    p.restore();
}

QFont Font(const char* family, int pixels, int weight, bool italic = false)
{
    QFont font(QString::fromLatin1(family));
    font.setPixelSize(pixels);
    font.setWeight(static_cast<QFont::Weight>(weight));
    font.setItalic(italic);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

void DrawTitleStrip(QImage& image)
{
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = TitleRect;
    p.fillRect(r, Vertical(r, QColor(52, 84, 138), QColor(14, 30, 62)));
    // Glass: a brighter upper half, as light falling on a rounded bar.
    p.fillRect(QRectF(0, 0, r.width(), 8),
               Vertical(QRectF(0, 0, r.width(), 8), QColor(255, 255, 255, 60), QColor(255, 255, 255, 14)));
    p.setPen(QColor(150, 185, 240, 200));
    p.drawLine(QPointF(0, 0.5), QPointF(r.width(), 0.5));
    // Grip ridges on the drag handle and a quiet caption.
    for (int x = 8; x < 44; x += 4) {
        for (int y = 5; y <= 11; y += 3) {
            p.fillRect(QRectF(x, y, 1.5, 1.5), QColor(10, 20, 40, 200));
            p.fillRect(QRectF(x + 1, y + 1, 1.5, 1.5), QColor(160, 195, 245, 110));
        }
    }
    // An engraved rule runs on from the grip along the strip.
    p.fillRect(QRectF(50, 7, 320, 1), QColor(8, 16, 34, 150));
    p.fillRect(QRectF(50, 8, 320, 1), QColor(150, 185, 240, 60));
    // A small pilot light at the right end.
    const QPointF led(389.5, 7.5);
    Glow(
        p,
        [&] {
            QPainterPath d;
            d.addEllipse(led, 2.2, 2.2);
            return d;
        }(),
        QColor(90, 170, 255), 2, 2);
    QRadialGradient bulb(led - QPointF(0.6, 0.6), 2.6);
    bulb.setColorAt(0, QColor(235, 248, 255));
    bulb.setColorAt(1, QColor(60, 140, 240));
    p.setPen(Qt::NoPen);
    p.setBrush(bulb);
    p.drawEllipse(led, 2.2, 2.2);
}

QFont TitleFont()
{
    QFont font = Font("URW Gothic", 30, QFont::DemiBold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
    return font;
}

void DrawBody(QImage& image)
{
    BrushedMetal(image, BodyRect, QColor(64, 72, 88), QColor(38, 44, 56), 0x51ED27u, 1.0);
    BrushedMetal(image, BottomRect, QColor(36, 42, 53), QColor(22, 26, 34), 0xA1B2C3u, 0.7);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The body's top edge catches the light under the title strip; the bottom strip is a step down.
    p.fillRect(QRectF(0, 16, 398, 1), QColor(0, 0, 0, 120));
    p.fillRect(QRectF(0, 17, 398, 1), QColor(255, 255, 255, 40));
    p.fillRect(QRectF(0, 173, 398, 1), QColor(0, 0, 0, 160));
    p.fillRect(QRectF(0, 174, 398, 1), QColor(255, 255, 255, 28));
    DrawBevel(p, ChassisRect, QColor(255, 255, 255, 60), QColor(0, 0, 0, 190));

    // Title artwork: chrome letters with a cool blue halo.
    const QFont titleFont = TitleFont();
    QPainterPath title;
    title.addText(QPointF(22, 45), titleFont, QStringLiteral("Zarvio"));
    Glow(p, title, QColor(70, 150, 255, 150), 4, 2);
    p.fillPath(title.translated(0, 1.2), QColor(0, 0, 0, 170));
    const QRectF tb = title.boundingRect();
    QLinearGradient chrome(tb.topLeft(), tb.bottomLeft());
    chrome.setColorAt(0.0, QColor(255, 255, 255));
    chrome.setColorAt(0.45, QColor(205, 222, 245));
    chrome.setColorAt(0.52, QColor(120, 148, 190));
    chrome.setColorAt(1.0, QColor(230, 240, 255));
    p.fillPath(title, chrome);
    // The words over the rule ("movie player") are the panel's text, in the user's language, at
    // Geometry::TitleCaption.
    p.fillRect(QRectF(128, 45.5, 110, 1),
               Vertical(QRectF(128, 45, 110, 1), QColor(120, 160, 220, 140), QColor(120, 160, 220, 140)));

    // The information area: pale blue glass in a dark bezel, light enough for navy text.
    const QRectF glass = ScreenRect;
    QPainterPath bezel;
    bezel.addRoundedRect(glass.adjusted(-3, -3, 3, 3), 7, 7);
    p.fillPath(bezel, Vertical(glass, QColor(12, 16, 24), QColor(30, 36, 46)));
    p.setPen(QPen(QColor(255, 255, 255, 45), 1));
    p.drawPath(bezel.translated(0, 0.8));
    QPainterPath screen;
    screen.addRoundedRect(glass, 5, 5);
    p.fillPath(screen, Vertical(glass, QColor(232, 240, 250), QColor(196, 213, 234)));
    p.save();
    p.setClipPath(screen);
    QPainterPath sheen;
    sheen.moveTo(glass.topLeft());
    sheen.lineTo(glass.left() + 150, glass.top());
    sheen.cubicTo(glass.left() + 110, glass.top() + 20, glass.left() + 60, glass.top() + 26, glass.left(),
                  glass.top() + 30);
    sheen.closeSubpath();
    p.fillPath(sheen, QColor(255, 255, 255, 70));
    p.fillRect(QRectF(glass.left(), glass.top(), glass.width(), 2), QColor(0, 20, 60, 40));
    p.restore();

    // The slider bay and its idle groove.
    DrawRecess(p, SliderBay, 5, QColor(24, 28, 36), QColor(40, 46, 58));
    const QRectF groove(PositionKnobLeft + 4, PositionGrooveY - 2, PositionKnobRight - PositionKnobLeft - 8,
                        4);
    QPainterPath g;
    g.addRoundedRect(groove, 2, 2);
    p.fillPath(g, QColor(8, 10, 14));
    p.setPen(QPen(QColor(255, 255, 255, 30), 1));
    p.drawLine(QPointF(groove.left() + 2, groove.bottom() + 0.5),
               QPointF(groove.right() - 2, groove.bottom() + 0.5));

    // The right edge: a column of vents.
    for (int y = 40; y < 152; y += 6) {
        QPainterPath slot;
        slot.addRoundedRect(QRectF(387, y, 6, 3), 1.5, 1.5);
        p.fillPath(slot, QColor(10, 12, 16));
        p.fillRect(QRectF(388, y + 3, 4, 1), QColor(255, 255, 255, 30));
    }

    // The bottom strip ends in a ribbed corner.
    for (int i = 0; i < 3; ++i) {
        const double x = 384 + i * 4;
        p.setPen(QPen(QColor(0, 0, 0, 170), 1));
        p.drawLine(QPointF(x, 187.5), QPointF(395.5, 176 + i * 4));
        p.setPen(QPen(QColor(255, 255, 255, 45), 1));
        p.drawLine(QPointF(x + 1, 187.5), QPointF(395.5, 177 + i * 4));
    }
}

QImage DrawCover(double scale)
{
    // Plain on purpose: the about and options dialogs stretch it behind navy text.
    // As many pixels as the door's place has at this scale, every one of them painted.
    QImage cover(DeviceRect(DoorRect, scale).size(), QImage::Format_RGB32);
    cover.setDevicePixelRatio(scale);
    QPainter p(&cover);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(QPointF(0, 0), cover.deviceIndependentSize());
    QLinearGradient diagonal(r.topLeft(), r.bottomRight());
    diagonal.setColorAt(0.0, QColor(234, 241, 251));
    diagonal.setColorAt(0.55, QColor(192, 208, 232));
    diagonal.setColorAt(1.0, QColor(146, 170, 206));
    p.fillRect(r, diagonal);
    QRadialGradient light(QPointF(r.width() * 0.3, r.height() * 0.22), r.height() * 0.75);
    light.setColorAt(0.0, QColor(255, 255, 255, 110));
    light.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.fillRect(r, light);
    // A faint rim sets the lid into the frame; stretched, it stays a soft edge.
    p.setPen(QPen(QColor(40, 64, 104, 70), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
    return cover;
}

// The opened button panel: key sockets and the volume groove, in the door's frame.
void DrawOpenedPanel(QImage& image)
{
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF door = DoorRect;
    p.fillRect(door, Vertical(door, QColor(30, 35, 44), QColor(20, 24, 31)));
    p.save();
    p.setClipRect(door);
    DrawBevel(p, door, QColor(0, 0, 0, 150), QColor(255, 255, 255, 35));
    // Two key beds and the volume recess between them.
    DrawRecess(p, QRectF(265, 26, 110, 80), 7, QColor(10, 12, 17), QColor(18, 21, 28));
    DrawRecess(p, QRectF(265, 124.5, 110, 43), 7, QColor(10, 12, 17), QColor(18, 21, 28));
    DrawRecess(p, QRectF(259, 110, 113, 16), 5, QColor(14, 17, 23), QColor(24, 28, 36));
    for (const Button& b : Buttons) {
        QPainterPath socket;
        socket.addRoundedRect(QRectF(b.place).adjusted(1.5, 1.5, -1.5, -1.5), 6, 6);
        p.fillPath(socket, QColor(4, 5, 8));
        p.setPen(QPen(QColor(255, 255, 255, 22), 1));
        p.drawPath(socket.translated(0, 0.7));
    }
    const QRectF groove(VolumeKnobLeft + 3, VolumeGrooveY - 1.5, VolumeKnobRight - VolumeKnobLeft - 6, 3);
    QPainterPath g;
    g.addRoundedRect(groove, 1.5, 1.5);
    p.fillPath(g, QColor(4, 5, 8));
    p.restore();
}

void DrawKey(QPainter& p, const Button& b, bool lit)
{
    const QRectF face = QRectF(b.place).adjusted(3, 3, -3, -3);
    QPainterPath shape;
    shape.addRoundedRect(face, 5, 5);
    if (lit) {
        // The red light spills out of the key into its socket.
        Glow(p, shape, QColor(255, 40, 20, 150), 2, 1);
    }
    p.fillPath(shape.translated(0, 1), QColor(0, 0, 0, 180));
    p.fillPath(shape, Vertical(face, QColor(84, 95, 114), QColor(34, 40, 51)));
    p.save();
    p.setClipPath(shape);
    QPainterPath gloss;
    gloss.addRoundedRect(QRectF(face.left() + 1, face.top() + 1, face.width() - 2, face.height() * 0.48), 4,
                         4);
    p.fillPath(gloss, Vertical(face, QColor(255, 255, 255, 55), QColor(255, 255, 255, 10)));
    if (lit) {
        QRadialGradient inner(face.center(), face.width() * 0.7);
        inner.setColorAt(0.0, QColor(255, 60, 30, 70));
        inner.setColorAt(1.0, QColor(255, 30, 10, 14));
        p.fillRect(face, inner);
    }
    p.restore();
    p.setPen(QPen(QColor(170, 190, 220, 120), 1));
    p.drawLine(QPointF(face.left() + 4, face.top() + 0.5), QPointF(face.right() - 4, face.top() + 0.5));
    p.setPen(QPen(QColor(0, 0, 0, 200), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape);

    const QPainterPath icon = IconAt(b.icon, face.translated(0, -0.5));
    if (lit) {
        Glow(p, icon, QColor(255, 40, 20), 3, 2);
        p.fillPath(icon, QColor(255, 112, 90));
        p.save();
        p.setClipPath(icon);
        Glow(p, icon.translated(0, 0), QColor(255, 210, 190, 160), 1, 1);
        p.restore();
    } else {
        p.fillPath(icon.translated(0, 1), QColor(0, 0, 0, 160));
        p.fillPath(icon, Vertical(icon.boundingRect(), QColor(236, 244, 255), QColor(176, 196, 224)));
    }
}

void DrawPositionTrack(QImage& image)
{
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF groove(PositionKnobLeft + 4, PositionGrooveY - 2, PositionKnobRight - PositionKnobLeft - 8,
                        4);
    QPainterPath g;
    g.addRoundedRect(groove, 2, 2);
    Glow(p, g, QColor(60, 140, 255, 170), 2, 1);
    p.fillPath(g, Vertical(groove, QColor(40, 90, 170), QColor(100, 170, 255)));
    // A scale of ten steps under the knob's path, the middle and the ends taller.
    const double first = PositionKnobLeft + 17.5, last = Geometry::PositionKnobRightEnd + 17.5;
    for (int i = 0; i <= 20; ++i) {
        const double x = std::round(first + (last - first) * i / 20.0) + 0.5;
        const double len = (i % 10 == 0) ? 6 : (i % 2 == 0 ? 4 : 2);
        p.setPen(QPen(QColor(120, 160, 220, i % 2 == 0 ? 200 : 120), 1));
        p.drawLine(QPointF(x, 159), QPointF(x, 159 + len));
    }
}

void DrawPositionKnob(QImage& image, int left)
{
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(left, 142, 35, 16).adjusted(1, 1, -1, -1);
    QPainterPath pill;
    pill.addRoundedRect(r, 6.5, 6.5);
    p.fillPath(pill.translated(0, 1), QColor(0, 0, 0, 150));
    p.fillPath(pill, Vertical(r, QColor(236, 241, 248), QColor(138, 150, 168)));
    p.save();
    p.setClipPath(pill);
    p.fillRect(QRectF(r.left(), r.top(), r.width(), r.height() / 2),
               Vertical(r, QColor(255, 255, 255, 120), QColor(255, 255, 255, 0)));
    p.restore();
    p.setPen(QPen(QColor(30, 36, 48), 1));
    p.drawPath(pill);
    // Grip lines and a blue index mark at the centre.
    const double cx = left + 17.5;
    for (int k : {-6, -3, 3, 6}) {
        p.setPen(QPen(QColor(90, 100, 118), 1));
        p.drawLine(QPointF(cx + k, 146), QPointF(cx + k, 154));
        p.setPen(QPen(QColor(255, 255, 255, 150), 1));
        p.drawLine(QPointF(cx + k + 1, 146), QPointF(cx + k + 1, 154));
    }
    p.setPen(QPen(QColor(40, 110, 230), 1.6));
    p.drawLine(QPointF(cx, 145), QPointF(cx, 155));
}

void DrawVolumeTrack(QImage& image)
{
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF groove(VolumeKnobLeft + 3, VolumeGrooveY - 1.5, VolumeKnobRight - VolumeKnobLeft - 6, 3);
    QPainterPath g;
    g.addRoundedRect(groove, 1.5, 1.5);
    Glow(p, g, QColor(60, 140, 255, 150), 2, 1);
    // The groove brightens toward the loud end.
    QLinearGradient ramp(groove.topLeft(), groove.topRight());
    ramp.setColorAt(0, QColor(30, 60, 110));
    ramp.setColorAt(1, QColor(110, 180, 255));
    p.fillPath(g, ramp);
    // A note symbol past the loud end of the knob's travel.
    QPainterPath note;
    note.addEllipse(QPointF(360.2, 122.3), 2.7, 2.0);
    note.addEllipse(QPointF(367.2, 120.8), 2.7, 2.0);
    note.addRect(QRectF(362.0, 112.5, 1.3, 9.8));
    note.addRect(QRectF(369.0, 111.0, 1.3, 9.8));
    QPainterPath beam;
    beam.moveTo(362.0, 112.5);
    beam.lineTo(370.3, 111.0);
    beam.lineTo(370.3, 113.4);
    beam.lineTo(362.0, 114.9);
    beam.closeSubpath();
    note = note.united(beam);
    note = QTransform().translate(360, 120).rotate(0).translate(-360, -120).map(note);
    Glow(p, note, QColor(60, 140, 255, 140), 2, 1);
    p.fillPath(note, Vertical(note.boundingRect(), QColor(230, 240, 255), QColor(150, 185, 235)));
}

void DrawVolumeKnob(QImage& image, int left)
{
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(QPointF(left, PanelGeometry::VolumeKnob.top()), PanelGeometry::VolumeKnob.size())
                         .adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath pill;
    pill.addRoundedRect(r, 4.5, 4.5);
    p.fillPath(pill, Vertical(r, QColor(236, 241, 248), QColor(130, 142, 160)));
    p.setPen(QPen(QColor(30, 36, 48), 1));
    p.drawPath(pill);
    const double cx = left + 14.5;
    p.setPen(QPen(QColor(40, 110, 230), 1.6));
    p.drawLine(QPointF(cx, 117.5), QPointF(cx, 122.5));
}

// The icon's parts in a 128 x 128 box, shared by the pictures and the scalable drawing.
const QRectF IconFace(6, 6, 116, 116);
const QColor IconShadow(0, 0, 0, 90);
const QColor IconTop(58, 96, 160), IconBottom(12, 26, 58);
const QRectF IconGlossEllipse(-30, -70, 190, 128);
const QColor IconGloss(255, 255, 255, 40);
const QColor IconRim(150, 190, 250, 160);
const QColor IconGlow(90, 170, 255);
const int IconGlowRadius = 5, IconGlowStrength = 2;
const QColor IconPlayTop(255, 255, 255), IconPlayBottom(190, 212, 245);
const QColor IconLinesColour(255, 214, 90);

QPainterPath IconBody()
{
    QPainterPath body;
    body.addRoundedRect(IconFace, 26, 26);
    return body;
}

QPainterPath IconPlay()
{
    QPainterPath play;
    play.moveTo(48, 30);
    play.lineTo(92, 56);
    play.lineTo(48, 82);
    play.closeSubpath();
    return play.united(Stroke(play, 8));
}

// Two subtitle lines under the picture.
QPainterPath IconLines()
{
    QPainterPath lines;
    lines.addRoundedRect(QRectF(30, 92, 68, 7), 3.5, 3.5);
    lines.addRoundedRect(QRectF(42, 104, 44, 7), 3.5, 3.5);
    return lines;
}

QImage DrawIcon(int size)
{
    QImage icon(size, size, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 128.0, size / 128.0);
    const QPainterPath body = IconBody();
    p.fillPath(body.translated(0, 2), IconShadow);
    p.fillPath(body, Vertical(IconFace, IconTop, IconBottom));
    p.save();
    p.setClipPath(body);
    QPainterPath gloss;
    gloss.addEllipse(IconGlossEllipse);
    p.fillPath(gloss, IconGloss);
    p.restore();
    p.setPen(QPen(IconRim, 2));
    p.drawPath(body);
    const QPainterPath play = IconPlay();
    Glow(p, play, IconGlow, IconGlowRadius, IconGlowStrength);
    p.fillPath(play, Vertical(play.boundingRect(), IconPlayTop, IconPlayBottom));
    p.fillPath(IconLines(), IconLinesColour);
    return icon;
}

QString SvgNumber(double value)
{
    return QString::number(value, 'g', 6);
}

QString SvgPathData(const QPainterPath& path)
{
    QString d;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        const QString point = SvgNumber(e.x) + QLatin1Char(' ') + SvgNumber(e.y);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            d += QStringLiteral("M") + point;
            break;
        case QPainterPath::LineToElement:
            d += QStringLiteral("L") + point;
            break;
        case QPainterPath::CurveToElement:
            d += QStringLiteral("C") + point;
            break;
        case QPainterPath::CurveToDataElement:
            d += QLatin1Char(' ') + point;
            break;
        }
    }
    return d;
}

QString SvgColour(const QColor& colour)
{
    return QStringLiteral("fill=\"%1\" fill-opacity=\"%2\"")
        .arg(colour.name(QColor::HexRgb), SvgNumber(colour.alphaF()));
}

QString SvgStops(const QColor& top, const QColor& bottom)
{
    return QStringLiteral("<stop offset=\"0\" stop-color=\"%1\"/><stop offset=\"1\" stop-color=\"%2\"/>")
        .arg(top.name(QColor::HexRgb), bottom.name(QColor::HexRgb));
}

// The same icon as a scalable drawing: the same paths and colours; the glow's three box blurs
// of radius r are a Gaussian blur of deviation sqrt(r (r + 1)).
QString IconSvg()
{
    const QPainterPath body = IconBody();
    const QPainterPath play = IconPlay();
    const QRectF playBox = play.boundingRect();
    QPainterPath gloss;
    gloss.addEllipse(IconGlossEllipse);
    const QString fillRule = QStringLiteral(" fill-rule=\"nonzero\"");
    QString svg;
    svg += QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"128\" height=\"128\" "
                          "viewBox=\"0 0 128 128\">\n<defs>\n");
    svg += QStringLiteral("<linearGradient id=\"face\" gradientUnits=\"userSpaceOnUse\" x1=\"0\" y1=\"%1\" "
                          "x2=\"0\" y2=\"%2\">%3</linearGradient>\n")
               .arg(SvgNumber(IconFace.top()), SvgNumber(IconFace.bottom()), SvgStops(IconTop, IconBottom));
    svg += QStringLiteral("<linearGradient id=\"play\" gradientUnits=\"userSpaceOnUse\" x1=\"0\" y1=\"%1\" "
                          "x2=\"0\" y2=\"%2\">%3</linearGradient>\n")
               .arg(SvgNumber(playBox.top()), SvgNumber(playBox.bottom()),
                    SvgStops(IconPlayTop, IconPlayBottom));
    svg += QStringLiteral("<clipPath id=\"body\"><path d=\"%1\"/></clipPath>\n").arg(SvgPathData(body));
    svg += QStringLiteral("<filter id=\"glow\" x=\"-50%\" y=\"-50%\" width=\"200%\" height=\"200%\">"
                          "<feGaussianBlur stdDeviation=\"%1\"/></filter>\n</defs>\n")
               .arg(SvgNumber(std::sqrt(IconGlowRadius * (IconGlowRadius + 1.0))));
    svg += QStringLiteral("<path d=\"%1\" %2 transform=\"translate(0 2)\"/>\n")
               .arg(SvgPathData(body), SvgColour(IconShadow));
    svg += QStringLiteral("<path d=\"%1\" fill=\"url(#face)\"/>\n").arg(SvgPathData(body));
    svg += QStringLiteral("<path d=\"%1\" %2 clip-path=\"url(#body)\"/>\n")
               .arg(SvgPathData(gloss), SvgColour(IconGloss));
    svg += QStringLiteral(
               "<path d=\"%1\" fill=\"none\" stroke=\"%2\" stroke-opacity=\"%3\" stroke-width=\"2\"/>\n")
               .arg(SvgPathData(body), IconRim.name(QColor::HexRgb), SvgNumber(IconRim.alphaF()));
    for (int i = 0; i < IconGlowStrength; ++i) {
        svg += QStringLiteral("<path d=\"%1\"%2 %3 filter=\"url(#glow)\"/>\n")
                   .arg(SvgPathData(play), fillRule, SvgColour(IconGlow));
    }
    svg += QStringLiteral("<path d=\"%1\"%2 fill=\"url(#play)\"/>\n").arg(SvgPathData(play), fillRule);
    svg += QStringLiteral("<path d=\"%1\" %2/>\n</svg>\n")
               .arg(SvgPathData(IconLines()), SvgColour(IconLinesColour));
    return svg;
}

// --- output ---------------------------------------------------------------------------------------

bool WriteJpeg(const QImage& picture, const QString& path)
{
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    tjhandle handle = tjInitCompress();
    if (handle == nullptr) {
        return false;
    }
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    // 4:4:4 keeps the thin highlights and the red of the lit keys crisp.
    const int result =
        tjCompress2(handle, image.constBits(), image.width(), static_cast<int>(image.bytesPerLine()),
                    image.height(), TJPF_BGRX, &jpeg, &size, TJSAMP_444, 92, TJFLAG_ACCURATEDCT);
    bool ok = result == 0;
    if (ok) {
        QFile file(path);
        ok = file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
             file.write(reinterpret_cast<const char*>(jpeg), static_cast<qint64>(size)) ==
                 static_cast<qint64>(size);
    } else {
        std::fprintf(stderr, "%s: %s\n", qPrintable(path), tjGetErrorStr2(handle));
    }
    tjFree(jpeg);
    tjDestroy(handle);
    return ok;
}

// A panel scene at `scale`: an image of the panel's pixels times the scale, painted in the panel's
// own coordinates.
QImage Scene(double scale)
{
    QImage scene(PanelRect.size() * scale, QImage::Format_RGB32);
    scene.setDevicePixelRatio(scale);
    return scene;
}

// Draws every picture of the skin at `scale` and writes it as <name><suffix>.jpg into `folder`.
bool DrawSkin(const QString& folder, double scale, const QString& suffix)
{
    QImage closed = Scene(scale);
    closed.fill(FormColour);
    DrawBody(closed);
    DrawTitleStrip(closed);
    const QImage cover = DrawCover(scale);
    {
        QPainter p(&closed);
        p.drawImage(DoorRect.topLeft(), cover);
    }
    QImage opened = closed;
    DrawOpenedPanel(opened);
    QImage keys = opened;
    QImage litKeys = opened;
    {
        QPainter normal(&keys);
        QPainter lit(&litKeys);
        normal.setRenderHint(QPainter::Antialiasing);
        lit.setRenderHint(QPainter::Antialiasing);
        for (const Button& b : Buttons) {
            normal.save();
            normal.setClipRect(b.place);
            DrawKey(normal, b, false);
            normal.restore();
            lit.save();
            lit.setClipRect(b.place);
            DrawKey(lit, b, true);
            lit.restore();
        }
    }
    QImage volume = opened;
    DrawVolumeTrack(volume);
    QImage volumeKnob = volume;
    DrawVolumeKnob(volumeKnob, Geometry::VolumeKnob.left());
    QImage position = closed;
    DrawPositionTrack(position);
    QImage positionKnob = position;
    DrawPositionKnob(positionKnob, Geometry::PositionKnob.left());

    struct Output
    {
        QString name;
        const QImage* scene;
        QRect place;
    };
    std::vector<Output> outputs = {
        {"title_left", &closed, Geometry::TitleLeft},
        {"title_middle", &closed, Geometry::TitleMiddle},
        {"title_right", &closed, Geometry::TitleRight},
        {"body_left", &closed, Geometry::BodyLeft},
        {"edge_right", &closed, Geometry::EdgeRight},
        {"bottom_left", &closed, Geometry::BottomLeft},
        {"bottom_middle", &closed, Geometry::BottomMiddle},
        {"bottom_right", &closed, Geometry::BottomRight},
        {"cover", &closed, Geometry::Door},
        {"panel", &opened, Geometry::Door},
        {"position_track", &position, Geometry::PositionTrack},
        {"position_knob", &positionKnob, Geometry::PositionKnob},
        {"volume_track", &volume, Geometry::VolumeTrack},
        {"volume_knob", &volumeKnob, Geometry::VolumeKnob},
    };
    for (const Button& b : Buttons) {
        outputs.push_back({QString::fromLatin1(b.name), &keys, b.place});
        outputs.push_back({QString::fromLatin1(b.name) + "_lit", &litKeys, b.place});
    }
    bool ok = true;
    for (const Output& o : outputs) {
        ok = WriteJpeg(o.scene->copy(DeviceRect(o.place, scale)), folder + "/" + o.name + suffix + ".jpg") &&
             ok;
    }
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: %s <skin folder> [<icon folder>]\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!QFontInfo(TitleFont()).family().startsWith(TitleFont().family())) {
        // Another face draws other letters: the pictures would no longer match the committed ones.
        std::fprintf(stderr, "warning: the title's font %s is missing (Debian: fonts-urw-base35)\n",
                     qPrintable(TitleFont().family()));
    }

    // Each scale is drawn afresh rather than scaled from another: at 1.5 and 2 the edges, the text
    // and the glows are as sharp as at 1. The panel picks the pictures by the screen's pixel ratio.
    bool ok = DrawSkin(folder, 1, QString());
    ok = DrawSkin(folder, 1.5, QStringLiteral("@1.5x")) && ok;
    ok = DrawSkin(folder, 2, QStringLiteral("@2x")) && ok;
    ok = DrawIcon(128).save(folder + "/zarvio.png") && ok;
    if (!ok) {
        std::fprintf(stderr, "cannot write the skin into %s\n", argv[1]);
        return 1;
    }
    if (argc == 3) {
        // The hicolor theme's sizes, each drawn at its own size rather than scaled from one.
        const QString icons = QString::fromLocal8Bit(argv[2]);
        for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
            const QString name = QStringLiteral("/org.zarvio.Zarvio-%1.png").arg(size);
            ok = DrawIcon(size).save(icons + name) && ok;
        }
        QFile scalable(icons + QStringLiteral("/org.zarvio.Zarvio.svg"));
        ok = scalable.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
             scalable.write(IconSvg().toUtf8()) > 0 && ok;
        if (!ok) {
            std::fprintf(stderr, "cannot write the icons into %s\n", argv[2]);
            return 1;
        }
    }
    return 0;
}
