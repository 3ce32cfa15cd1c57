target_sources(zarvio_panel_widgets PRIVATE Placeholder.cpp)
target_link_libraries(zarvio_panel_widgets PUBLIC Qt6::Widgets)
