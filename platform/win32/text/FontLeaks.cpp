// What the leak checker is to overlook of the font libraries. Fontconfig loses a few bytes for good
// while it parses its configuration files. It is a library of its own in some programs and linked
// into others, where its functions name it. The checker asks the first definition it finds: a
// program that loads libzvr2 late (zvr2-report) compiles this file in as well.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:^Fc\n";
}
#endif
