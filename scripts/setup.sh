#!/usr/bin/env bash
# Shared set-up for test.sh and run.sh: installs the Debian packages listed in
# cmake/packages.txt that are missing, then configures a build directory.
# Usage: source scripts/setup.sh; velmora_setup <build-dir> [cmake options...]
set -euo pipefail

velmora_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

velmora_install_packages() {
  local missing=()
  local pkg
  while read -r pkg; do
    [[ -z "$pkg" || "$pkg" == \#* ]] && continue
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$pkg")
    fi
  done < "$velmora_root/cmake/packages.txt"
  if [[ ${#missing[@]} -eq 0 ]]; then
    return 0
  fi
  if [[ $(id -u) -ne 0 ]]; then
    if command -v sudo >/dev/null 2>&1; then
      echo "Installing missing packages with sudo: ${missing[*]}"
      sudo apt-get update
      sudo DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
    else
      echo "Missing packages (install them as root): ${missing[*]}" >&2
      return 1
    fi
  else
    echo "Installing missing packages: ${missing[*]}"
    apt-get update
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
  fi
}

velmora_configure() {
  local build_dir="$1"; shift
  cmake -S "$velmora_root" -B "$build_dir" -G Ninja \
    -DCMAKE_C_COMPILER=clang-19 -DCMAKE_CXX_COMPILER=clang++-19 "$@" >/dev/null
}

velmora_setup() {
  local build_dir="$1"; shift
  velmora_install_packages
  velmora_configure "$build_dir" "$@"
}
