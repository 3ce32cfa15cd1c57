#pragma once

#include <QString>
#include <memory>
#include <string>

#include "playback/PictureSurface.h"

// Which surface draws the movie's pictures, as "--picture=" asks: "software" (the engine's
// software renderer), "opengl" (its OpenGL renderer) or "auto": OpenGL where the desktop's OpenGL
// is drawn by a graphics processor, the software renderer where it is drawn by the processor too
// (Mesa's llvmpipe and softpipe), which would only cost more.

// Whether an OpenGL renderer's name (GL_RENDERER) names one that draws on the processor.
bool IsSoftwareRenderer(const QString& renderer);

// Whether the pictures are drawn through OpenGL, for what was asked and the desktop's renderer
// (empty when no OpenGL context can be made). `said` gets the line for the standard error when
// OpenGL was asked for and cannot be had.
bool ChooseOpenGl(const std::string& asked, const QString& renderer, QString& said);

// The renderer of the OpenGL contexts this desktop makes; empty when none can be made. UI thread.
QString OpenGlRendererName();

// Whether the machine has a graphics processor OpenGL could draw with: a device of the kernel's
// graphics drivers (dri/card*, dri/renderD*) or of NVIDIA's own (nvidia*) under `devices`.
// Without one every OpenGL draws on the processor, and "auto" need not load the desktop's OpenGL
// (some 50 MB, and a tenth of a second of the processor at every start) to hear so.
bool HasGraphicsDevice(const QString& devices = QStringLiteral("/dev"));

// The surface for what was asked, the desktop's renderer looked up only when it matters.
std::unique_ptr<PictureSurface> MakePictureSurface(const std::string& asked);
