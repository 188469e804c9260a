
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/main/engine/math/Curve.cpp" "CMakeFiles/corvane_engine_math.dir/engine/math/Curve.cpp.o" "gcc" "CMakeFiles/corvane_engine_math.dir/engine/math/Curve.cpp.o.d"
  "/work/main/engine/math/Mat4.cpp" "CMakeFiles/corvane_engine_math.dir/engine/math/Mat4.cpp.o" "gcc" "CMakeFiles/corvane_engine_math.dir/engine/math/Mat4.cpp.o.d"
  "/work/main/engine/math/Quat.cpp" "CMakeFiles/corvane_engine_math.dir/engine/math/Quat.cpp.o" "gcc" "CMakeFiles/corvane_engine_math.dir/engine/math/Quat.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
