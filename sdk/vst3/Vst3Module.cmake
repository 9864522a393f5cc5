set(HALVANE_VST3_DEF ${CMAKE_CURRENT_LIST_DIR}/Module.def CACHE INTERNAL "")

# halvane_add_vst3_module(TARGET NAME name SOURCES ... [LIBS ...] [OUTPUT_DIR dir] [RESOURCES file ...])
# Builds a VST3 module as hosts load it and sets the target property
# HALVANE_VST3_PATH to what a host is given:
#  Linux:   OUTPUT_DIR/NAME.vst3, the bundle around Contents/x86_64-linux/NAME.so,
#           exporting only GetPluginFactory, ModuleEntry and ModuleExit, with
#           the RESOURCES files side by side in Contents/Resources;
#  Windows: OUTPUT_DIR/NAME.vst3, the bundle around Contents/x86_64-win/NAME.vst3
#           (Contents/x86-win/ in 32-bit builds), a DLL exporting ExitDll @1,
#           GetPluginFactory @2, InitDll @3 (undecorated on x86), runtime linked
#           in statically.
function(halvane_add_vst3_module target)
  cmake_parse_arguments(M "" "NAME;OUTPUT_DIR" "SOURCES;LIBS;RESOURCES" ${ARGN})
  if(NOT M_OUTPUT_DIR)
    set(M_OUTPUT_DIR ${CMAKE_CURRENT_BINARY_DIR})
  endif()
  add_library(${target} MODULE ${M_SOURCES})
  target_link_libraries(${target} PRIVATE ${M_LIBS})
  set_target_properties(${target} PROPERTIES PREFIX "" OUTPUT_NAME ${M_NAME}
    HALVANE_VST3_PATH ${M_OUTPUT_DIR}/${M_NAME}.vst3)
  if(WIN32)
    if(CMAKE_SIZEOF_VOID_P EQUAL 4)
      set(arch_dir x86-win)
    else()
      set(arch_dir x86_64-win)
    endif()
    # Earlier builds wrote the DLL itself where the bundle folder now goes.
    if(EXISTS ${M_OUTPUT_DIR}/${M_NAME}.vst3 AND NOT IS_DIRECTORY ${M_OUTPUT_DIR}/${M_NAME}.vst3)
      file(REMOVE ${M_OUTPUT_DIR}/${M_NAME}.vst3)
    endif()
    target_sources(${target} PRIVATE ${HALVANE_VST3_DEF})
    set_target_properties(${target} PROPERTIES SUFFIX ".vst3"
      LIBRARY_OUTPUT_DIRECTORY ${M_OUTPUT_DIR}/${M_NAME}.vst3/Contents/${arch_dir})
    if(CMAKE_SIZEOF_VOID_P EQUAL 4)
      target_link_options(${target} PRIVATE -Wl,--kill-at -Wl,--enable-stdcall-fixup)
    endif()
  else()
    set_target_properties(${target} PROPERTIES SUFFIX ".so"
      LIBRARY_OUTPUT_DIRECTORY ${M_OUTPUT_DIR}/${M_NAME}.vst3/Contents/x86_64-linux
      CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
    # Only the entry points leave the module, not the static libraries' symbols.
    target_link_options(${target} PRIVATE -Wl,--exclude-libs,ALL)
    if(M_RESOURCES)
      halvane_bundle_resources(${target} ${M_OUTPUT_DIR}/${M_NAME}.vst3/Contents/Resources ${M_RESOURCES})
    endif()
  endif()
endfunction()
