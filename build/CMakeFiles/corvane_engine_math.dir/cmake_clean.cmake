file(REMOVE_RECURSE
  "CMakeFiles/corvane_engine_math.dir/engine/math/Curve.cpp.o"
  "CMakeFiles/corvane_engine_math.dir/engine/math/Curve.cpp.o.d"
  "CMakeFiles/corvane_engine_math.dir/engine/math/Mat4.cpp.o"
  "CMakeFiles/corvane_engine_math.dir/engine/math/Mat4.cpp.o.d"
  "CMakeFiles/corvane_engine_math.dir/engine/math/Quat.cpp.o"
  "CMakeFiles/corvane_engine_math.dir/engine/math/Quat.cpp.o.d"
  "libcorvane_engine_math.a"
  "libcorvane_engine_math.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/corvane_engine_math.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
