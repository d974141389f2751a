// Linked into every fuzz target.

// The font configuration, parsed once, is kept for the life of the process; the leak checker sees it
// as lost because its stack runs through a library built without frame pointers. Weak, so that the font
// engine's own suppressions take its place when a target links the font engine in.
extern "C" __attribute__((weak)) const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
