#!/usr/bin/env bash
# Starts Quarvelo on the sample collection the build placed beside it.
set -euo pipefail
cd "$(dirname "$0")/.."
exe=build/quarvelo/quarvelo
if [ ! -x "$exe" ]; then
  echo "Quarvelo is not built yet: run ./run.sh (or make build) first." >&2
  exit 1
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  cat >&2 <<MSG
Quarvelo is a desktop program and needs a graphical display, but this session has none
(neither DISPLAY nor WAYLAND_DISPLAY is set). Start it from a desktop session, or give it a
virtual display, for example:  xvfb-run -s "-screen 0 1280x1024x24" ./run.sh
MSG
  exit 1
fi
exec "$exe"
