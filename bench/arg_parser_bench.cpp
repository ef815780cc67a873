// Cost of one definition build plus one parse, as every check pays it: a grammar of 40
// subcommands and 60 arguments, built fresh (on the heap) and matched against a typical
// command line.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "arg_parser/arg_parser.hpp"

namespace {

using arg_parser::Action, arg_parser::Arg, arg_parser::ArgGroup, arg_parser::Command, arg_parser::TextRef,
    arg_parser::ValueType;

// The numbered names and about texts of the wide grammar, made once: definitions borrow them.
struct WideTexts {
    // Each vector is indexed by the loop counter of build_wide_command, so the sizes here, 30 and
    // 10, must cover the loop bounds there.
    std::vector<std::string> subs, sub_abouts, aliases, groups, leaves, leaf_abouts;

    WideTexts() {
        for (int i = 0; i < 30; ++i) {
            const std::string n = std::to_string(i);
            subs.push_back("sub-" + n);
            sub_abouts.push_back("Subcommand number " + n);
            aliases.push_back("alias-" + n);
            groups.push_back("Sub" + n);
        }
        for (int i = 0; i < 10; ++i) {
            const std::string n = std::to_string(i);
            leaves.push_back("leaf-" + n);
            leaf_abouts.push_back("Leaf number " + n);
        }
    }
};

// Built before main starts the benchmarks and constant afterwards, so the borrowed texts stay in
// place for every definition made from them.
const WideTexts wide_texts;

// Pass only strings that outlive the definition, such as those of wide_texts; a temporary would
// leave the borrowed text dangling.
TextRef borrowed(const std::string& text) {
    return TextRef::borrowed(text);
}

// 30 top-level subcommands and 10 below "nested": 40 in all, with 60 arguments between them.
Command build_wide_command() {
    // Literals and borrowed strings are used throughout, so that the loops time the building of
    // the definition and not the formatting of its names.
    Command root = Command("wide").about("A grammar as wide as a real tool's").help_when_empty();
    for (std::size_t i = 0; i < 30; ++i) {
        Command sub = Command(borrowed(wide_texts.subs[i])).about(borrowed(wide_texts.sub_abouts[i]));
        // Hides the ten subcommands 0, 3, ... 27; the next line gives a hidden alias to the six
        // numbered 0, 5, ... 25.
        if (i % 3 == 0) sub.hidden();
        if (i % 5 == 0) sub.hidden_alias(borrowed(wide_texts.aliases[i]));
        // Only the first ten subcommands take arguments, two each, which makes 20 of the 60. The
        // group names its members by id before the arguments are added.
        if (i < 10) {
            sub.group(ArgGroup(borrowed(wide_texts.groups[i])).member("id").member("count").multiple());
            sub.arg(Arg::positional("id").required().value_name("ID"));
            sub.arg(Arg::option("count", "count")
                        .value_type(ValueType::U64)
                        .default_value("500")
                        .help("How many"));
        }
        root.subcommand(std::move(sub));
    }
    Command nested = Command("nested").about("Nested subcommands").subcommand_required().help_when_empty();
    for (std::size_t i = 0; i < 10; ++i) {
        // Each leaf has four arguments, so the ten leaves bring the other 40.
        nested.subcommand(Command(borrowed(wide_texts.leaves[i]))
                              .about(borrowed(wide_texts.leaf_abouts[i]))
                              .arg(Arg::positional("self_id").required())
                              .arg(Arg::flag("all", "all"))
                              .arg(Arg::option("message", "message").short_name('m'))
                              .arg(Arg::positional("words")
                                       .action(Action::Append)
                                       .trailing()
                                       .values_per_occurrence(1, arg_parser::unbounded)));
    }
    root.subcommand(std::move(nested));
    return root;
}

// "sub-7" is below 10 and not a multiple of 3, so it is a visible subcommand with both an id and a
// count; "600" is given in place of the default "500". The argument vector is made outside the
// loop and is not timed.
void BM_BuildAndParseTopLevel(benchmark::State& state) {
    const std::vector<std::string> argv = {"wide", "sub-7", "myid", "--count", "600"};
    for (auto _ : state) {
        auto outcome = arg_parser::parse(build_wide_command(), argv);
        // Keeps the compiler from dropping a result nobody reads.
        benchmark::DoNotOptimize(outcome);
    }
}
BENCHMARK(BM_BuildAndParseTopLevel);

// Goes one level deeper than the benchmark above, to the last leaf added, and uses a short option
// and several trailing words.
void BM_BuildAndParseNestedList(benchmark::State& state) {
    const std::vector<std::string> argv = {"wide", "nested", "leaf-9", "-m", "done", "me", "a", "--all", "b"};
    for (auto _ : state) {
        auto outcome = arg_parser::parse(build_wide_command(), argv);
        benchmark::DoNotOptimize(outcome);
    }
}
BENCHMARK(BM_BuildAndParseNestedList);

// The build without a parse: set against the two benchmarks above, it shows how much of their time
// is parsing. Destroying the command at the end of each iteration is timed as well.
void BM_BuildOnly(benchmark::State& state) {
    for (auto _ : state) {
        auto command = build_wide_command();
        benchmark::DoNotOptimize(command);
    }
}
BENCHMARK(BM_BuildOnly);

void BM_RootHelp(benchmark::State& state) {
    // Built once before the loop, so only the rendering is timed.
    const Command command = build_wide_command();
    for (auto _ : state) {
        auto help = command.render_help();
        benchmark::DoNotOptimize(help);
    }
}
BENCHMARK(BM_RootHelp);

}  // namespace

BENCHMARK_MAIN();
