#!/usr/bin/env bash
# Installs what is missing, configures, builds and starts Velmora on its
# built-in content. Arguments are passed to the application, for example
#   ./run.sh --headless --frames 120
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
velmora_setup build
cmake --build build --parallel "$(nproc)" --target velmora
exec ./build/velmora "$@"
