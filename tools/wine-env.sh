# Sourced by the run and test commands: the project's own 32-bit Wine prefix, booted once, with its settings.
# WINE_PREFIX_DIR may name another prefix (each parallel test run uses its own).

REPO_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8
export WINEARCH=win32 WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export WINEPREFIX=${WINE_PREFIX_DIR:-$REPO_DIR/.wine-prefix}

# Wine's own TrueType fonts (fonts-wine), among them Marlett, which draws the symbols of the caption
# buttons: this Wine does not find them in its data folder, so the prefix gets a copy.
install_wine_fonts() {
  local fonts="$WINEPREFIX/drive_c/windows/Fonts" source=/usr/share/wine/fonts
  [ -d "$fonts" ] && [ -d "$source" ] || return 0
  local font
  for font in "$source"/*.ttf; do
    [ -e "$fonts/$(basename "$font")" ] || cp "$font" "$fonts/"
  done
}

# Creates and configures the prefix when it is missing or its settings changed.
wine_prefix_ready() {
  install_wine_fonts
  local stamp="$WINEPREFIX/.hexwar-settings"
  local want
  want=$(sha1sum "$REPO_DIR/tools/wine-settings.reg.utf8" | cut -c1-40)
  if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$want" ]; then
    return 0
  fi
  echo "Preparing the Wine prefix $WINEPREFIX ..."
  timeout 300 wineboot -i >/dev/null 2>&1 || { echo "wineboot failed" >&2; return 1; }
  local reg="$WINEPREFIX/hexwar-settings.reg"
  { printf '\xff\xfe'; iconv -f UTF-8 -t UTF-16LE "$REPO_DIR/tools/wine-settings.reg.utf8" | sed 's/\x0a\x00/\x0d\x00\x0a\x00/g'; } > "$reg"
  timeout 120 wine regedit /S "$reg" >/dev/null 2>&1 || { echo "regedit failed" >&2; return 1; }
  timeout 120 wineserver -w
  install_wine_fonts
  echo "$want" > "$stamp"
}

# Starts Xvfb on a free display of the given depth (24 by default) and size ($XVFB_SIZE, 1024x768 by
# default); sets DISPLAY and XVFB_PID.
start_xvfb() {
  local depth=${1:-24} n
  XVFB_PID=
  for n in $(seq 90 140); do
    if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then
      Xvfb ":$n" -screen 0 "${XVFB_SIZE:-1024x768}x$depth" -nolisten tcp >/dev/null 2>&1 &
      XVFB_PID=$!
      local i
      for i in $(seq 1 50); do
        # Another run may have taken the display at the same moment: then ours has ended.
        kill -0 "$XVFB_PID" 2>/dev/null || break
        if [ -e "/tmp/.X11-unix/X$n" ]; then
          export DISPLAY=":$n"
          return 0
        fi
        sleep 0.1
      done
      kill -0 "$XVFB_PID" 2>/dev/null && { kill "$XVFB_PID"; echo "Xvfb did not start on :$n" >&2; return 1; }
    fi
  done
  echo "no free X display" >&2
  return 1
}

# Starts Xvfb on a free display when none is given; sets XVFB_PID.
start_xvfb_if_needed() {
  XVFB_PID=
  if [ -n "${DISPLAY:-}" ]; then
    return 0
  fi
  start_xvfb 24
}
