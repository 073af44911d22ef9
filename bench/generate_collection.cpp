// generate_collection quarvelo|brindamor COUNT OUTPUT_DIR [--lists-only] [--seed N]
#include "bench/collection_generator.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

namespace {

// Prints the usage line and returns 2, the exit code for bad arguments; a failed generation
// returns 1 instead.
int Usage() {
    std::fprintf(stderr, "usage: generate_collection quarvelo|brindamor COUNT OUTPUT_DIR [--lists-only] [--seed N]\n");
    return 2;
}

// Succeeds only when strtoull consumed the whole text: "12x" leaves end at 'x' and fails, while an
// empty text or one starting with '-' is refused outright.
bool ParseNumber(const char* text, unsigned long long& value) {
    char* end = nullptr;
    value = std::strtoull(text, &end, 10);
    return *text != '\0' && *text != '-' && end != nullptr && *end == '\0';
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        return Usage();
    }
    bench::GeneratorOptions options;
    if (std::strcmp(argv[1], "quarvelo") == 0) {
        options.edition = bench::Edition::Quarvelo;
    } else if (std::strcmp(argv[1], "brindamor") == 0) {
        options.edition = bench::Edition::Brindamor;
    } else {
        return Usage();
    }
    unsigned long long count = 0;
    if (!ParseNumber(argv[2], count)) {
        return Usage();
    }
    options.articleCount = static_cast<std::size_t>(count);
    std::string outputDir = argv[3];
    // Options after the three positional arguments may come in any order; any unknown option fails
    // with the usage line.
    for (int i = 4; i < argc; ++i) {
        if (std::strcmp(argv[i], "--lists-only") == 0) {
            options.listsOnly = true;
        } else if (std::strcmp(argv[i], "--seed") == 0 && i + 1 < argc) {
            unsigned long long seed = 0;
            if (!ParseNumber(argv[++i], seed)) {
                return Usage();
            }
            options.seed = seed;
        } else {
            return Usage();
        }
    }
    try {
        bench::GeneratedCollection made = bench::GenerateCollection(options, outputDir);
        std::printf("%zu articles of %s in %s\n", options.articleCount, bench::EditionName(options.edition),
                    made.outputDir.c_str());
        // The twin byte count and the word counts are reported only when whole articles were
        // generated, not for lists alone.
        if (!options.listsOnly) {
            std::printf("twins: %llu bytes; \"%s\" in %zu articles, \"%s\" in %zu, \"%s\" in none\n",
                        static_cast<unsigned long long>(made.twinBytes), bench::kRareWord, made.rareArticles,
                        bench::kFrequentWord, made.frequentArticles, bench::kAbsentWord);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "generate_collection: %s\n", e.what());
        return 1;
    }
    return 0;
}
