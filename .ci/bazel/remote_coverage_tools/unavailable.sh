#!/bin/sh
# CI runs no coverage: the offline configuration has no coverage tools to give.
echo "coverage tools are not available in the offline configuration" >&2
exit 1
