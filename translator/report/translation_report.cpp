/*
 * Builds every scene and template of a resource folder, looks up each text found there in every
 * language's table, and prints the result. BuildTranslationReport loads the tables first, then
 * passes each file that loads to collect, which hands the texts one by one to note; note grades
 * them with CoverageOf and files them in the report. PrintTranslationReport only reads that
 * report. The dictionaries, report.tables and each text's coverage list share one index, the
 * position of the language in Languages().
 */
#include "translator/report/translation_report.h"

#include <algorithm>
#include <exception>
#include <ostream>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/data/scene_files.h"
#include "translator/own_translation.h"
#include "translator/translator.h"
#include "translator/translator_entry.h"
#include "translator/translator_manager.h"
#include "translator/translator_utils.h"
#include "translator/white_space.h"

namespace AdTranslator {
namespace {

using engine::data::FileKind;

// The text on one line, its line breaks shown as the table writes them.
std::string quoted(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '\n')
      out += "\\n";
    else if (c == '\r')
      out += "\\r";
    else
      out += c;
  }
  return out + "\"";
}

std::string_view word(Coverage coverage) {
  switch (coverage) {
    case Coverage::Translated:
      return "ok";
    case Coverage::Missing:
      return "MISSING";
    case Coverage::Empty:
      return "EMPTY";
    case Coverage::AsWritten:
      return "as-is";
  }
  return "?";
}

// A linear search instead of a set keeps the keys in the order they were first met, which is the
// order they are printed in.
void noteOnce(std::vector<std::string>& keys, const std::string& key) {
  if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
}

// Grades one text against each table and appends it to the report. The lookup key is the trimmed
// text, while text.text keeps its original form for printing. Only reached texts enter the missing
// and empty lists, so a text on an object without a translator is listed but does not raise
// missingCount.
void note(TranslationReport& report, const std::vector<TranslationDictionary>& dictionaries,
          ReportedText text) {
  text.key = std::string(TranslationDictionary::trimmed(text.text));
  for (std::size_t i = 0; i < report.tables.size(); ++i) {
    const Coverage coverage = CoverageOf(dictionaries[i], *report.tables[i].language, text.key);
    text.coverage.push_back(coverage);
    if (text.reached && coverage == Coverage::Missing) noteOnce(report.tables[i].missing, text.key);
    if (text.reached && coverage == Coverage::Empty) noteOnce(report.tables[i].empty, text.key);
  }
  report.texts.push_back(std::move(text));
}

// The text fields marked OwnTranslation of `component`'s type and its bases: their component
// translates them itself, so they count as reached wherever they stand.
void collectOwn(TranslationReport& report, const std::vector<TranslationDictionary>& dictionaries,
                const std::string& file, const engine::SceneObject& object,
                const engine::Component& component) {
  // Climbs to the base types because each step looks only at the members that type itself
  // declares.
  for (const engine::reflect::Type* type = &component.type(); type; type = type->base()) {
    for (const auto& member : type->declaredMembers()) {
      if (!member->mark<OwnTranslation>() || member->isStatic() || !member->canRead()) continue;
      std::string value;
      try {
        const engine::reflect::Value read = member->read(engine::reflect::Value::ref(&component));
        // A marked member that holds no text at the moment is passed over, as is one whose read
        // throws a reflection error; the remaining members are still examined.
        if (!read.text()) continue;
        value = *read.text();
      } catch (const engine::reflect::Error&) {
        continue;
      }
      if (isBlank(value)) continue;
      ReportedText text;
      text.file = file;
      text.object = object.path();
      text.component = component.type().name();
      text.tokenPath = member->name();
      text.text = std::move(value);
      text.reached = true;
      note(report, dictionaries, std::move(text));
    }
  }
}

