#!/usr/bin/env bash
# Fails when a file outside src/platform (and src/emote, which draws through the platform)
# includes a window, OpenGL, video, font, text-conversion or developer-window library header:
# those belong behind the platform interfaces.
src=$1
pattern='^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](SDL2?/|SDL[_.]|epoxy/|GL/|GLES|EGL/|libav|libsw|ft2build|freetype|fontconfig/|iconv\.h|imgui|png\.h|stb_)'
hits=$(grep -rnE "$pattern" "$src" --include='*.cpp' --include='*.h' | grep -vE "^$src/(platform|emote)/")
if [ -n "$hits" ]; then
  echo "platform headers included outside src/platform:"
  echo "$hits"
  exit 1
fi
echo "ok: no platform headers outside src/platform"
