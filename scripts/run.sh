#!/usr/bin/env bash
# Installs what is missing, builds the program and the default cartography,
# and starts the program on it.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
zw_install_packages
zw_install_npm
zw_configure -DZW_BUILD_CARTOGRAPHY=ON
zw_build
exec "$ZW_BUILD/zonewright" "$@"
