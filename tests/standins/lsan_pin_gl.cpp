// Linked only into the sanitized builds. Mesa keeps a few one-time
// allocations until the process ends and unloads its libraries first, so
// LeakSanitizer would report them against an unknown module and they could
// not be told apart from the game's own leaks. Keeping Mesa's libraries
// resident lets tests/lsan.supp name them; nothing else changes.
#include <dlfcn.h>

namespace {

__attribute__((constructor)) void keep_gl_libraries_resident() {
  const char* const libraries[] = {
      "libGLdispatch.so.0", "libglapi.so.0",    "libEGL.so.1",
      "libEGL_mesa.so.0",   "libGLX_mesa.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
  };
  for (const char* name : libraries) dlopen(name, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
}

}  // namespace