void collect(TranslationReport& report, const std::vector<TranslationDictionary>& dictionaries,
             const std::string& file, const engine::Scene& scene) {
  const engine::reflect::Type& translatorType = engine::reflect::typeOf<Translator>();
  for (const auto& object : scene.objects()) {
    // Decided once per object and shared by all texts that VisitTexts finds on it.
    const bool reached = object->getComponent(translatorType) != nullptr;
    TranslatorUtils::VisitTexts(*object, [&](const TextPlace& place) {
      if (isBlank(place.text)) return;
      ReportedText text;
      text.file = file;
      text.object = object->path();
      text.component = place.component.type().name();
      text.tokenPath = place.pair.second.value_or("");
      text.text = place.text;
      text.reached = reached;
      note(report, dictionaries, std::move(text));
    });
    for (const auto& component : object->components())
      collectOwn(report, dictionaries, file, *object, *component);
  }
}

void printText(const TranslationReport& report, const ReportedText& text, bool withFile,
               std::ostream& out) {
  out << " ";
  for (std::size_t i = 0; i < report.tables.size(); ++i) {
    std::string cell =
        std::string(report.tables[i].language->code) + ":" + std::string(word(text.coverage[i]));
    // Pads the cell to 11 characters so the columns line up: "en:ok" gets six spaces, "en:MISSING"
    // gets one. Taking the larger size means a longer cell is never cut.
    cell.resize(std::max<std::size_t>(cell.size(), 11), ' ');
    out << ' ' << cell;
  }
  out << ' ' << (withFile ? text.file + ": " : std::string()) << text.object << " ("
      << text.component << ' ' << text.tokenPath << ") " << quoted(text.text) << '\n';
}

}  // namespace

// Tells key-like texts from ordinary wording: lower-case letters and digits in at least two
// groups, joined by single underscores. "menu_start" passes; "start" has no underscore,
// "Menu_start" has a capital, and "_menu" and "menu__start" have an empty group.
bool IsTranslationKey(std::string_view text) {
  bool underscore = false;
  bool afterSeparator = true;  // at the start, or just after an underscore
  for (char c : text) {
    if (c == '_') {
      if (afterSeparator) return false;
      underscore = afterSeparator = true;
    } else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
      afterSeparator = false;
    } else {
      return false;
    }
  }
  // afterSeparator still being true here means the text ended in an underscore, as in "menu_"; an
  // empty text fails because no underscore was seen.
  return underscore && !afterSeparator;
}

// An entry in the table decides first, even for the source language. Without one, ordinary wording
// is acceptable in the source language as it stands, but a key such as "menu_start" counts as
// missing there too, since the player would see the raw key.
Coverage CoverageOf(const TranslationDictionary& dictionary, const TranslationLanguage& language,
                    std::string_view key) {
  if (const std::string* translation = dictionary.find(key))
    return isBlank(*translation) ? Coverage::Empty : Coverage::Translated;
  return language.source && !IsTranslationKey(key) ? Coverage::AsWritten : Coverage::Missing;
}

// Counts per table: a key missing from two tables adds two.
std::size_t TranslationReport::missingCount() const {
  std::size_t n = 0;
  for (const TableCoverage& table : tables) n += table.missing.size() + table.empty.size();
  return n;
}

