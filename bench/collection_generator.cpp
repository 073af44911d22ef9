/*
 * Builds a deterministic benchmark collection from the options alone: one splitmix64 generator
 * seeded from `options.seed` makes every choice. GenerateCollection draws a vocabulary and a
 * sorted key set. It turns each key into a displayed name, a hashed page path and field values,
 * then writes the CR LF index lists, the home page and the style sheet. Unless only the lists are
 * wanted, it then writes an HTML page and a text twin per article with the planted words inserted.
 * All draws come from that one Random in a fixed order, so moving, adding or dropping any call
 * changes the generated bytes. CachedCollection reuses a finished copy, keyed by edition, count,
 * mode, seed and kGeneratorVersion.
 */
#include "bench/collection_generator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace bench {
namespace {

// Raise this when the generated content changes, so cached copies are made again.
constexpr int kGeneratorVersion = 1;

// Bounds on the target size TwinSize draws, before the planted words are added; the line width is
// the most a twin line may hold before MakeTwin breaks it.
constexpr std::size_t kMinTwinBytes = 300;
constexpr std::size_t kMaxTwinBytes = 200 * 1024;
constexpr double kTwinMedianBytes = 5000.0; // lognormal, sigma 0.6: mean about 6 KB
constexpr double kTwinSigma = 0.6;
constexpr std::size_t kLineWidth = 70;

/// splitmix64: small, fast and the same on every platform, unlike the standard distributions.
class Random {
  public:
    explicit Random(std::uint64_t seed) : m_state(seed) {}

