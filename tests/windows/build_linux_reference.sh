#!/usr/bin/env bash
# Builds the Linux programs that the Windows programs are compared with.
# Usage: build_linux_reference.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir=$1
build_dir=$2
# The cross-build's settings must not leak into the machine's own build.
unset CXX CXXFLAGS LDFLAGS
# Configured once; later builds reconfigure by themselves when a CMakeLists.txt changes.
if [[ ! -f $build_dir/build.ninja ]]; then
    launcher=()
    if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
    cmake -S "$source_dir" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_COMPILE_WARNING_AS_ERROR=ON -DCLI_PARSE_TESTS=OFF -DCLI_PARSE_BENCH=OFF "${launcher[@]}" >/dev/null
fi
cmake --build "$build_dir" --target cli_parse jay-parse runner_fixture
