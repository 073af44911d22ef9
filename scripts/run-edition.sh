#!/usr/bin/env bash
# Starts an edition on the sample collection the build placed beside it.
#   scripts/run-edition.sh [quarvelo|brindamor]     (default quarvelo)
set -euo pipefail
cd "$(dirname "$0")/.."
edition=${1:-quarvelo}
case "$edition" in
  quarvelo) title=Quarvelo ;;
  brindamor) title=Brindamor ;;
  *)
    echo "unknown edition '$edition': give quarvelo or brindamor" >&2
    exit 2
    ;;
esac
exe=build/$edition/$edition
if [ ! -x "$exe" ]; then
  echo "$title is not built yet: run ./run.sh (or make build) first." >&2
  exit 1
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  cat >&2 <<MSG
$title is a desktop program and needs a graphical display, but this session has none
(neither DISPLAY nor WAYLAND_DISPLAY is set). Start it from a desktop session, or give it a
virtual display, for example:  xvfb-run -s "-screen 0 1280x1024x24" ./run.sh $edition
MSG
  exit 1
fi
exec "$exe"
