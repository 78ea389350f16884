// Reading a translation table of 10,000 lines, the size of a fully translated game with room to
// spare, and loading it into the registry's dictionary as start-up does. The target is under 3 ms
// for the whole table, parsed and loaded.
#include <benchmark/benchmark.h>

#include <string>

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

}  // namespace
