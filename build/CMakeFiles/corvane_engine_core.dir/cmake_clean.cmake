file(REMOVE_RECURSE
  "CMakeFiles/corvane_engine_core.dir/engine/core/Component.cpp.o"
  "CMakeFiles/corvane_engine_core.dir/engine/core/Component.cpp.o.d"
  "CMakeFiles/corvane_engine_core.dir/engine/core/Format.cpp.o"
  "CMakeFiles/corvane_engine_core.dir/engine/core/Format.cpp.o.d"
  "CMakeFiles/corvane_engine_core.dir/engine/core/Layers.cpp.o"
  "CMakeFiles/corvane_engine_core.dir/engine/core/Layers.cpp.o.d"
  "CMakeFiles/corvane_engine_core.dir/engine/core/Log.cpp.o"
  "CMakeFiles/corvane_engine_core.dir/engine/core/Log.cpp.o.d"
  "CMakeFiles/corvane_engine_core.dir/engine/core/Object.cpp.o"
  "CMakeFiles/corvane_engine_core.dir/engine/core/Object.cpp.o.d"
  "CMakeFiles/corvane_engine_core.dir/engine/core/Random.cpp.o"
  "CMakeFiles/corvane_engine_core.dir/engine/core/Random.cpp.o.d"
  "CMakeFiles/corvane_engine_core.dir/engine/core/Routine.cpp.o"
  "CMakeFiles/corvane_engine_core.dir/engine/core/Routine.cpp.o.d"
  "CMakeFiles/corvane_engine_core.dir/engine/core/SceneNode.cpp.o"
  "CMakeFiles/corvane_engine_core.dir/engine/core/SceneNode.cpp.o.d"
  "CMakeFiles/corvane_engine_core.dir/engine/core/Screen.cpp.o"
  "CMakeFiles/corvane_engine_core.dir/engine/core/Screen.cpp.o.d"
  "CMakeFiles/corvane_engine_core.dir/engine/core/World.cpp.o"
  "CMakeFiles/corvane_engine_core.dir/engine/core/World.cpp.o.d"
  "libcorvane_engine_core.a"
  "libcorvane_engine_core.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/corvane_engine_core.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
