// A loop of saves, alternating two sets of rates, until killed: the kill test's victim.
#include <array>
#include <cstdlib>
#include <iostream>
#include <string>

#include "currency/RateStore.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: save_loop FOLDER\n";
        return 2;
    }
    quorvel::RateStore store;
    // Every row keyed, so each save writes its own texts whatever the file holds.
    quorvel::RatesToSave first;
    quorvel::RatesToSave second;
    first.keyed.fill(true);
    second.keyed.fill(true);
    for (std::size_t i = 0; i < quorvel::RateCount; ++i) {
        first.texts[i] = std::to_string(i + 1) + ".5";
        // A longer file, so a torn write of one over the other would show.
        second.texts[i] = std::string(200, static_cast<char>('1' + i % 9)) + ".";
    }
    std::cout << "ready" << std::endl;
    for (unsigned long n = 0;; ++n) {
        if (quorvel::SaveRates(store, n % 2 ? second : first, argv[1])) return 1;
    }
}
