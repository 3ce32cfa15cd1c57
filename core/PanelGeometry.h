#pragma once

#include <QRect>
#include <QSize>

// Places on the control panel, in its client pixels. The panel puts its pictures and controls
// here and the skin's generator draws them here, so a picture and the control over it cannot
// drift apart.
namespace PanelGeometry {

inline constexpr QSize Window(400, 190);

// The skin's pictures, from the bottom of the drawing order up.
inline constexpr QRect Door(256, 16, 127, 157);  // the cover, which opens into the buttons
inline constexpr QRect TitleLeft(0, 0, 256, 18); // the drag handle
inline constexpr QRect TitleMiddle(256, 0, 127, 18);
inline constexpr QRect TitleRight(383, 0, 15, 18);
inline constexpr QRect BodyLeft(0, 16, 256, 157); // backdrop of the information area
inline constexpr QRect EdgeRight(383, 16, 15, 157);
inline constexpr QRect BottomLeft(0, 173, 256, 17);
inline constexpr QRect BottomMiddle(256, 173, 127, 17);
inline constexpr QRect BottomRight(383, 173, 15, 17);
// The words under the title, which the panel writes over the left body in the user's language,
// ending where the rule the skin draws under them ends.
inline constexpr QRect TitleCaption(120, 30, 118, 14);

// The nine picture buttons, three rows of three on the opened door.
inline constexpr QRect PlayButton(268, 29, 35, 38);
inline constexpr QRect PauseButton(303, 29, 36, 38);
inline constexpr QRect StopButton(339, 29, 33, 38);
inline constexpr QRect EjectButton(268, 67, 35, 36);
inline constexpr QRect FullscreenButton(303, 67, 36, 36);
inline constexpr QRect HideButton(339, 67, 33, 36);
inline constexpr QRect InfoButton(268, 127, 35, 37);
inline constexpr QRect OptionsButton(303, 127, 36, 37);
inline constexpr QRect QuitButton(339, 127, 33, 37);

// The position slider: its track, and its knob at the left end of its travel (32 to 189).
inline constexpr QRect PositionTrack(11, 140, 217, 38);
inline constexpr QRect PositionKnob(32, 142, 35, 16);
inline constexpr int PositionKnobRightEnd = 189;

// The volume slider: its track, and its knob at the right end of its travel (269 to 325).
inline constexpr QRect VolumeTrack(257, 109, 117, 19);
inline constexpr QRect VolumeKnob(325, 115, 29, 10);
inline constexpr int VolumeKnobLeftEnd = 269;

} // namespace PanelGeometry
