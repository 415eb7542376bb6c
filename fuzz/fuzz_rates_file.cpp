// Any bytes as "Change.txt": every load terminates, with bounded memory, and leaves usable entries.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzChecks.h"
#include "conversion/ComputeEquivalents.h"
#include "currency/RateStore.h"

namespace {

// The folder is created on the first call and its path reused for later inputs; the process id in
// the name keeps fuzzing processes running side by side from overwriting each other's file.
const std::filesystem::path& folder() {
    static const std::filesystem::path path = [] {
        auto p = std::filesystem::temp_directory_path() /
                 ("quorvel-fuzz-rates-" + std::to_string(::getpid()));
        std::filesystem::create_directories(p);
        return p;
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quorvel;
    {
        // The inner block closes the stream, so the bytes are flushed before the loads below read
        // the file; truncation drops the tail of a longer previous input.
        std::ofstream out(folder() / RatesFileName, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    RateStore store;
    // Arbitrary bytes may run out early, so InputPastEnd is tolerated; any other failure aborts.
    for (Failure failure : LoadRates(store, folder()))
        if (failure != Failure::InputPastEnd)
            fuzz::fail("unexpected failure", std::to_string(number(failure)));
    for (int position = 1; position <= RateCount; ++position)
        fuzz::checkEntry(store.entry(position));
    for (int n = 1; n <= 3; ++n) {
        // A fresh store for each n means that a filled entry at another position can only come
        // from this LoadRate call.
        RateStore single;
        LoadRate(single, n, folder());
        for (int position = 1; position <= RateCount; ++position) {
            fuzz::checkEntry(single.entry(position));
            if (position != n && !single.isEmpty(position))
                fuzz::fail("LoadRate changed another entry", "");
        }
    }
    for (int base : {EUR, FFR, USD, DEM})
        for (const std::string& row : ComputeEquivalents(store, base, "1234,5", ","))
            fuzz::checkShownNumber(row, ",");
    return 0;
}
