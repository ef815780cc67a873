#!/usr/bin/env bash
# Builds the machine's own programs that a cross-build's programs are compared with.
# Usage: build_native_reference.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir=$1
build_dir=$2
# The cross-build's settings must not leak into the machine's own build.
unset CXX CXXFLAGS LDFLAGS
# Configured once; later builds reconfigure by themselves when a CMakeLists.txt changes. The
# fixture program comes with the tests, of which nothing else is built here.
if [[ ! -f $build_dir/build.ninja ]]; then
    cmake -S "$source_dir" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_COMPILE_WARNING_AS_ERROR=ON -DCLI_PARSE_TESTS=ON -DCLI_PARSE_ORACLE_TESTS=OFF \
        -DCLI_PARSE_DOCS_TESTS=OFF -DCLI_PARSE_BENCH=OFF >/dev/null
fi
cmake --build "$build_dir" --target cli_parse jay-parse runner_fixture
