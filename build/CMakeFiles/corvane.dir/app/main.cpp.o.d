CMakeFiles/corvane.dir/app/main.cpp.o: /work/main/app/main.cpp \
 /usr/include/stdc-predef.h
