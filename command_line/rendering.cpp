/*
 * Turns a parsed command into one line of text, written piece by piece to a `TextSink`. `render`
 * on a `Commands` or `LiveCommands` visits the variant and picks the `render_variant` overload for
 * the type it holds; that overload drives a `RecordWriter`, which calls back into `render` for
 * each field's value. A `Live` command goes through the same path a second time, into the same
 * sink. Failures travel back as return values, and an empty status means success, so `if
 * (!status_)` reads as "go on" and `if (auto failed = ...)` as "stop here".
 */
#include "command_line/rendering.hpp"

#include <charconv>

#include "text/quoted.hpp"

namespace command_line {
namespace {

// Writes `Name { field: value, ... }`, or `Name` alone when no field follows. After the first
// failed write it writes nothing more and keeps that failure for `finish`.
class RecordWriter {
public:
    // The name goes out during construction, before any field. The sink is held by reference and
    // must outlive the writer.
    RecordWriter(TextSink& sink, std::string_view variant_name) : sink_(sink) { put(variant_name); }

    // Returns the writer itself so that calls chain, and the fields come out in call order. The
    // type of `value` selects the `render` overload, so a field of a new type needs an overload
    // that accepts it.
    template <class T>
    RecordWriter& field(std::string_view name, const T& value) {
        // The first field opens the brace and later ones get a comma: for `Stop`, ` { ` goes
        // before `id` and `, ` before `all`, giving `Stop { id: None, all: false }`.
        put(has_fields_ ? ", " : " { ");
        has_fields_ = true;
        put(name);
        put(": ");
        // A value writes to the sink itself instead of going through `put`, so the check for an
        // earlier failure has to be repeated here.
        if (!status_) status_ = render(sink_, value);
        return *this;
    }

    // Has to end the chain: without it the closing brace is missing and the stored failure never
    // reaches the caller.
    SinkStatus finish() {
        if (has_fields_) put(" }");
        return status_;
    }

private:
    void put(std::string_view piece) {
        if (!status_) status_ = sink_.write(piece);
    }

