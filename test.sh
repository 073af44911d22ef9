#!/usr/bin/env bash
# Installs what is missing (build tools included), builds, and runs every test. Needs only
# bash, apt and git to begin with.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
exec make test
