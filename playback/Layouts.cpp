#include "playback/Layouts.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "core/PlayerState.h"
#include "core/UserPrompts.h"
#include "core/WindowPlacement.h"
#include "playback/MediaPlayer.h"
#include "playback/MovieWindow.h"

namespace {

constexpr int DesignBandHeight = 73;
constexpr int PanAndScanMargin = 45; // the picture ends this far above the screen's bottom edge

class NoMovieMeasured : public std::runtime_error
{
public:
    NoMovieMeasured()
        : std::runtime_error(QCoreApplication::translate(
                                 "MovieLayouts", "There is no movie to show fullscreen: open a movie first")
                                 .toStdString())
    {}
};

// Layouts cannot place a picture whose size was never measured.
void RequireMovieSize(const PlayerState& state)
{
    if (!state.MovieWidth || !state.MovieHeight)
        throw NoMovieMeasured();
}

} // namespace

int32_t ScaleRoundHalfEven(int32_t factor, int32_t numerator, int32_t denominator)
{
    if (denominator == 0)
        return 0; // a movie without a picture has nothing to scale
    const double quotient = static_cast<double>(numerator) / static_cast<double>(denominator);
    // nearbyint rounds halves to even in the default rounding mode.
    const double product = std::nearbyint(static_cast<double>(factor) * quotient);
    return static_cast<int32_t>(std::clamp(product, -2147483648.0, 2147483647.0));
}

WindowedPlacement PlaceWindowed(int32_t movieWidth, int32_t movieHeight, int32_t band, QSize available)
{
    WindowedPlacement placement;
    if (movieWidth <= 0 || movieHeight <= 0) {
        placement.client = QSize(MinimumPictureArea.width(), MinimumPictureArea.height() + band);
        return placement; // black above the band; the engine has no picture to place
    }
    const double room = std::max(available.height() - band, 1);
    const double scale = std::min({1.0, std::max(available.width(), 1) / static_cast<double>(movieWidth),
                                   room / static_cast<double>(movieHeight)});
    const QSize picture(std::max(1, static_cast<int>(std::lround(movieWidth * scale))),
                        std::max(1, static_cast<int>(std::lround(movieHeight * scale))));
    const QSize area = picture.expandedTo(MinimumPictureArea);
    placement.picture = QRect(
        QPoint(CentreOffset(area.width() - picture.width()), CentreOffset(area.height() - picture.height())),
        picture);
    placement.client = QSize(area.width(), area.height() + band);
    placement.native = placement.picture == QRect(0, 0, movieWidth, movieHeight);
    return placement;
}

WindowedFit FitWindowed(int32_t movieWidth, int32_t movieHeight, int32_t band, const QRect& area,
                        const QMargins& frame, QPoint framePlace)
{
    const QSize margins(frame.left() + frame.right(), frame.top() + frame.bottom());
    WindowedFit fit;
    fit.placement = PlaceWindowed(movieWidth, movieHeight, band, area.size() - margins);
    fit.frame = QRect(framePlace, fit.placement.client + margins);
    if (!area.isEmpty())
        fit.frame.moveTopLeft(PlaceInside(fit.frame, area));
    return fit;
}

LetterboxPlacement PlaceLetterbox(int32_t windowWidth, int32_t windowHeight, int32_t screenHeight,
                                  int32_t movieWidth, int32_t movieHeight, int32_t band)
{
    const int32_t h = ScaleRoundHalfEven(movieHeight, windowWidth, movieWidth);
    const int32_t top = CentreOffset(windowHeight - h);
    if (screenHeight - (h + top) >= band)
        return {QRect(0, top, windowWidth, h), std::max(screenHeight - (h + top), DesignBandHeight)};
    const int32_t above = std::max(windowHeight - band, 1);
    const int32_t w = ScaleRoundHalfEven(movieWidth, above, movieHeight);
    return {QRect(CentreOffset(windowWidth - w), 0, w, above),
            std::max(screenHeight - above, DesignBandHeight)};
}

