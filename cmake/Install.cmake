# The installed tree holds no absolute path, so it can be moved as a whole.
include(CMakePackageConfigHelpers)

install(TARGETS Aaa Ozm vyx EXPORT Aaa)
install(DIRECTORY model/ platform/ TYPE INCLUDE
  FILES_MATCHING PATTERN *.h PATTERN schema EXCLUDE PATTERN detail EXCLUDE)

set(package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/Aaa)
install(EXPORT Aaa NAMESPACE Aaa:: FILE AaaConfig.cmake DESTINATION ${package_dir})
write_basic_package_version_file(AaaConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/AaaConfigVersion.cmake DESTINATION ${package_dir})

file(RELATIVE_PATH lib_to_include ${CMAKE_INSTALL_FULL_LIBDIR} ${CMAKE_INSTALL_FULL_INCLUDEDIR})
configure_file(cmake/aaa.pc.in aaa.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/aaa.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

# A host that reaches the model through the dictionary alone names no symbol of libAaa, and a linker
# that drops unneeded libraries would leave it out. CMake puts link options ahead of every library,
# so the state is pushed there and popped after Aaa's own libraries: what the compiler adds behind
# them is linked as the toolchain would. aaa.pc does the same around -lAaa alone.
target_link_options(Aaa INTERFACE LINKER:--push-state,--no-as-needed)
target_link_libraries(Aaa INTERFACE -Wl,--pop-state)
