#!/usr/bin/env bash
# Installs what is missing, builds, writes a demo engine folder into the build
# tree, puts the configurator into a subfolder of it and starts it there, so
# that start-up finds the engine in the parent folder.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh fonts-noto-cjk fonts-noto-color-emoji fonts-dejavu-core
scripts/build.sh
build_dir=${BUILD_DIR:-build}
demo="$build_dir/demo-engine"
scripts/make-demo-engine.sh "$demo" "$build_dir/taviro_stand_in"
mkdir -p "$demo/configurator"
cp "$build_dir/TaviroConfigurator" "$demo/configurator/"
exec "$demo/configurator/TaviroConfigurator" "$@"
