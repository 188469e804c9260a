// Sanitizer builds: SDL's X11 video keeps a D-Bus connection whose library never frees one of
// its buffers, reported as a leak when the process ends. It is not ours to fix; everything else
// stays checked. LeakSanitizer reads this hook at start-up (other builds never call it).
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
