#!/usr/bin/env bash
# Installs what is missing (build tools included), builds, and starts an edition on its bundled
# sample collection. Needs only bash, apt and git to begin with.
#   ./run.sh              Quarvelo
#   ./run.sh brindamor    Brindamor
set -euo pipefail
cd "$(dirname "$0")"
edition=${1:-quarvelo}
case "$edition" in
  quarvelo | brindamor) ;;
  *)
    echo "unknown edition '$edition': ./run.sh [quarvelo|brindamor]" >&2
    exit 2
    ;;
esac
./scripts/install-deps.sh
exec make run EDITION="$edition"