QRect PlaceInResizedWindow(QSize client, int32_t band, int32_t movieWidth, int32_t movieHeight)
{
    if (movieWidth <= 0 || movieHeight <= 0)
        return QRect();
    const int32_t above = std::max(client.height() - band, 1);
    const int32_t width = std::max(client.width(), 1);
    // Full width where the picture's height then fits above the band, else full height.
    int32_t h = ScaleRoundHalfEven(movieHeight, width, movieWidth);
    int32_t w = width;
    if (h > above) {
        h = above;
        w = std::max(ScaleRoundHalfEven(movieWidth, above, movieHeight), 1);
    }
    return QRect(CentreOffset(width - w), CentreOffset(above - h), w, std::max(h, 1));
}

QRect PlacePanAndScan(int32_t screenWidth, int32_t screenHeight, int32_t movieWidth, int32_t movieHeight)
{
    const int32_t h = screenHeight - PanAndScanMargin;
    const int32_t w = ScaleRoundHalfEven(movieWidth, h, movieHeight);
    return QRect(CentreOffset(screenWidth - w), 0, w, h);
}

void MovieLayouts::MakeScreenSizedWindow()
{
    // Borderless in the window system's fullscreen state, the screen's size until the window system
    // says otherwise; the display window is set right after the border style, whether or not the
    // style changed. Where the window system places windows as asked (an X server without a
    // window manager), the window also stands at the screen's corner; elsewhere the window system
    // places it.
    if (!state_.IsFullscreen)
        window_.RememberWindowedPlace(); // where the windowed layout puts it back
    window_.move(0, 0);
    window_.SetBorderStyle(TForm2::TBorderStyle::bsNone);
    player_.SetDisplay(&window_);
    window_.ShowFullScreen(QSize(state_.ScreenWidth, state_.ScreenHeight));
}

MovieLayouts::MovieLayouts(PlayerState& state, TForm2& window, TMediaPlayer& player, UserPrompts& prompts)
    : state_(state), window_(window), player_(player), prompts_(prompts)
{
    // Until the window manager framed the window its frame is not known, and the window was fitted
    // as if it had none; its title bar would then hang below the screen's edge.
    // A maximised window has the size the window manager gave it, whatever its frame.
    refit_ = QObject::connect(&window_, &TForm2::FrameMarginsChanged, &window_, [this] {
        if (!state_.IsFullscreen && state_.MovieWidth && state_.MovieHeight &&
            window_.BorderStyle() == TForm2::TBorderStyle::bsSingle && !window_.isMaximized())
            SizeWindowedMovie();
    });
    // The window system sizes a fullscreen window itself, and may give it another size than the
    // screen's as the program measured it (another screen, a compositor's own choice).
    resized_ = QObject::connect(&window_, &TForm2::WindowResized, &window_, [this] {
        if (state_.MovieWidth && state_.MovieHeight &&
            window_.BorderStyle() == TForm2::TBorderStyle::bsSingle)
            PlaceWindowedPicture();
    });
    refitFullscreen_ = QObject::connect(&window_, &TForm2::FullScreenResized, &window_, [this] {
        if (state_.IsFullscreen && state_.MovieWidth && state_.MovieHeight &&
            window_.BorderStyle() == TForm2::TBorderStyle::bsNone)
            PlaceFullscreenPicture();
    });
}

MovieLayouts::~MovieLayouts()
{
    QObject::disconnect(refit_);
    QObject::disconnect(refitFullscreen_);
    QObject::disconnect(resized_);
}

