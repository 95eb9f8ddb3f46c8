// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>

/// What the store's threads tell each other of the records on their way,
/// shared so that none of them reads another's memory. Only the store adds
/// to notKept and only the keeper takes from it; only the keeper adds to
/// waiting and only the courier takes from it, so the sum is never off for
/// long.
struct RecordCounts {
    /// Submitted but not yet written to the local copy.
    std::atomic<int> notKept{0};
    /// In the local copy, waiting for the server.
    std::atomic<int> waiting{0};

    int pending() const { return notKept.load() + waiting.load(); }
};