    TextSink& sink_;
    SinkStatus status_;
    // Decides both which separator `field` writes and whether `finish` owes a closing brace.
    bool has_fields_ = false;
};

SinkStatus unit(TextSink& sink, std::string_view variant_name) {
    return RecordWriter(sink, variant_name).finish();
}

template <class Number>
SinkStatus render_decimal(TextSink& sink, Number value) {
    // The largest 64-bit value, 18446744073709551615, has 20 digits, so 24 characters hold any
    // value passed here and the error code of `to_chars` needs no check. A wider number type would
    // need a larger buffer.
    char digits[24];
    // `to_chars` adds no terminating zero; the length comes from the returned end pointer, so 500
    // gives a view of three characters.
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    return sink.write(std::string_view(digits, static_cast<std::size_t>(end - digits)));
}

// Absence and a zero value stay distinct: an empty optional gives `None`, one holding 0 gives
// `Some(0)`. If a later write fails, the pieces already written stay in the sink.
template <class T>
SinkStatus render_optional(TextSink& sink, const std::optional<T>& value) {
    if (!value) return sink.write("None");
    if (auto failed = sink.write("Some(")) return failed;
    if (auto failed = render(sink, *value)) return failed;
    return sink.write(")");
}

namespace c = commands;

// Here and in the overloads below, the names are literals: renaming a struct or member leaves the
// output as it was, and a member added to a struct stays out of the output until a `field` call is
// added for it.
SinkStatus render_variant(TextSink& s, const c::Setup& v) {
    return RecordWriter(s, "Setup").field("id", v.id).field("mode", v.mode).finish();
}
SinkStatus render_variant(TextSink& s, const c::Poll& v) {
    return RecordWriter(s, "Poll")
        .field("id", v.id)
        .field("mode", v.mode)
        .field("setup", v.setup)
        .field("live", v.live)
        .field("psyche", v.psyche)
        .field("timeout", v.timeout)
        .field("session_id", v.session_id)
        .field("pulse_interval", v.pulse_interval)
        .finish();
}
SinkStatus render_variant(TextSink& s, const c::Send& v) {
    return RecordWriter(s, "Send")
        .field("target", v.target)
        .field("from", v.from)
        .field("reply_to", v.reply_to)
        .field("deferred", v.deferred)
        .finish();
}
SinkStatus render_variant(TextSink& s, const c::Ring& v) {
    return RecordWriter(s, "Ring").field("target", v.target).field("from", v.from).finish();
}
SinkStatus render_variant(TextSink& s, const c::List& v) {
    return RecordWriter(s, "List").field("online", v.online).finish();
}
// The parameter is unnamed because only its type matters, to select this overload.
SinkStatus render_variant(TextSink& s, const c::Whoami&) {
    return unit(s, "Whoami");
}
SinkStatus render_variant(TextSink& s, const c::Stop& v) {
    return RecordWriter(s, "Stop").field("id", v.id).field("all", v.all).finish();
}
SinkStatus render_variant(TextSink& s, const c::CleanupSession& v) {
    return RecordWriter(s, "CleanupSession").field("session_id", v.session_id).finish();
}
SinkStatus render_variant(TextSink& s, const c::GsdSetup&) {
    return unit(s, "GsdSetup");
}
SinkStatus render_variant(TextSink& s, const c::Reboot& v) {
    return RecordWriter(s, "Reboot").field("id", v.id).finish();
}
SinkStatus render_variant(TextSink& s, const c::Signoff& v) {
    return RecordWriter(s, "Signoff").field("id", v.id).field("has_psyche", v.has_psyche).finish();
}
SinkStatus render_variant(TextSink& s, const c::Stash& v) {
    return RecordWriter(s, "Stash").field("id", v.id).field("has_psyche", v.has_psyche).finish();
}
SinkStatus render_variant(TextSink& s, const c::Reply& v) {
    return RecordWriter(s, "Reply").field("sender", v.sender).field("my_id", v.my_id).finish();
}
SinkStatus render_variant(TextSink& s, const c::SessionResume&) {
    return unit(s, "SessionResume");
}
SinkStatus render_variant(TextSink& s, const c::PluginSessionStart&) {
    return unit(s, "PluginSessionStart");
}
// The field's value is itself a variant, so `field` reaches the `LiveCommands` overload of
// `render`. A nested `live::List` comes out as `Live { command: List }`, and a failure inside it
// is kept by the outer writer.
SinkStatus render_variant(TextSink& s, const c::Live& v) {
    return RecordWriter(s, "Live").field("command", v.command).finish();
}
SinkStatus render_variant(TextSink& s, const c::HookSubagentStart&) {
    return unit(s, "HookSubagentStart");
}
SinkStatus render_variant(TextSink& s, const c::HookSubagentStop&) {
    return unit(s, "HookSubagentStop");
}
SinkStatus render_variant(TextSink& s, const c::ListWorking& v) {
    return RecordWriter(s, "ListWorking").field("self_id", v.self_id).finish();
}
SinkStatus render_variant(TextSink& s, const c::PsycheWrapper& v) {
    return RecordWriter(s, "PsycheWrapper")
        .field("self_id", v.self_id)
        .field("period", v.period)
        .field("gen", v.gen)
        .field("session_name", v.session_name)
        .finish();
}
SinkStatus render_variant(TextSink& s, const c::SpineWrapper& v) {
    return RecordWriter(s, "SpineWrapper")
        .field("spine_id", v.spine_id)
        .field("touch_id", v.touch_id)
        .finish();
}
// The fields match those of `SpineWrapper`, so the leading name is all that tells the two
// renderings apart.
SinkStatus render_variant(TextSink& s, const c::TouchWrapper& v) {
    return RecordWriter(s, "TouchWrapper")
        .field("spine_id", v.spine_id)
        .field("touch_id", v.touch_id)
        .finish();
}
SinkStatus render_variant(TextSink& s, const c::HookCheck&) {
    return unit(s, "HookCheck");
}
SinkStatus render_variant(TextSink& s, const c::HookIdle&) {
    return unit(s, "HookIdle");
}
SinkStatus render_variant(TextSink& s, const c::HookPrompt&) {
    return unit(s, "HookPrompt");
}
SinkStatus render_variant(TextSink& s, const c::Doctor& v) {
    return RecordWriter(s, "Doctor").field("fix", v.fix).finish();
}
SinkStatus render_variant(TextSink& s, const c::EchoCommune& v) {
    return RecordWriter(s, "EchoCommune")
        .field("session_uuid", v.session_uuid)
        .field("self_id", v.self_id)
        .field("psyche_id", v.psyche_id)
        .finish();
}

// Some `live` types share a name with a top-level command. `live::Stop` and `commands::Stop` with
// equal members render identically; the enclosing `Live { command: ... }` is what shows the
// difference.
SinkStatus render_variant(TextSink& s, const live::Start& v) {
    return RecordWriter(s, "Start").field("id", v.id).field("period", v.period).finish();
}
SinkStatus render_variant(TextSink& s, const live::Stop& v) {
    return RecordWriter(s, "Stop").field("id", v.id).field("all", v.all).finish();
}
// Unlike `commands::List` this type has no `online` member, so it renders as the bare name.
SinkStatus render_variant(TextSink& s, const live::List&) {
    return unit(s, "List");
}
SinkStatus render_variant(TextSink& s, const live::Commune& v) {
    return RecordWriter(s, "Commune").field("self_id", v.self_id).finish();
}
SinkStatus render_variant(TextSink& s, const live::PulseWait& v) {
    return RecordWriter(s, "PulseWait").field("seconds", v.seconds).finish();
}
SinkStatus render_variant(TextSink& s, const live::ListPsyches&) {
    return unit(s, "ListPsyches");
}
SinkStatus render_variant(TextSink& s, const live::ContextSave& v) {
    return RecordWriter(s, "ContextSave").field("self_id", v.self_id).field("summary", v.summary).finish();
}
SinkStatus render_variant(TextSink& s, const live::PsycheDownload& v) {
    return RecordWriter(s, "PsycheDownload").field("self_id", v.self_id).finish();
}
SinkStatus render_variant(TextSink& s, const live::ClearPsyche& v) {
    return RecordWriter(s, "ClearPsyche").field("self_id", v.self_id).finish();
}
SinkStatus render_variant(TextSink& s, const live::Revive& v) {
    return RecordWriter(s, "Revive").field("id", v.id).field("period", v.period).finish();
}
SinkStatus render_variant(TextSink& s, const live::BootSpine& v) {
    return RecordWriter(s, "BootSpine").field("id", v.id).finish();
}
SinkStatus render_variant(TextSink& s, const live::TimedPulse& v) {
    return RecordWriter(s, "TimedPulse")
        .field("self_id", v.self_id)
        .field("time_spec", v.time_spec)
        .field("message", v.message)
        .finish();
}
SinkStatus render_variant(TextSink& s, const live::Signoff& v) {
    return RecordWriter(s, "Signoff")
        .field("id", v.id)
        .field("has_psyche", v.has_psyche)
        .field("message", v.message)
        .finish();
}
SinkStatus render_variant(TextSink& s, const live::AmendSignoff& v) {
    return RecordWriter(s, "AmendSignoff").field("self_id", v.self_id).field("message", v.message).finish();
}

}  // namespace

// Overload resolution on the held type does the dispatch. An alternative added to the variant
// without a matching `render_variant` fails to compile here, and the overloads must all return
// `SinkStatus`, since `std::visit` requires one common return type.
SinkStatus render(TextSink& sink, const Commands& value) {
    return std::visit([&](const auto& v) { return render_variant(sink, v); }, value.value);
}

SinkStatus render(TextSink& sink, const LiveCommands& value) {
    return std::visit([&](const auto& v) { return render_variant(sink, v); }, value.value);
}

// The quoted text is built in full first, so the sink receives it in a single write.
SinkStatus render(TextSink& sink, std::string_view value) {
    std::string quoted;
    text::append_quoted(quoted, value);
    return sink.write(quoted);
}

// `value` must be a non-null, zero-terminated string, because the view measures its length.
SinkStatus render(TextSink& sink, const char* value) {
    return render(sink, std::string_view(value));
}

// The explicit view is needed: passing `value` on as it is would select this same overload and
// recurse without end.
SinkStatus render(TextSink& sink, const std::string& value) {
    return render(sink, std::string_view(value));
}

SinkStatus render(TextSink& sink, const std::optional<std::string>& value) {
    return render_optional(sink, value);
}

SinkStatus render(TextSink& sink, std::uint64_t value) {
    return render_decimal(sink, value);
}

SinkStatus render(TextSink& sink, std::uint32_t value) {
    return render_decimal(sink, value);
}

SinkStatus render(TextSink& sink, const std::optional<std::uint64_t>& value) {
    return render_optional(sink, value);
}

SinkStatus render(TextSink& sink, bool value) {
    return sink.write(value ? "true" : "false");
}

// An empty list gives `[]`, and the elements are quoted like any other text: two elements a and b
// give `["a", "b"]`. The first failed write ends the loop and is returned, leaving the list
// unclosed in the sink.
SinkStatus render(TextSink& sink, const std::vector<std::string>& value) {
    if (auto failed = sink.write("[")) return failed;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // The separator goes before every element but the first, so none trails the last one.
        if (i > 0) {
            if (auto failed = sink.write(", ")) return failed;
        }
        if (auto failed = render(sink, value[i])) return failed;
    }
    return sink.write("]");
}

}  // namespace command_line
