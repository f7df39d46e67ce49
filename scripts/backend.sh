#!/usr/bin/env bash
# Starts and stops the sample backend (velmora-backend) for run.sh and any
# other start of the application. Usage:
#   source scripts/backend.sh
#   velmora_backend_start <build-dir> <application data folder>
#   ... run the application ...
#   velmora_backend_stop
#   velmora_data_folder_in_use <application data folder>  (true while a copy runs there)
# Start runs the server in the background on a free port of 127.0.0.1, waits
# until it listens, points the application's preferences at it and sets
# VELMORA_BACKEND_URL. Stop ends the server and removes those addresses, so
# a later offline start talks to no server. The server keeps its data in
# VELMORA_BACKEND_DATA (default: <application data folder>-backend) and its
# output in server.log there.

# Whether a running copy of the application holds the data folder (its lock
# file is locked; the lock goes with the process, however it ends).
velmora_data_folder_in_use() {
  local lock="$1/.velmora.lock"
  [[ -e "$lock" ]] && command -v flock >/dev/null 2>&1 && ! flock -n "$lock" true 2>/dev/null
}

velmora_backend_start() {
  local build_dir="$1" app_data="$2"
  local data="${VELMORA_BACKEND_DATA:-${app_data%/}-backend}"
  mkdir -p "$data" "$app_data"
  rm -f "$data/port"
  VELMORA_BACKEND_PREFERENCES="$app_data/preferences.json"
  "$build_dir/velmora-backend" --port 0 --port-file "$data/port" --data-dir "$data" >>"$data/server.log" 2>&1 &
  VELMORA_BACKEND_PID=$!
  local tries=0
  while [[ ! -s "$data/port" ]]; do
    if ! kill -0 "$VELMORA_BACKEND_PID" 2>/dev/null || (( ++tries > 300 )); then
      echo "The sample backend did not start; see $data/server.log" >&2
      tail -n 5 "$data/server.log" >&2 || true
      velmora_backend_stop
      return 1
    fi
    sleep 0.05
  done
  VELMORA_BACKEND_URL="http://127.0.0.1:$(cat "$data/port")"
  export VELMORA_BACKEND_URL
  "$build_dir/velmora-backend" --point-client "$VELMORA_BACKEND_PREFERENCES" "$VELMORA_BACKEND_URL"
  VELMORA_BACKEND_BUILD="$build_dir"
  echo "Sample backend at $VELMORA_BACKEND_URL (confirmation codes are in $data/server.log)"
}

velmora_backend_stop() {
  if [[ -n "${VELMORA_BACKEND_PID:-}" ]]; then
    kill -TERM "$VELMORA_BACKEND_PID" 2>/dev/null || true
    wait "$VELMORA_BACKEND_PID" 2>/dev/null || true
    VELMORA_BACKEND_PID=""
  fi
  if [[ -n "${VELMORA_BACKEND_PREFERENCES:-}" && -n "${VELMORA_BACKEND_BUILD:-}" ]]; then
    "$VELMORA_BACKEND_BUILD/velmora-backend" --forget-client "$VELMORA_BACKEND_PREFERENCES" || true
    VELMORA_BACKEND_PREFERENCES=""
  fi
}
