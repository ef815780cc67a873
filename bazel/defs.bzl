"""What every target of the project's Bazel build shares, and the test rule of a check program."""

load("@rules_cc//cc:defs.bzl", "cc_library", "cc_test")

# The project's own code: C++20 and the full warnings, as errors (the CMake build's flags). A
# frame larger than a guard page probes its way down, so it faults in its own thread's guard page,
# where the runner reports a stack overflow.
COPTS = [
    "-std=c++20",
    "-Wall",
    "-Wextra",
    "-Wpedantic",
    "-Werror",
    "-fstack-clash-protection",
]

def folder_library(name, deps = [], visibility = ["//:__subpackages__"]):
    """One library folder as one cc_library: every source and header in it, with the project's flags.

    New files in the folder need no change of its BUILD file.

    Args:
      name: the library's name, the folder's.
      deps: the libraries it builds on.
      visibility: who may depend on it.
    """
    cc_library(
        name = name,
        srcs = native.glob(["*.cpp"]),
        hdrs = native.glob(["*.hpp"]),
        copts = COPTS,
        visibility = visibility,
        deps = deps,
    )

def check_program_test(
        name,
        deps,
        shard_count = 1,
        size = "small",
        tags = [],
        env = {},
        args = [],
        **kwargs):
    """A check program built on the runner, run as a Bazel test.

    The runner reads the variables Bazel's test runner sets: it runs only its shard's share of
    the checks, writes its JUnit document to the test's test.xml, takes --test_filter as one more
    filter and leaves a premature-exit marker when the process ends early. Nothing else is needed.

    Args:
      name: the test's name.
      deps: the check program's code: a cc_library with its checks and main, linked whole.
      shard_count: how many shards the checks are spread over.
      size: Bazel's size of one shard.
      tags: the test's tags.
      env: more variables for the program (CHECK_* settings, say).
      args: the program's arguments (filters, --exact, ...).
      **kwargs: anything else cc_test takes.
    """
    cc_test(
        name = name,
        deps = deps,
        shard_count = shard_count,
        size = size,
        tags = tags,
        env = env,
        args = args,
        # Every shard starts the program: one file, with no shared libraries of ours to load.
        linkstatic = True,
        **kwargs
    )
