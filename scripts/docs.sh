#!/usr/bin/env bash
# Builds the reference documentation of the public headers into build/doc/html; any doxygen
# warning fails it.
set -euo pipefail
cd "$(dirname "$0")/.."
mkdir -p build
doxygen docs/Doxyfile
echo "reference documentation: build/doc/html/index.html"