void MovieLayouts::SizeWindowedMovie()
{
    RequireMovieSize(state_);
    const WindowedFit fit = FitWindowed(*state_.MovieWidth, *state_.MovieHeight, window_.BandHeight(),
                                        AvailableScreenArea(), window_.FrameMargins(), window_.pos());
    windowedClient_ = fit.placement.client;
    windowedNative_ = fit.placement.native;
    windowedPicture_ = fit.placement.picture;
    window_.SetClientSize(fit.placement.client.width(), fit.placement.client.height());
    PlaceWindowedPicture();
    // move() places a top-level window's frame by its corner.
    if (window_.isVisible() && window_.pos() != fit.frame.topLeft())
        window_.move(fit.frame.topLeft());
}

// The windowed layout's own placement at the size it gave the window; scaled to any other size.
void MovieLayouts::PlaceWindowedPicture()
{
    if (window_.size() == windowedClient_) {
        player_.SetDisplayRect(windowedNative_ ? QRect(0, 0, 0, 0) : windowedPicture_);
        window_.SetPictureRect(windowedPicture_);
        return;
    }
    const QRect picture =
        PlaceInResizedWindow(window_.size(), window_.BandHeight(), *state_.MovieWidth, *state_.MovieHeight);
    player_.SetDisplayRect(picture);
    window_.SetPictureRect(picture);
}

void MovieLayouts::ApplyLetterboxLayout()
{
    MakeScreenSizedWindow();
    RequireMovieSize(state_);
    panAndScan_ = false;
    PlaceFullscreenPicture();
    state_.IsFullscreen = true;
}

// The picture and the band of the fullscreen layout in use, in the window as the window system
// sized it: the fullscreen window is the screen.
void MovieLayouts::PlaceFullscreenPicture()
{
    const int width = window_.width();
    const int height = window_.height();
    if (panAndScan_) {
        const QRect picture = PlacePanAndScan(width, height, *state_.MovieWidth, *state_.MovieHeight);
        if (state_.SubtitlesLoaded)
            window_.SetBandHeight(DesignBandHeight);
        player_.SetDisplayRect(picture);
        window_.SetPictureRect(picture);
        return;
    }
    // The band that will lie under the picture: loaded subtitles get at least 73 pixels; without
    // them the band keeps its height.
    const int band = state_.SubtitlesLoaded ? DesignBandHeight : window_.BandHeight();
    const LetterboxPlacement placement =
        PlaceLetterbox(width, height, height, *state_.MovieWidth, *state_.MovieHeight, band);
    if (state_.SubtitlesLoaded)
        window_.SetBandHeight(placement.band);
    player_.SetDisplayRect(placement.picture);
    window_.SetPictureRect(placement.picture);
}

void MovieLayouts::ApplyWindowedLayout()
{
    RequireMovieSize(state_);
    window_.SetSubtitleFontSize(14);
    if (state_.SubtitlesLoaded)
        window_.SetBandHeight(DesignBandHeight);
    window_.SetBorderStyle(TForm2::TBorderStyle::bsSingle);
    player_.SetDisplay(&window_);
    SizeWindowedMovie();
    state_.IsFullscreen = false;
    window_.UseWindowedMenu();
}

void MovieLayouts::ApplyPanAndScanLayout()
{
    if (!state_.IsFullscreen)
        return;
    RequireMovieSize(state_);
    window_.SetSubtitleFontSize(25);
    MakeScreenSizedWindow();
    panAndScan_ = true;
    PlaceFullscreenPicture();
}

void MovieLayouts::EnterFullscreenFromCommandLine()
{
    window_.SetSubtitleFontSize(23);
    ApplyLetterboxLayout();
    window_.UseFullscreenMenu();
}

bool MovieLayouts::ToggleFullscreen()
{
    if (!window_.isVisible()) {
        prompts_.ShowMessage(QCoreApplication::translate(
            "MovieLayouts", "I cannot go fullscreen when there is no movie loaded."));
        return false;
    }
    if (state_.IsFullscreen) {
        ApplyWindowedLayout();
        return true;
    }
    window_.SetSubtitleFontSize(25);
    ApplyLetterboxLayout();
    window_.UseFullscreenMenu();
    return true;
}
