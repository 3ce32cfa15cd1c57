# The skinned widgets: the picture-transition control, the JPEG decoder for the skin and the two
# sounds.
target_sources(zarvio_panel_widgets PRIVATE
    JpegImage.cpp
    PicShow.cpp
    Sounds.cpp
)
target_link_libraries(zarvio_panel_widgets
    PUBLIC Qt6::Widgets zarvio_resources
    PRIVATE PkgConfig::TURBOJPEG PkgConfig::ALSA)
