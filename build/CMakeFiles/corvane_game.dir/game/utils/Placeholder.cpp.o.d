CMakeFiles/corvane_game.dir/game/utils/Placeholder.cpp.o: \
 /work/main/game/utils/Placeholder.cpp /usr/include/stdc-predef.h
