# Files of src/resources: the text resources are read by core code (QtCore
# reads ":/" paths), so their .qrc is part of the core library; the pictures
# belong to the GUI library.
list(APPEND TH_CORE_SOURCES
    resources/ResourceText.cpp
    resources/text_resources.qrc
)
list(APPEND TH_GUI_SOURCES
    resources/ResourcePictures.cpp
)
list(APPEND TH_RESOURCES
    resources/picture_resources.qrc
)

# The program that draws the pictures under resources/pictures (run by hand).
add_executable(th_make_pictures EXCLUDE_FROM_ALL ${CMAKE_CURRENT_SOURCE_DIR}/resources/tools/make_pictures.cpp)
target_link_libraries(th_make_pictures PRIVATE Qt6::Gui)
