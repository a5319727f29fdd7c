#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the tests under a
# virtual display of their own.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
zw_install_packages
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON
zw_configure -DZW_WERROR=$werror
zw_build
cd "$ZW_BUILD"
xvfb-run -a -s "-screen 0 1600x1200x24" ctest --output-on-failure -j"$(nproc)" "$@"
