#!/usr/bin/env bash
# Installs the web tests' npm packages (puppeteer-core, no browser download) into the build's own
# folder from the committed lockfile; skipped when that lockfile is already installed there.
set -euo pipefail
src=$1 dir=$2
mkdir -p "$dir"
if cmp -s "$src/package-lock.json" "$dir/package-lock.json" && [ -d "$dir/node_modules/puppeteer-core" ]; then
  echo "npm packages up to date in $dir"
  exit 0
fi
cp "$src/package.json" "$src/package-lock.json" "$dir/"
cd "$dir"
PUPPETEER_SKIP_DOWNLOAD=1 npm ci --ignore-scripts --no-audit --no-fund
