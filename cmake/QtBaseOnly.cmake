# The program is built on Qt Base alone, the one Qt a Windows build can have:
# miltoa_find_qt() asks for Qt modules and refuses any other, and
# miltoa_check_qt_base_only(), called at the end of the top-level list, fails
# when a target of the project links another Qt module.

# Qt Base's modules, the targets its own build rules add (the platform's
# compile flags, the entry point), and the build tools that link into nothing.
set(MILTOA_QT_BASE_MODULES Core Gui Widgets Network PrintSupport Test)
set(MILTOA_QT_BASE_BUILD_TARGETS Platform GlobalConfig EntryPoint)
set(MILTOA_QT_BUILD_TOOLS LinguistTools)

function(miltoa_qt_module_allowed module result)
  set(allowed ${MILTOA_QT_BASE_MODULES} ${MILTOA_QT_BASE_BUILD_TARGETS})
  string(REGEX REPLACE "Private$" "" public "${module}")
  if(public IN_LIST allowed)
    set(${result} TRUE PARENT_SCOPE)
  else()
    set(${result} FALSE PARENT_SCOPE)
  endif()
endfunction()

macro(miltoa_find_qt)
  cmake_parse_arguments(_miltoa_qt "" "" "COMPONENTS" ${ARGN})
  foreach(_miltoa_module IN LISTS _miltoa_qt_COMPONENTS)
    miltoa_qt_module_allowed(${_miltoa_module} _miltoa_allowed)
    if(NOT _miltoa_allowed AND NOT _miltoa_module IN_LIST MILTOA_QT_BUILD_TOOLS)
      message(FATAL_ERROR "Qt6 ${_miltoa_module} is not part of Qt Base; the program is built on "
                          "Qt Base alone (${MILTOA_QT_BASE_MODULES}).")
    endif()
  endforeach()
  find_package(Qt6 REQUIRED COMPONENTS ${_miltoa_qt_COMPONENTS})
endmacro()

function(miltoa_targets_under directory result)
  get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
  foreach(subdirectory IN LISTS subdirectories)
    miltoa_targets_under(${subdirectory} below)
    list(APPEND targets ${below})
  endforeach()
  set(${result} ${targets} PARENT_SCOPE)
endfunction()

function(miltoa_check_qt_base_only)
  miltoa_targets_under(${CMAKE_SOURCE_DIR} targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    set(links)
    if(NOT type STREQUAL "UTILITY")
      foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
        get_target_property(value ${target} ${property})
        if(value)
          list(APPEND links ${value})
        endif()
      endforeach()
    endif()
    # Generator expressions such as $<LINK_ONLY:Qt6::Foo> hold the name too.
    string(REGEX MATCHALL "Qt6::[A-Za-z0-9_]+" qt_targets "${links}")
    foreach(qt_target IN LISTS qt_targets)
      string(REPLACE "Qt6::" "" module ${qt_target})
      miltoa_qt_module_allowed(${module} allowed)
      if(NOT allowed)
        message(FATAL_ERROR "${target} links ${qt_target}, which is not part of Qt Base; the program is "
                            "built on Qt Base alone (${MILTOA_QT_BASE_MODULES}).")
      endif()
    endforeach()
  endforeach()
endfunction()
