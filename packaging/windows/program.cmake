# What the Windows program carries beside its code (included from
# ui/CMakeLists.txt in a build for Windows): the icon, made from the
# program's SVG; the manifest and version resource; and the forms' font,
# DejaVu Sans Condensed, which Windows does not have, as a Qt resource.
enable_language(RC)
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
find_program(ICOTOOL icotool REQUIRED)
find_file(VELMORA_FORM_FONT DejaVuSansCondensed.ttf PATHS /usr/share/fonts/truetype/dejavu
  NO_CMAKE_FIND_ROOT_PATH REQUIRED)

set(windows_in ${PROJECT_SOURCE_DIR}/packaging/windows)
set(windows_out ${CMAKE_CURRENT_BINARY_DIR}/windows)
set(svg ${CMAKE_CURRENT_SOURCE_DIR}/resources/velmora.svg)
set(VELMORA_ICON ${windows_out}/velmora.ico)
set(VELMORA_MANIFEST ${windows_out}/velmora.manifest)

# Each size Windows asks for, 256 stored as PNG as Windows expects.
set(small_icons)
foreach(size 16 20 24 32 40 48 64)
  list(APPEND small_icons ${windows_out}/icon-${size}.png)
  add_custom_command(OUTPUT ${windows_out}/icon-${size}.png
    COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${windows_out}/icon-${size}.png ${svg}
    DEPENDS ${svg} VERBATIM)
endforeach()
add_custom_command(OUTPUT ${VELMORA_ICON}
  COMMAND ${RSVG_CONVERT} -w 256 -h 256 -o ${windows_out}/icon-256.png ${svg}
  COMMAND ${ICOTOOL} -c -o ${VELMORA_ICON} ${small_icons} -r ${windows_out}/icon-256.png
  DEPENDS ${svg} ${small_icons} VERBATIM)

configure_file(${windows_in}/velmora.manifest.in ${VELMORA_MANIFEST} @ONLY)
configure_file(${windows_in}/velmora.rc.in ${windows_out}/velmora.rc @ONLY)
configure_file(${windows_in}/fonts.qrc.in ${windows_out}/fonts.qrc @ONLY)
set_source_files_properties(${windows_out}/velmora.rc PROPERTIES OBJECT_DEPENDS "${VELMORA_ICON};${VELMORA_MANIFEST}")

target_sources(velmora PRIVATE ${windows_out}/velmora.rc)
target_sources(velmora_ui PRIVATE ${windows_out}/fonts.qrc)
# A window program: no console opens with it.
set_target_properties(velmora PROPERTIES WIN32_EXECUTABLE ON)
