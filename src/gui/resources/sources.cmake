# Files of src/gui/resources (tallyhouse_gui), relative to src/gui/.
list(APPEND TH_GUI_SOURCES
    resources/ResourcePictures.cpp
)

list(APPEND TH_RESOURCES resources/picture_resources.qrc)

# The program that draws the pictures under resources/pictures (run by hand).
add_executable(th_make_pictures EXCLUDE_FROM_ALL ${CMAKE_CURRENT_SOURCE_DIR}/gui/resources/tools/make_pictures.cpp)
target_link_libraries(th_make_pictures PRIVATE Qt6::Gui)
