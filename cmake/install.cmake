include(CMakePackageConfigHelpers)

install(TARGETS hxpp hxpp_host EXPORT hxppTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(FILES include/hxpp.h host/include/hxpp_host.h host/include/hxpp_host.hpp
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

set(HXPP_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/hxpp)
install(EXPORT hxppTargets NAMESPACE hxpp:: DESTINATION ${HXPP_CMAKE_DIR})
configure_package_config_file(cmake/hxppConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/hxppConfig.cmake INSTALL_DESTINATION ${HXPP_CMAKE_DIR})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/hxppConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/hxppConfig.cmake ${CMAKE_CURRENT_BINARY_DIR}/hxppConfigVersion.cmake
  DESTINATION ${HXPP_CMAKE_DIR})

foreach(pc hxpp hxpp-host)
  configure_file(cmake/${pc}.pc.in ${CMAKE_CURRENT_BINARY_DIR}/${pc}.pc @ONLY)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${pc}.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endforeach()
