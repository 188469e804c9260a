file(REMOVE_RECURSE
  "CMakeFiles/corvane_game.dir/game/utils/Placeholder.cpp.o"
  "CMakeFiles/corvane_game.dir/game/utils/Placeholder.cpp.o.d"
  "libcorvane_game.a"
  "libcorvane_game.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/corvane_game.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
