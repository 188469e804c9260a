file(REMOVE_RECURSE
  "CMakeFiles/corvane.dir/app/main.cpp.o"
  "CMakeFiles/corvane.dir/app/main.cpp.o.d"
  "corvane"
  "corvane.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/corvane.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
