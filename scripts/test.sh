#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the tests under a
# virtual display of their own. Under CI (CI=true) warnings are errors, and the
# suites run once more under AddressSanitizer.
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
  # Every suite over the program's own code; trees, dialogs and the view live
  # and die with their parents, where a stale handle shows only under the
  # sanitizer. Each suite has a display of its own (the pointer suite moves
  # the pointer). GTK leaks by design; only memory errors fail the run.
  suites="zw_tests_platform zw_tests_document zw_tests_drivers zw_tests_datasources zw_tests_sidepanel zw_tests_mapview zw_tests_shell zw_tests_pointer"
  cmake --build "$asan" -j"$(nproc)" --target $suites
  for suite in $suites; do
    ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s "-screen 0 1600x1200x24 -noreset" "$asan/tests/$suite"
  done
fi

# The main run last, so its summary closes the output.
cd "$ZW_BUILD"
xvfb-run -a -s "-screen 0 1600x1200x24 -noreset" ctest --output-on-failure -j"$(nproc)" "$@"
