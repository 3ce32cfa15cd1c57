# The engine wrapper: TMediaPlayer over libmpv, and the picture surfaces it renders into.
target_sources(zarvio_mediaplayer PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/EmbeddedSubtitles.cpp
    ${CMAKE_CURRENT_LIST_DIR}/EngineCore.cpp
    ${CMAKE_CURRENT_LIST_DIR}/EngineOptions.h
    ${CMAKE_CURRENT_LIST_DIR}/FrameClock.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FrameDrawer.h
    ${CMAKE_CURRENT_LIST_DIR}/FramePacing.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FrameRenderer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MediaPlayer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OpenFailure.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OpenGlDrawer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OpenGlSurface.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PictureChoice.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PictureConversion.h
    ${CMAKE_CURRENT_LIST_DIR}/PictureFilters.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PicturePlacement.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PictureSurface.h
    ${CMAKE_CURRENT_LIST_DIR}/RenderPace.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SoftwareDrawer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SoftwareSurface.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SoundReconnect.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SoundServerProbe.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TrackList.cpp
    ${CMAKE_CURRENT_LIST_DIR}/UprightTurn.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VideoSurface.cpp
)
target_link_libraries(zarvio_mediaplayer PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets PRIVATE Qt6::OpenGL PkgConfig::MPV)
