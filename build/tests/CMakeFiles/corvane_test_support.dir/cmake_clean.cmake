file(REMOVE_RECURSE
  "CMakeFiles/corvane_test_support.dir/support/TestWorld.cpp.o"
  "CMakeFiles/corvane_test_support.dir/support/TestWorld.cpp.o.d"
  "libcorvane_test_support.a"
  "libcorvane_test_support.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/corvane_test_support.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
