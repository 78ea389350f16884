// Reading a translation table of 10,000 lines, the size of a fully translated game with room to
// spare, and loading it into the registry's dictionary as start-up does. The target is under 3 ms
// for the whole table, parsed and loaded. Then the check of every entry for a translation (its
// value read as characters for white space).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "translator/translation_dictionary.h"
#include "translator/translator_entry.h"

namespace {

// Lines shaped like the game's: Indonesian source texts of 20 to 80 characters, some with escaped
// commas and line feeds, a few blank lines, CR LF line ends.
std::string makeTable(int lines) {
  std::string table;
  for (int i = 0; i < lines; ++i) {
    table += "Kamu harus menemukan lauk nomor " + std::to_string(i);
    if (i % 3 == 0) table += "\\x lalu kembali ke meja";
    if (i % 7 == 0) table += "\\nsebelum fajar";
    table += ",You must find side dish number " + std::to_string(i);
    if (i % 3 == 0) table += "\\x then go back to the table";
    if (i % 7 == 0) table += "\\nbefore dawn";
    table += i % 50 == 0 ? "\r\n\r\n" : "\r\n";
  }
  return table;
}

void BM_DeserializeTable(benchmark::State& state) {
  const std::string table = makeTable(static_cast<int>(state.range(0)));
  std::size_t entries = 0;
  for (auto _ : state) {
    entries = 0;
    for (const AdTranslator::TranslatorEntry& entry :
         AdTranslator::TranslatorEntry::Deserialize(table)) {
      benchmark::DoNotOptimize(entry.value.data());
      ++entries;
    }
  }
  state.counters["entries"] = static_cast<double>(entries);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * table.size()));
}
BENCHMARK(BM_DeserializeTable)->Arg(10000)->Unit(benchmark::kMillisecond);

// What the start-up hook does with the table's text: parse every line and fill the dictionary,
// the first line of a key winning.
void BM_LoadRegistryTable(benchmark::State& state) {
  const std::string table = makeTable(static_cast<int>(state.range(0)));
  std::size_t entries = 0;
  for (auto _ : state) {
    const AdTranslator::TranslationDictionary dictionary =
        AdTranslator::TranslationDictionary::FromTable(table);
    entries = dictionary.size();
    benchmark::DoNotOptimize(entries);
  }
  state.counters["entries"] = static_cast<double>(entries);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * table.size()));
}
BENCHMARK(BM_LoadRegistryTable)->Arg(10000)->Unit(benchmark::kMillisecond);

// One lookup as the translation pass makes it: a label text with surrounding spaces.
void BM_LookupText(benchmark::State& state) {
  const AdTranslator::TranslationDictionary dictionary =
      AdTranslator::TranslationDictionary::FromTable(makeTable(10000));
  const std::optional<std::string> source = "  Kamu harus menemukan lauk nomor 4242 ";
  for (auto _ : state) benchmark::DoNotOptimize(dictionary.translate(source));
}
BENCHMARK(BM_LookupText);

// Values as translators leave them: most translated, some blank with spaces and ideographic or
// no-break spaces, many in scripts beyond ASCII.
void BM_HasTranslation(benchmark::State& state) {
  std::vector<AdTranslator::TranslatorEntry> entries;
  const char* values[] = {"You must find side dish number 3",
                          "   \t  ",
                          "\xE3\x80\x80\xC2\xA0 \xE2\x80\x83",
                          "\xE4\xBD\xA0\xE5\xBF\x85\xE9\xA1\xBB\xE6\x89\xBE\xE5\x88\xB0\xE9\x85\x8D\xE8\x8F\x9C",
                          "\xE3\x80\x80\xE3\x80\x80 \xD0\x9D\xD0\xB0\xD0\xB9\xD0\xB4\xD0\xB8"};
  for (int i = 0; i < static_cast<int>(state.range(0)); ++i)
    entries.emplace_back("kunci " + std::to_string(i), values[i % 5]);
  std::size_t translated = 0;
  for (auto _ : state) {
    translated = 0;
    for (const AdTranslator::TranslatorEntry& entry : entries) translated += entry.HasTranslation();
    benchmark::DoNotOptimize(translated);
  }
  state.counters["translated"] = static_cast<double>(translated);
}
BENCHMARK(BM_HasTranslation)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
