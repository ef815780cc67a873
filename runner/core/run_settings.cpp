/*
 * Picks the time thresholds for one kind of check; the returned reference points into the caller's
 * options, which must outlive it.
 */
#include "runner/core/run_settings.hpp"

namespace runner {

const TimeThreshold& threshold_for(const TimeOptions& options, CheckKind kind) {
    switch (kind) {
        case CheckKind::Unit:
            return options.unit;
        case CheckKind::Integration:
            return options.integration;
        case CheckKind::Doc:
            return options.doc;
        case CheckKind::Unknown:
            break;
    }
    return options.unknown;
}

}  // namespace runner