    std::uint64_t Next() {
        // Each call adds the fixed increment to the state and mixes the sum, so the sequence
        // depends only on the seed and the number of calls made.
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    /// 0 <= value < bound
    std::size_t Below(std::size_t bound) { return static_cast<std::size_t>(Next() % bound); }
    /// 0 <= value < 1
    double Uniform() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
    /// Box-Muller, one value per call.
    double Normal() {
        double u1 = Uniform();
        double u2 = Uniform();
        // Uniform can return exactly 0, and log(0) is minus infinity; the floor keeps the result
        // finite.
        if (u1 < 1e-300) {
            u1 = 1e-300;
        }
        // Only the cosine half of the pair is used, so each Normal call consumes two Uniform
        // draws.
        return std::sqrt(-2.0 * std::log(u1)) * std::cos(6.283185307179586 * u2);
    }

  private:
    std::uint64_t m_state;
};

// Letters of every generated word; the planted words are made of the others (H J K Q W X Y Z).
constexpr std::string_view kConsonants = "BCDFGLMNPRSTV";
constexpr std::string_view kVowels = "AEIOU";

// Each syllable is consonant plus vowel, with a closing consonant one time in six; 2 to 5
// syllables therefore give 4 to 15 letters, all upper case from the two alphabets above.
std::string MakeWord(Random& random, std::size_t minSyllables, std::size_t maxSyllables) {
    std::size_t syllables = minSyllables + random.Below(maxSyllables - minSyllables + 1);
    std::string word;
    for (std::size_t s = 0; s < syllables; ++s) {
        word += kConsonants[random.Below(kConsonants.size())];
        word += kVowels[random.Below(kVowels.size())];
        if (random.Below(6) == 0) {
            word += kConsonants[random.Below(kConsonants.size())];
        }
    }
    return word;
}

/// Twin words: a few short, frequent ones first, then a larger vocabulary.
std::vector<std::string> MakeVocabulary(Random& random) {
    // These hand-written words must stay first and number exactly kShortWords, since PickWord
    // splits the vocabulary at that index.
    std::vector<std::string> words = {"A",  "O",   "E",   "DE", "DO", "DA", "EM", "UM",   "NO",
                                      "NA", "POR", "COM", "SE", "AO", "OS", "AS", "PARA", "MAIS"};
    for (int i = 0; i < 4000; ++i) {
        words.push_back(MakeWord(random, 2, 5));
    }
    return words;
}

// Must equal the number of hand-written words at the front of MakeVocabulary.
constexpr std::size_t kShortWords = 18;

const std::string& PickWord(Random& random, const std::vector<std::string>& vocabulary) {
    // Three picks in ten come from the short words, the rest uniformly from the 4000 generated
    // ones.
    if (random.Below(10) < 3) {
        return vocabulary[random.Below(kShortWords)];
    }
    return vocabulary[kShortWords + random.Below(vocabulary.size() - kShortWords)];
}

/// `count` distinct search keys in ascending byte order: one to three words and single blanks.
std::vector<std::string> MakeSortedKeys(Random& random, std::size_t count) {
    std::vector<std::string> keys;
    // Room for the surplus a batch can produce over `count`, so the vector rarely grows while
    // batches are appended.
    keys.reserve(count + count / 8 + 16);
    while (keys.size() < count) {
        std::size_t missing = count - keys.size();
        // Each batch asks for more keys than are missing, because sorting and removing duplicates
        // can shrink the total; the loop repeats until at least `count` distinct keys exist. A
        // `count` of 0 returns an empty vector.
        for (std::size_t i = 0; i < missing + missing / 16 + 16; ++i) {
            std::size_t words = 1 + random.Below(3);
            std::string key = MakeWord(random, 2, 4);
            for (std::size_t w = 1; w < words; ++w) {
                key += ' ';
                key += MakeWord(random, 1, 4);
            }
            keys.push_back(std::move(key));
        }
        // std::sort on std::string compares bytes, so a blank sorts before any letter: "BA" < "BA
        // DO" < "BAB".
        std::sort(keys.begin(), keys.end());
        keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    }
    // Drop surplus keys evenly rather than cutting off the end of the alphabet.
    if (keys.size() > count) {
        std::vector<std::string> kept;
        kept.reserve(count);
        // The step is greater than 1, so the picked indices strictly rise and keep ascending
        // order. With 1100 keys and count 1000, the step is 1.1 and i = 999 takes index 1098.
        double step = static_cast<double>(keys.size()) / static_cast<double>(count);
        for (std::size_t i = 0; i < count; ++i) {
            kept.push_back(std::move(keys[static_cast<std::size_t>(static_cast<double>(i) * step)]));
        }
        keys = std::move(kept);
    }
    return keys;
}

char AccentedVowel(char vowel, bool upper) {
    // Windows-1252 acute accents; the search key maps them back to the plain letter.
    switch (vowel) {
    case 'A':
        return upper ? '\xC1' : '\xE1';
    case 'E':
        return upper ? '\xC9' : '\xE9';
    case 'I':
        return upper ? '\xCD' : '\xED';
    case 'O':
        return upper ? '\xD3' : '\xF3';
    default:
        return upper ? '\xDA' : '\xFA';
    }
}

/// The displayed name of a key: each word capitalised, now and then one accented vowel or a
/// cedilla, so that the search key of the name is `key` again.
std::string NameOfKey(Random& random, const std::string& key) {
    // Keys hold only upper-case letters and blanks, so subtracting 'A' and adding 'a' lower-cases
    // every letter after the first of a word.
    std::string name = key;
    bool wordStart = true;
    for (char& c : name) {
        if (c == ' ') {
            wordStart = true;
            continue;
        }
        if (!wordStart) {
            c = static_cast<char>(c - 'A' + 'a');
        }
        wordStart = false;
    }
    // One name in four gets a mark: from a random position the loop takes the first vowel or C it
    // meets and replaces it; if none follows, the name stays plain.
    if (random.Below(4) == 0) {
        std::size_t at = random.Below(name.size());
        for (std::size_t i = at; i < name.size(); ++i) {
            // Clearing bit 0x20 turns an ASCII lower-case letter into its upper case and leaves
            // upper case unchanged; a blank becomes NUL, which is neither a vowel nor C.
            char upper = static_cast<char>(name[i] & ~0x20);
            bool isUpper = name[i] == upper;
            if (kVowels.find(upper) != std::string_view::npos) {
                name[i] = AccentedVowel(upper, isUpper);
                break;
            }
            if (upper == 'C') {
                name[i] = isUpper ? '\xC7' : '\xE7';
                break;
            }
        }
    }
    return name;
}

std::string RandomHex32(Random& random) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex(32, '0');
    // Two 64-bit draws give the 32 digits, each read from its most significant nibble down.
    std::uint64_t a = random.Next();
    std::uint64_t b = random.Next();
    for (int i = 0; i < 16; ++i) {
        hex[i] = kHex[(a >> (60 - 4 * i)) & 0xF];
        hex[16 + i] = kHex[(b >> (60 - 4 * i)) & 0xF];
    }
    return hex;
}

/// "a\3f\a3f0...": one hex digit, two hex digits, the 32-digit file name.
std::string PagePathOf(const std::string& hex) {
    return hex.substr(0, 1) + "\\" + hex.substr(1, 2) + "\\" + hex;
}

std::string FileSystemPath(const std::string& folder, const std::string& pagePath) {
    std::string path = folder + "/" + pagePath;
    // Page paths use backslashes as separators; they become slashes here so the path opens on the
    // local file system.
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

void WriteFile(const std::string& path, std::string_view bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        throw std::runtime_error("cannot create " + path);
    }
    // fclose runs even after a short write, and its result is combined with the write's, so any
    // failure throws after the file is closed.
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    ok = std::fclose(file) == 0 && ok;
    if (!ok) {
        throw std::runtime_error("cannot write " + path);
    }
}

void AppendLine(std::string& list, std::string_view line) {
    list += line;
    list += "\r\n";
}

// The Quarvelo field values; Brindamor uses kTypes. They are written as they stand into
// lista_atuacao.txt and into each page's italic line.
const std::vector<std::string_view> kCategories = {
    "Hist\xF3ria", "Geografia",      "Biografia",   "Ci\xEAncia", "Literatura",    "M\xFAsica",  "Pol\xEDtica",
    "Economia",    "Esporte",        "Religi\xE3o", "Filosofia",  "Arte",          "Cinema",     "Teatro",
    "Medicina",    "Astronomia",     "Qu\xEDmica",  "F\xEDsica",  "Matem\xE1tica", "Zoologia",   "Bot\xE2nica",
    "Direito",     "Educa\xE7\xE3o", "Arquitetura", "Folclore",   "Culin\xE1ria",  "Tecnologia", "Militar"};
const std::vector<std::string_view> kTypes = {
    "Pol\xEDtica", "Economia",    "Cultura",      "Sociedade", "Ci\xEAncia e tecnologia",
    "Esporte",     "Religi\xE3o", "Meio ambiente"};
const std::vector<std::string_view> kRegions = {"Norte", "Nordeste", "Centro-Oeste",      "Sudeste",
                                                "Sul",   "Exterior", "Am\xE9rica do Sul", "Regi\xE3o Amaz\xF4nica"};

// An empty view appends an empty line, so line i of every list still belongs to article i.
std::string_view PickField(Random& random, const std::vector<std::string_view>& values, std::size_t emptyPercent) {
    if (random.Below(100) < emptyPercent) {
        return {};
    }
    return values[random.Below(values.size())];
}

std::string MakeDate(Random& random) {
    if (random.Below(10) == 0) {
        return {};
    }
    char date[16];
    // Day 1 to 28, month 1 to 12, year 1500 to 2024; the ten-byte result fits the 16-byte buffer
    // with its terminator.
    std::snprintf(date, sizeof date, "%02u/%02u/%04u", static_cast<unsigned>(1 + random.Below(28)),
                  static_cast<unsigned>(1 + random.Below(12)), static_cast<unsigned>(1500 + random.Below(525)));
    return date;
}

std::size_t TwinSize(Random& random) {
    // The lognormal size is the median times e to the power sigma times a normal draw. A draw of 1
    // gives 5000 times 1.822, about 9110 bytes. Draws below about -4.7 fall under 300 and are
    // clamped up.
    double size = kTwinMedianBytes * std::exp(kTwinSigma * random.Normal());
    return std::clamp(static_cast<std::size_t>(size), kMinTwinBytes, kMaxTwinBytes);
}

/// A twin in search-key form: the name's key, then words in CR LF lines of about 70 bytes,
/// with `planted` words put at random word boundaries.
void MakeTwin(Random& random, const std::vector<std::string>& vocabulary, const std::string& key, std::size_t size,
              const std::vector<const char*>& planted, std::string& twin) {
    twin.clear();
    // The first line is the key itself, so a search over the twin also finds the article's own
    // name.
    AppendLine(twin, key);
    std::size_t lineStart = twin.size();
    while (twin.size() < size) {
        const std::string& word = PickWord(random, vocabulary);
        if (twin.size() > lineStart) {
            // The line length so far, plus a blank and the word, is checked against kLineWidth. A
            // word is always appended after the check, so the twin ends slightly past `size`.
            if (twin.size() - lineStart + 1 + word.size() > kLineWidth) {
                twin += "\r\n";
                lineStart = twin.size();
            } else {
                twin += ' ';
            }
        }
        twin += word;
    }
    twin += "\r\n";
    for (const char* word : planted) {
        // Just after a blank, so the planted word stands alone between blanks.
        std::size_t at = twin.find(' ', random.Below(twin.size()));
        // No blank at or after the random start: fall back to the first blank in the twin.
        if (at == std::string::npos) {
            at = twin.find(' ');
        }
        // A twin with no blank at all gets the word before its final CR LF, preceded by a blank.
        if (at == std::string::npos) {
            twin.insert(twin.size() - 2, std::string(" ") + word);
        } else {
            twin.insert(at + 1, std::string(word) + " ");
        }
    }
}

std::string MakePage(const std::string& name, std::string_view field, const std::string& twin) {
    // The page sits three folders below the output folder (dados, digit, digit pair), so
    // "../../../main.css" reaches the style sheet written beside principal.htm.
    std::string page = "<html><head><title>" + name +
                       "</title><link rel=\"stylesheet\" type=\"text/css\" href=\"../../../main.css\" /></head>\r\n"
                       "<body><h1>" +
                       name + "</h1>\r\n<p><i>" + std::string(field) + "</i></p>\r\n<p>";
    std::size_t bodyStart = twin.find("\r\n");
    // The page shows at most 600 bytes of the twin after its key line; substr stops early when the
    // twin is shorter.
    std::string_view body = std::string_view(twin).substr(bodyStart + 2, 600);
    page += body;
    page += "</p>\r\n</body></html>\r\n";
    return page;
}

std::string MakeHomePage(Edition edition, const std::vector<std::string>& names,
                         const std::vector<std::string>& paths) {
    std::string title = edition == Edition::Quarvelo ? "Quarvelo" : "Brindamor";
    std::string page =
        "<html><head><title>" + title +
        "</title><link rel=\"stylesheet\" type=\"text/css\" href=\"main.css\" /></head>\r\n<body>\r\n<h1>" + title +
        "</h1>\r\n<p>Bem-vindo \xE0 cole\xE7\xE3o de " + std::to_string(names.size()) + " artigos.</p>\r\n<ul>\r\n";
    // Only the first 20 articles are linked, though the welcome line states the full count.
    for (std::size_t i = 0; i < names.size() && i < 20; ++i) {
        page += "<li><a href=\"dados\\" + paths[i] + "\">" + names[i] + "</a></li>\r\n";
    }
    page += "</ul>\r\n</body></html>\r\n";
    return page;
}

constexpr std::string_view kStyleSheet = "body { font-family: Arial, sans-serif; font-size: 10pt; }\r\n"
                                         "h1 { font-size: 14pt; color: #003366; }\r\n"
                                         "li { margin-bottom: 4px; }\r\n";

void CreatePageFolders(const std::string& dados) {
    static constexpr char kHex[] = "0123456789abcdef";
    // 16 first-digit folders times 256 two-digit folders, 4096 in all, matching PagePathOf. They
    // are made up front so every fopen in WriteFile finds its folder.
    for (int a = 0; a < 16; ++a) {
        for (int b = 0; b < 256; ++b) {
            std::string folder = dados + "/" + kHex[a] + "/" + kHex[b >> 4] + kHex[b & 15];
            std::filesystem::create_directories(folder);
        }
    }
}

} // namespace

