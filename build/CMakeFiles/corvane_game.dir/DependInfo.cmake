
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/main/game/utils/Placeholder.cpp" "CMakeFiles/corvane_game.dir/game/utils/Placeholder.cpp.o" "gcc" "CMakeFiles/corvane_game.dir/game/utils/Placeholder.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  "/work/main/build/CMakeFiles/corvane_engine_core.dir/DependInfo.cmake"
  "/work/main/build/CMakeFiles/corvane_engine_math.dir/DependInfo.cmake"
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