TranslationReport BuildTranslationReport(engine::Engine& engine,
                                         const engine::Resources& resources) {
  TranslationReport report;
  report.resources = resources.root();

  std::vector<TranslationDictionary> dictionaries;
  for (const TranslationLanguage& language : Languages()) {
    TableCoverage table;
    table.language = &language;
    std::optional<std::string> text = resources.readText(std::string(language.table));
    if (text) {
      table.found = true;
      dictionaries.push_back(TranslationDictionary::FromTable(std::move(*text)));
      table.entries = dictionaries.back().size();
    } else {
      report.problems.push_back("the table \"" + std::string(language.table) + "\" (" +
                                std::string(language.name) + ") is not in the resource folder");
      // An empty dictionary keeps the indexes aligned with report.tables, so later lookups for
      // this language simply find nothing.
      dictionaries.emplace_back();
    }
    report.tables.push_back(std::move(table));
  }

  for (FileKind kind : {FileKind::Scene, FileKind::Template}) {
    for (const std::string& name :
         resources.list(kind == FileKind::Scene ? "scenes" : "templates")) {
      const std::string file = engine::data::fileOf(kind, name);
      report.files.push_back(file);
      // A fresh scene for each file, gone at the end of the iteration, keeps the objects of one
      // file out of the next one's results.
      engine::Scene throwaway(engine, name);
      try {
        const std::vector<std::string> problems =
            engine::data::buildFile(resources, kind, name, throwaway);
        // A file with load problems contributes no texts and only its first problem is quoted, but
        // it stays in report.files and in the final file count.
        if (!problems.empty()) {
          report.problems.push_back(file + " does not load (" + problems.front() +
                                    "); lamplight --validate names every problem");
          continue;
        }
        collect(report, dictionaries, file, throwaway);
      } catch (const std::exception& e) {
        // Texts noted before the exception stay in the report.
        report.problems.push_back(file + ": " + e.what());
        // A configuration that failed its check fails for every file alike: say it once.
        if (dynamic_cast<const TranslatorUnavailable*>(&e)) return report;
      }
    }
  }
  return report;
}

void PrintTranslationReport(const TranslationReport& report, std::ostream& out) {
  out << "Translation coverage of \"" << report.resources << "\"\n";
  out << "Tables:";
  for (const TableCoverage& table : report.tables) {
    out << " \"" << table.language->table << "\" (" << table.language->name << ", ";
    if (table.found)
      out << table.entries << " texts)";
    else
      out << "not found)";
  }
  out << "\n";

  std::size_t reached = 0;
  std::size_t unreached = 0;
  for (const std::string& file : report.files) {
    bool header = false;
    // Scans all texts once per file. The file name is printed just before its first reached text,
    // so a file without any gets no heading.
    for (const ReportedText& text : report.texts) {
      if (text.file != file || !text.reached) continue;
      if (!header) out << "\n" << file << "\n";
      header = true;
      printText(report, text, false, out);
      ++reached;
    }
  }
  for (const ReportedText& text : report.texts) {
    if (text.reached) continue;
    // Counts the text and, through the old value 0, prints the heading before the first one only.
    if (unreached++ == 0)
      out << "\nSeen by the player but on an object without a translator component (give the "
             "object a "
             "\"Translator\" if the text should be translated):\n";
    printText(report, text, true, out);
  }

  for (const TableCoverage& table : report.tables) {
    const std::string name = "\"" + std::string(table.language->table) + "\" (" +
                             std::string(table.language->name) + ")";
    if (!table.missing.empty()) {
      out << "\n"
          << name << " misses " << table.missing.size()
          << " text(s). Add these lines to it and write the translation after each comma:\n";
      // An entry with an empty translation prints as a table line ready to be filled in.
      for (const std::string& key : table.missing)
        out << TranslatorEntry(key, std::string()).ToString() << "\n";
    }
    if (!table.empty.empty()) {
      out << "\n"
          << name << " has an empty translation for " << table.empty.size()
          << " text(s). Fill in their lines (the first line of a text is the one that counts):\n";
      for (const std::string& key : table.empty)
        out << TranslatorEntry(key, std::string()).ToString() << "\n";
    }
  }
  if (!report.problems.empty()) {
    out << "\nProblems:\n";
    for (const std::string& problem : report.problems) out << "  " << problem << "\n";
  }

  // The two kinds of number differ: reached counts occurrences, while a table's misses count
  // distinct keys. One untranslated text standing in three places adds three to the first and one
  // to the second.
  out << "\ntranslation report: " << reached << " text(s) reached by translator components and "
      << unreached << " not, in " << report.files.size() << " file(s);";
  for (const TableCoverage& table : report.tables)
    out << " \"" << table.language->table << "\" misses "
        << table.missing.size() + table.empty.size() << ";";
  out << (report.passed() ? " passed" : " FAILED") << "\n";
}

}  // namespace AdTranslator
