# The engine wrapper: TMediaPlayer over libmpv, and the child widget that shows its pictures.
target_sources(zarvio_mediaplayer PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/MediaPlayer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PictureConversion.h
    ${CMAKE_CURRENT_LIST_DIR}/VideoSurface.cpp
)
target_link_libraries(zarvio_mediaplayer PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets PRIVATE PkgConfig::MPV)