const char* EditionName(Edition edition) {
    return edition == Edition::Quarvelo ? "quarvelo" : "brindamor";
}

GeneratedCollection GenerateCollection(const GeneratorOptions& options, const std::string& outputDir) {
    GeneratedCollection result;
    result.outputDir = outputDir;
    std::filesystem::create_directories(outputDir);

    Random random(options.seed);
    std::vector<std::string> vocabulary = MakeVocabulary(random);
    // The lists are generated before any page draw, so a lists-only run and a full run with the
    // same seed write identical lists.
    std::vector<std::string> keys = MakeSortedKeys(random, options.articleCount);
    const std::size_t n = keys.size();
    const bool brindamor = options.edition == Edition::Brindamor;

    std::vector<std::string> names(n);
    std::vector<std::string> paths(n);
    std::string namesList, pathsList, fieldList, datesList, regionsList;
    namesList.reserve(n * 24);
    pathsList.reserve(n * 40);
    std::vector<std::string_view> fields(n);
    for (std::size_t i = 0; i < n; ++i) {
        names[i] = NameOfKey(random, keys[i]);
        paths[i] = PagePathOf(RandomHex32(random));
        fields[i] = brindamor ? PickField(random, kTypes, 10) : PickField(random, kCategories, 10);
        AppendLine(namesList, names[i]);
        AppendLine(pathsList, paths[i]);
        // Brindamor also writes a date list and a region list, so it draws more per article than
        // Quarvelo and the two editions diverge after the first article.
        AppendLine(fieldList, fields[i]);
        if (brindamor) {
            AppendLine(datesList, MakeDate(random));
            AppendLine(regionsList, PickField(random, kRegions, 15));
        }
    }
    WriteFile(outputDir + "/lista_nome.txt", namesList);
    WriteFile(outputDir + "/filemd5.txt", pathsList);
    WriteFile(outputDir + "/lista_atuacao.txt", fieldList);
    if (brindamor) {
        WriteFile(outputDir + "/lista_data.txt", datesList);
        WriteFile(outputDir + "/lista_regiao.txt", regionsList);
        WriteFile(outputDir + "/creditos.html", "<html><head><title>Cr\xE9"
                                                "ditos</title></head><body><h1>Cr\xE9"
                                                "ditos</h1></body></html>\r\n");
    }
    WriteFile(outputDir + "/principal.htm", MakeHomePage(options.edition, names, paths));
    WriteFile(outputDir + "/main.css", kStyleSheet);
    // Returns with the rare and frequent counts and twinBytes still 0, since no twin was written.
    if (options.listsOnly) {
        return result;
    }

    const std::string dados = outputDir + "/dados";
    CreatePageFolders(dados);
    // The rare word goes into a few articles spread over the list.
    std::vector<std::size_t> rare;
    for (std::size_t r = 0; r < kRareArticles && n > 0; ++r) {
        // Indices sit at the middle of equal slices: n = 1000 gives 166, 500 and 833. For very
        // small n they repeat (n = 1 gives 0 three times), and the membership test below then
        // counts fewer rare articles than kRareArticles.
        rare.push_back((n * (2 * r + 1)) / (2 * kRareArticles));
    }
    std::string twin;
    std::vector<const char*> planted;
    for (std::size_t i = 0; i < n; ++i) {
        planted.clear();
        if (std::find(rare.begin(), rare.end(), i) != rare.end()) {
            planted.push_back(kRareWord);
            ++result.rareArticles;
        }
        // Each article gets the frequent word independently with probability kFrequentShare, so
        // the count varies around 5%; an article can carry both planted words.
        if (random.Uniform() < kFrequentShare) {
            planted.push_back(kFrequentWord);
            ++result.frequentArticles;
        }
        MakeTwin(random, vocabulary, keys[i], TwinSize(random), planted, twin);
        std::string pagePath = FileSystemPath(dados, paths[i]);
        WriteFile(pagePath, MakePage(names[i], fields[i], twin));
        WriteFile(pagePath + ".txt", twin);
        // twinBytes counts the planted words and line breaks too, not just the drawn target size.
        result.twinBytes += twin.size();
    }
    return result;
}

std::string CachedCollection(const GeneratorOptions& options) {
    const char* base = std::getenv("BENCH_DATA");
    // An empty BENCH_DATA is treated as unset.
    std::string root = base != nullptr && *base != '\0' ? base : "/tmp/reader-bench-data";
    // Quarvelo, 1000 articles, full, seed 1 gives "quarvelo-1000-full-s1-v1", so each option set
    // and generator version has its own folder.
    std::string folder = root + "/" + EditionName(options.edition) + "-" + std::to_string(options.articleCount) +
                         (options.listsOnly ? "-lists" : "-full") + "-s" + std::to_string(options.seed) + "-v" +
                         std::to_string(kGeneratorVersion);
    std::string output = folder + "/output";
    std::string marker = folder + "/complete";
    // The marker is written only after GenerateCollection returns, so a copy whose generation
    // threw is never reused.
    if (std::filesystem::exists(marker)) {
        return output;
    }
    // Clears any partial output from an interrupted run before generating again.
    std::filesystem::remove_all(folder);
    std::fprintf(stderr, "generating %s ...\n", folder.c_str());
    GenerateCollection(options, output);
    WriteFile(marker, "");
    return output;
}

} // namespace bench
