#pragma once
// Makes large, deterministic collections for the benchmarks: the index lists, the home page,
// the style sheet and, unless only the lists are asked for, every article page and text twin.
//
//   GenerateCollection({Edition::Quarvelo, 1000, false, 1}, "/tmp/x/output")
//     -> /tmp/x/output/{lista_nome.txt, filemd5.txt, lista_atuacao.txt, principal.htm, main.css}
//        /tmp/x/output/dados/a/3f/a3f0123456789abcdef0123456789abc  (page) and the same + ".txt"
//
// Names are sorted ascending: their search keys are upper-case ASCII words and blanks in
// byte order, which the root collation orders the same way. Twins are in search-key form
// (upper case, no accents, CR LF lines of about 70 characters) and carry three planted words:
// kRareWord in a handful of articles, kFrequentWord in about 5% of them and kAbsentWord in none.
// Every other word is made of letters the planted words do not use, so nothing matches them
// by chance.

#include <cstddef>
#include <cstdint>
#include <string>

namespace bench {

enum class Edition { Quarvelo, Brindamor };

struct GeneratorOptions {
    Edition edition = Edition::Quarvelo;
    std::size_t articleCount = 1000;
    bool listsOnly = false; // index lists and principal.htm only: no pages, no twins
    std::uint64_t seed = 1;
};

inline constexpr const char* kRareWord = "KWYJHOZ";
inline constexpr const char* kFrequentWord = "QUIXWAYK";
inline constexpr const char* kAbsentWord = "ZYXJWKQH";
inline constexpr double kFrequentShare = 0.05;
inline constexpr std::size_t kRareArticles = 3;

struct GeneratedCollection {
    std::string outputDir;            // the output folder, without a trailing "/"
    std::size_t rareArticles = 0;     // articles whose twin holds kRareWord
    std::size_t frequentArticles = 0; // articles whose twin holds kFrequentWord
    std::uint64_t twinBytes = 0;
};

/// Writes the collection into `outputDir` (created when missing; files there are replaced).
GeneratedCollection GenerateCollection(const GeneratorOptions& options, const std::string& outputDir);

/// The output folder of a collection made with `options` under the benchmark data folder
/// ($BENCH_DATA, else /tmp/reader-bench-data), generated only when no complete copy is there.
std::string CachedCollection(const GeneratorOptions& options);

/// "quarvelo" / "brindamor".
const char* EditionName(Edition edition);

} // namespace bench
