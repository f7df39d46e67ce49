#!/usr/bin/env bash
# Installs what is missing, configures, builds and starts Velmora's
# stand-alone viewer on the built-in sample model, in a window when there is
# a display and headless otherwise. Arguments are passed to the application,
# for example
#   ./run.sh --headless --frames 120
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
velmora_setup build
cmake --build build --parallel "$(nproc)" --target velmora
args=("$@")
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && " ${args[*]} " != *" --headless "* ]]; then
  echo "No display: running headless."
  args=(--headless "${args[@]}")
fi
exec ./build/velmora "${args[@]}"
