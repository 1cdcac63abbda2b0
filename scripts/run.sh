#!/usr/bin/env bash
# Sets up, builds and starts the program on the shipped sample data.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
exec build/quorvel/quorvel
