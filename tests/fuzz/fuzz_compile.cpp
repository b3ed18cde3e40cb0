// The script compiler on random source text: it must never crash, and whatever it
// compiles must pass the compiled-image checks of the loader.
// links: miravell_script
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "script/CompileLog.h"
#include "script/ScriptCompiler.h"
#include "script/ScriptImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  script::CompileLog log;
  script::ScriptHooks hooks;
  script::ScriptCompiler compiler(log, hooks, nullptr, nullptr);
  if (compiler.Compile(data, static_cast<uint32_t>(size))) {
    script::ScriptImage image;
    if (compiler.Image().size() <= script::ScriptImage::kMaxImageSize && !image.Load(compiler.Image())) std::abort();
  }
  return 0;
}
