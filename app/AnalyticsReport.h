#pragma once
// pitch-duel --analytics-report: the events waiting in the data folder's analytics.db, by name
// and count, and how many were dropped past the cap.

namespace AnalyticsReport {

// Prints to stdout; returns the exit code.
int Print();

}  // namespace AnalyticsReport
