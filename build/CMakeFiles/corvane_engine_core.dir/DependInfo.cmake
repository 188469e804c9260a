
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/main/engine/core/Component.cpp" "CMakeFiles/corvane_engine_core.dir/engine/core/Component.cpp.o" "gcc" "CMakeFiles/corvane_engine_core.dir/engine/core/Component.cpp.o.d"
  "/work/main/engine/core/Format.cpp" "CMakeFiles/corvane_engine_core.dir/engine/core/Format.cpp.o" "gcc" "CMakeFiles/corvane_engine_core.dir/engine/core/Format.cpp.o.d"
  "/work/main/engine/core/Layers.cpp" "CMakeFiles/corvane_engine_core.dir/engine/core/Layers.cpp.o" "gcc" "CMakeFiles/corvane_engine_core.dir/engine/core/Layers.cpp.o.d"
  "/work/main/engine/core/Log.cpp" "CMakeFiles/corvane_engine_core.dir/engine/core/Log.cpp.o" "gcc" "CMakeFiles/corvane_engine_core.dir/engine/core/Log.cpp.o.d"
  "/work/main/engine/core/Object.cpp" "CMakeFiles/corvane_engine_core.dir/engine/core/Object.cpp.o" "gcc" "CMakeFiles/corvane_engine_core.dir/engine/core/Object.cpp.o.d"
  "/work/main/engine/core/Random.cpp" "CMakeFiles/corvane_engine_core.dir/engine/core/Random.cpp.o" "gcc" "CMakeFiles/corvane_engine_core.dir/engine/core/Random.cpp.o.d"
  "/work/main/engine/core/Routine.cpp" "CMakeFiles/corvane_engine_core.dir/engine/core/Routine.cpp.o" "gcc" "CMakeFiles/corvane_engine_core.dir/engine/core/Routine.cpp.o.d"
  "/work/main/engine/core/SceneNode.cpp" "CMakeFiles/corvane_engine_core.dir/engine/core/SceneNode.cpp.o" "gcc" "CMakeFiles/corvane_engine_core.dir/engine/core/SceneNode.cpp.o.d"
  "/work/main/engine/core/Screen.cpp" "CMakeFiles/corvane_engine_core.dir/engine/core/Screen.cpp.o" "gcc" "CMakeFiles/corvane_engine_core.dir/engine/core/Screen.cpp.o.d"
  "/work/main/engine/core/World.cpp" "CMakeFiles/corvane_engine_core.dir/engine/core/World.cpp.o" "gcc" "CMakeFiles/corvane_engine_core.dir/engine/core/World.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  "/work/main/build/CMakeFiles/corvane_engine_math.dir/DependInfo.cmake"
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
