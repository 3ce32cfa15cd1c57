#pragma once

#include <QMargins>
#include <QMetaObject>
#include <QRect>
#include <QSize>
#include <cstdint>

struct PlayerState;
class TForm2;
class TMediaPlayer;
class UserPrompts;

// The movie window's screen layouts over the player state's screen and movie sizes, the window and
// the engine's display rectangle. None of them shows, hides or raises the window. The fullscreen
// layouts put it into the window system's fullscreen state and lay the picture out again whenever
// the window system sizes it. UI thread only.
class MovieLayouts
{
public:
    // A bordered window shown before its frame was known is fitted again once the window manager
    // framed it (TForm2::FrameMarginsChanged). A bordered window at another size than the windowed
    // layout gave it (the user dragged an edge or maximised it) shows the picture scaled to it
    // (PlaceInResizedWindow).
    MovieLayouts(PlayerState& state, TForm2& window, TMediaPlayer& player, UserPrompts& prompts);
    ~MovieLayouts();
    MovieLayouts(const MovieLayouts&) = delete;
    MovieLayouts& operator=(const MovieLayouts&) = delete;

    void ApplyWindowedLayout();
    void ApplyLetterboxLayout();
    void ApplyPanAndScanLayout();
    void EnterFullscreenFromCommandLine();
    // The bordered window's size for the measured movie (see FitWindowed), with the display
    // rectangle to match; a visible window is moved so that its whole frame is on the screen.
    void SizeWindowedMovie();
    bool ToggleFullscreen(); // false when refused: no movie window shown

private:
    void MakeScreenSizedWindow();
    void PlaceFullscreenPicture();
    void PlaceWindowedPicture();

    PlayerState& state_;
    TForm2& window_;
    TMediaPlayer& player_;
    UserPrompts& prompts_;
    QMetaObject::Connection refit_;
    QMetaObject::Connection refitFullscreen_;
    QMetaObject::Connection resized_;
    // What the windowed layout last gave the bordered window: its size, and the picture's place.
    QSize windowedClient_;
    QRect windowedPicture_;
    bool windowedNative_ = false; // the picture at its own size at the corner
    bool panAndScan_ = false;     // the fullscreen layout in use: pan and scan, or letterbox
};

// Where the letterbox layout puts the picture in a window of the given size: full width, centred
// vertically; and the band it gives loaded subtitles: the space under the picture, at least 73.
// Where that leaves less than `band` pixels under the picture (a 16:9 movie on a 16:9 screen, or a
// picture taller than the window), the band would cover the picture's bottom rows: the picture is
// then scaled down to the height above the band instead, its aspect kept, centred horizontally.
struct LetterboxPlacement
{
    QRect picture;
    int32_t band = 0;
};
LetterboxPlacement PlaceLetterbox(int32_t windowWidth, int32_t windowHeight, int32_t screenHeight,
                                  int32_t movieWidth, int32_t movieHeight, int32_t band = 73);

// Where the windowed layout puts the picture in the bordered window, whose client area the
// picture and the band below it fill: the picture at its native size, or scaled down with its
// aspect kept when picture and band would not fit into `available` (the screen's usable area less
// the window's frame). Above the band the window is never smaller than MinimumPictureArea, black
// around a smaller picture, which is centred; a movie without a picture (a size not above 0) gets
// that black area alone. `native` says the picture stands at its native size at the top-left
// corner, which the engine's display rectangle (0, 0, 0, 0) means.
struct WindowedPlacement
{
    QSize client;
    QRect picture;
    bool native = true;
};
inline constexpr QSize MinimumPictureArea(320, 240);
WindowedPlacement PlaceWindowed(int32_t movieWidth, int32_t movieHeight, int32_t band, QSize available);

// The windowed layout on a screen whose usable area is `area`: the placement for the room the area
// leaves once the window manager's frame (`frame`, its title bar and borders around the client
// area) is counted, and the whole frame's rectangle, moved the least from where its corner stands
// (`framePlace`) to lie inside the area. An empty area (no screen) leaves the frame where it is.
struct WindowedFit
{
    WindowedPlacement placement;
    QRect frame;
};
WindowedFit FitWindowed(int32_t movieWidth, int32_t movieHeight, int32_t band, const QRect& area,
                        const QMargins& frame, QPoint framePlace);

// Where a bordered window that the user resized or maximised shows the picture: as large as the
// area above the band allows with its aspect kept, centred in that area, the band under it. A
// movie without a picture gets an empty rectangle.
QRect PlaceInResizedWindow(QSize client, int32_t band, int32_t movieWidth, int32_t movieHeight);

// The pan and scan picture: the screen's height less 45 pixels, centred horizontally, cut off at
// both sides when it is wider than the screen.
QRect PlacePanAndScan(int32_t screenWidth, int32_t screenHeight, int32_t movieWidth, int32_t movieHeight);

// Aspect arithmetic: the quotient of two integers first, then its product with a third, rounded
// to the nearest integer with halves going to the even neighbour.
int32_t ScaleRoundHalfEven(int32_t factor, int32_t numerator, int32_t denominator);
// Centring offsets truncate toward zero: -51 gives -25.
inline int32_t CentreOffset(int32_t difference)
{
    return difference / 2;
}
