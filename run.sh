#!/usr/bin/env bash
# Installs what is missing, configures, builds and starts the full Velmora
# application (--viewer: the stand-alone 3D viewer on the built-in sample
# model), in a window when there is a display and headless otherwise. The
# sample backend (velmora-backend) runs beside it on a free loopback port and
# stops when the application ends; --offline starts the application alone, on
# the built-in content. Other arguments are passed
# to the application, for example
#   ./run.sh --headless --frames 120
#   ./run.sh --offline
#   ./run.sh --viewer
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
source scripts/backend.sh
velmora_setup build
offline=0
args=()
app_data="${VELMORA_DATA_DIR:-${XDG_DATA_HOME:-$HOME/.local/share}/velmora}"
for ((i = 1; i <= $#; i++)); do
  arg="${!i}"
  if [[ "$arg" == "--offline" ]]; then
    offline=1
    continue
  fi
  if [[ "$arg" == "--data-dir" && $i -lt $# ]]; then
    next=$((i + 1))
    app_data="${!next}"
  fi
  args+=("$arg")
done
targets=(--target velmora)
(( offline )) || targets+=(--target velmora-backend)
cmake --build build --parallel "$(nproc)" "${targets[@]}"
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && " ${args[*]:-} " != *" --headless "* ]]; then
  echo "No display: running headless."
  args=(--headless "${args[@]}")
fi
if (( offline )); then
  exec ./build/velmora "${args[@]}"
fi
if velmora_data_folder_in_use "$app_data"; then
  # Another copy runs on this folder with its own backend: that one is left
  # alone, and this copy says that the folder is in use and ends.
  exec ./build/velmora "${args[@]}"
fi
velmora_backend_start build "$app_data"
trap velmora_backend_stop EXIT
status=0
./build/velmora "${args[@]}" || status=$?
exit "$status"
