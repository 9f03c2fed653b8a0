# The Windows programs as a person downloads them: each .exe carries the show's icon and its
# version information, and its bytes depend neither on when nor where it was built (no link
# time in the PE header, no build folder in the code).
enable_language(RC)
add_link_options(-Wl,--no-insert-timestamp)
add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}=. -ffile-prefix-map=${PROJECT_BINARY_DIR}=.)

# The icon is packed from the committed PNGs at configure time, so the PNGs stay its only
# source; a changed PNG configures again.
set(qv_icon_images ${PROJECT_SOURCE_DIR}/dist/icons/48x48/quillarven.png
                   ${PROJECT_SOURCE_DIR}/dist/icons/256x256/quillarven.png)
set(qv_icon ${PROJECT_BINARY_DIR}/quillarven.ico)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${qv_icon_images} ${PROJECT_SOURCE_DIR}/scripts/make-ico.sh)
execute_process(COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/make-ico.sh ${qv_icon}.new ${qv_icon_images}
                RESULT_VARIABLE qv_icon_status)
if(NOT qv_icon_status EQUAL 0)
  message(FATAL_ERROR "The Windows icon could not be made from ${qv_icon_images}")
endif()
file(COPY_FILE ${qv_icon}.new ${qv_icon} ONLY_IF_DIFFERENT)
file(REMOVE ${qv_icon}.new)

# A program as it is shipped: the icon and a version resource named after the target, and in
# a release build no symbol table or debug information from the static runtime (the linker
# drops them; strip would write its own time into the PE header).
#   qv_windows_program(target "file description")
function(qv_windows_program target description)
  set(QV_RC_ICON ${qv_icon})
  set(QV_RC_NAME ${target})
  set(QV_RC_DESCRIPTION ${description})
  set(rc ${PROJECT_BINARY_DIR}/resources/${target}.rc)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/windows_resources.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
  set_source_files_properties(${rc} TARGET_DIRECTORY ${target} PROPERTIES OBJECT_DEPENDS ${qv_icon})
  target_link_options(${target} PRIVATE $<$<CONFIG:Release,MinSizeRel>:-s>)
endfunction()
