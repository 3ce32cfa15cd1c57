# The skinned widgets: the picture-transition control, the keyboard's focus ring, the JPEG decoder
# for the skin and the two sounds.
target_sources(zarvio_panel_widgets PRIVATE
    FocusRing.cpp
    JpegImage.cpp
    PicShow.cpp
    Sounds.cpp
)
target_link_libraries(zarvio_panel_widgets
    PUBLIC Qt6::Widgets zarvio_resources
    PRIVATE PkgConfig::TURBOJPEG PkgConfig::ALSA)
