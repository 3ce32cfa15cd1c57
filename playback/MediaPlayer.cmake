target_sources(zarvio_mediaplayer PRIVATE MediaPlayer.cpp)
target_link_libraries(zarvio_mediaplayer PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets PRIVATE PkgConfig::MPV)
