// LeakSanitizer's settings, built into every program of a sanitizer build (and only there),
// so that the game run by hand is checked as the test suite checks it.

// The list of the suppressions used is not printed at the end: it would follow what the
// program itself says, every time.
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }

// Leaks that LeakSanitizer finds inside Debian 12's system libraries, not in our code. Only
// system libraries belong here, each with the reason.
extern "C" const char* __lsan_default_suppressions() {
  return
      // libvorbisfile 1.3.7: when ov_open_callbacks refuses a damaged file after it has read
      // part of its headers, it drops what it allocated for them (the list of serial numbers,
      // and the stream info and comments that libvorbis filled in) without freeing it. A
      // plain C program that only opens such a file leaks the same bytes.
      "leak:libvorbisfile.so\n"
      // The same allocations, made inside libvorbis (vorbis_info_init,
      // vorbis_synthesis_headerin, the codebook and residue set-up): built without frame
      // pointers, the library ends the stack that LeakSanitizer records before it reaches
      // libvorbisfile.
      "leak:libvorbis.so\n"
      // libdbus 1.14: SDL 2.26 opens D-Bus connections for the X11 video driver and, on
      // quitting, closes them but deliberately leaves libdbus's own global state (which only
      // dbus_shutdown would free) allocated.
      "leak:libdbus-1.so\n";
}
