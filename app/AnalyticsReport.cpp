/*
 * Sums up the stored analytics events on stdout: one line for each event name with its count, then
 * the total and the number dropped.
 */
#include "app/AnalyticsReport.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/core/Paths.h"
#include "platform/analytics/EventStore.h"

namespace AnalyticsReport {

int Print() {
    const std::filesystem::path file = engine::Paths::DataDir() / "analytics.db";
    std::error_code ec;
    // A false result covers both a missing file and a failed check, and only the failed check sets
    // ec. A missing file is an empty report and returns 0; a failed check returns 1.
    if (!std::filesystem::exists(file, ec)) {
        if (ec) {
            std::fprintf(stderr, "cannot read %s: %s\n", file.c_str(), ec.message().c_str());
            return 1;
        }
        std::printf("no analytics events in %s\n", file.c_str());
        return 0;
    }
    const std::unique_ptr<platform::EventStore> store = platform::EventStore::Open(file);
    std::int64_t total = 0;
    for (const auto& [name, count] : store->CountsByName()) {
        std::printf("%8lld  %s\n", static_cast<long long>(count), name.c_str());
        total += count;
    }
    std::printf("%8lld  events in %s\n", static_cast<long long>(total), file.c_str());
    std::printf("%8lld  dropped past the cap\n", static_cast<long long>(store->Dropped()));
    return 0;
}

}  // namespace AnalyticsReport
