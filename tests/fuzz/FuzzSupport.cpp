// Linked into every fuzz target.

// The font configuration, parsed once, is kept for the life of the process; the leak checker sees it
// as lost because its stack runs through a library built without frame pointers.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
