#!/usr/bin/env bash
# Fails when a file outside src/platform (and src/emote, which draws through the platform)
# includes a third-party library header (window, OpenGL, sound codecs, video, pictures, fonts,
# text conversion, developer windows, drawing): those belong behind the platform interfaces.
src=$1
libraries='SDL2?/|SDL[_.]|epoxy/|GL/|GLES|EGL/|KHR/|ogg/|vorbis/|libav|libsw|ft2build|freetype|fontconfig/|iconv\.h|imgui|png\.h|pngconf|jpeglib|turbojpeg|stb_|cairo|pango|glib|AL/|sndfile|zlib\.h'
pattern="^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"]($libraries)"
hits=$(grep -rnE "$pattern" "$src" --include='*.cpp' --include='*.h' | grep -vE "^$src/(platform|emote)/")
if [ -n "$hits" ]; then
  echo "platform headers included outside src/platform:"
  echo "$hits"
  exit 1
fi
echo "ok: no platform headers outside src/platform"
