# halvane_bundle_resources(TARGET FOLDER FILES...)
# Copies FILES flat into FOLDER after TARGET links (a bundle's Contents/Resources),
# and relinks TARGET when one of them changes, since nothing else depends on them.
function(halvane_bundle_resources target folder)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${ARGN} ${folder}
    VERBATIM)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${ARGN})
endfunction()
