#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the tests under a
# virtual display of their own. Under CI (CI=true) warnings are errors and the
# journal and file-reading tests run once more under AddressSanitizer.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
zw_install_packages
zw_install_npm
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON
zw_configure -DZW_WERROR=$werror -DZW_BUILD_CARTOGRAPHY=ON
zw_build

if [ "${CI:-}" = "true" ] || [ "${ZW_ASAN_TESTS:-}" = "1" ]; then
  asan="$ZW_BUILD-asan"
  cmake -S "$ZW_ROOT" -B "$asan" -DCMAKE_BUILD_TYPE=Debug -DZW_ASAN=ON -DZW_WERROR=$werror \
    -DZW_BUILD_BENCH=OFF -DZW_BUILD_CARTOGRAPHY=OFF >/dev/null
  cmake --build "$asan" -j"$(nproc)" --target zw_tests_document
  # GTK leaks by design; only memory errors fail the run.
  ASAN_OPTIONS=detect_leaks=0 xvfb-run -a "$asan/tests/zw_tests_document" \
    --gtest_filter='*Journal*:*Cartography*:*Containment*'
fi

# The main run last, so its summary closes the output.
cd "$ZW_BUILD"
xvfb-run -a -s "-screen 0 1600x1200x24" ctest --output-on-failure -j"$(nproc)" "$@"
