#!/usr/bin/env bash
# Installs the Debian packages Tarn needs to build and test, skipping those already present.
set -euo pipefail

packages=(
  g++ cmake make           # compiler and build system
  bison                    # generates the parser from input/grammar.y
  libgtest-dev             # unit tests
  qt6-base-dev             # windowed front end (Qt 6 Widgets)
  clang libclang-rt-14-dev # the libFuzzer targets
  fonts-dejavu-core        # a fixed-pitch font for the console window
  python3                  # drives tarn on a pseudo-terminal in the terminal tests
  python3-pyte             # a terminal emulator: reads the screen back in those tests
  desktop-file-utils       # checks the installed desktop entry in the install tests
  emscripten node-acorn    # the interpreter in WebAssembly for the web page (acorn: emscripten's optimizer)
  chromium                 # the web page's tests and benchmark, headless
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo_cmd apt-get update -qq
  $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
