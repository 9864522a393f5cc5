# The macOS build, compiled against GNUstep's Cocoa on this machine
# (cmake -DHALVANE_MAC=ON). Every constant that differs between the macOS
# and Windows builds follows HALVANE_MAC; the Objective-C++ files build as OBJCXX with the
# flags gnustep-config reports.
# GNUstep's runtime headers are GCC's: the Objective-C++ compiler is the C++ one.
if(NOT CMAKE_OBJCXX_COMPILER)
  set(CMAKE_OBJCXX_COMPILER ${CMAKE_CXX_COMPILER})
endif()
enable_language(OBJCXX)
set(CMAKE_OBJCXX_STANDARD 17)
set(CMAKE_OBJCXX_EXTENSIONS ON)

find_program(GNUSTEP_CONFIG gnustep-config REQUIRED)
execute_process(COMMAND ${GNUSTEP_CONFIG} --objc-flags OUTPUT_VARIABLE gnustep_objc_flags OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND ${GNUSTEP_CONFIG} --gui-libs OUTPUT_VARIABLE gnustep_gui_libs OUTPUT_STRIP_TRAILING_WHITESPACE)
separate_arguments(gnustep_objc_flags UNIX_COMMAND "${gnustep_objc_flags}")
separate_arguments(gnustep_gui_libs UNIX_COMMAND "${gnustep_gui_libs}")
# gnustep-config's own dependency, warning and optimisation flags stay out:
# the build's flags hold for every language.
list(FILTER gnustep_objc_flags EXCLUDE REGEX "^-(MMD|MP|g|O[0-9s]?|Wall|I\\.)$")
# Its headers are the system's: their warnings are not ours.
list(TRANSFORM gnustep_objc_flags REPLACE "^-I(.+)" "-isystem\\1")

add_library(halvane_gnustep INTERFACE)
target_compile_options(halvane_gnustep INTERFACE
  $<$<COMPILE_LANGUAGE:OBJCXX>:${gnustep_objc_flags} -Wno-subobject-linkage -Wno-unused-parameter -Wno-deprecated-declarations>)
# The libraries go after the objects that need them, the rest of the flags before.
set(gnustep_link_libs ${gnustep_gui_libs})
list(FILTER gnustep_link_libs INCLUDE REGEX "^-l")
list(FILTER gnustep_gui_libs EXCLUDE REGEX "^-l")
target_link_options(halvane_gnustep INTERFACE ${gnustep_gui_libs})
target_link_libraries(halvane_gnustep INTERFACE ${gnustep_link_libs})

add_compile_definitions(HALVANE_MAC=1)
