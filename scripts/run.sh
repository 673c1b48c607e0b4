#!/usr/bin/env bash
# Starts the local generation service on loopback, waits until it answers, runs the tool,
# and stops the service when the tool ends.
set -euo pipefail
build=${1:-build}
service="$build/genservice/zr540-gen-service"
app="$build/src/zr540-codegen"

service_pid=""
if [ -x "$service" ]; then
  "$service" --address 127.0.0.1 --port 8081 &
  service_pid=$!
  trap 'kill "$service_pid" 2>/dev/null || true' EXIT
  for _ in $(seq 100); do
    (exec 3<>/dev/tcp/127.0.0.1/8081) 2>/dev/null && break
    sleep 0.05
  done
fi
"$app"
