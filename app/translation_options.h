// The command line's translation options: the language of this launch and the coverage report.
#pragma once

#include <string>
#include <vector>

namespace lamplight {

// The codes --language accepts ("en", "id").
std::vector<std::string> languageCodes();

// Makes this launch load the table of the language with `code` ("" leaves the choice to the
// settings store). The code must be one of languageCodes().
void chooseLaunchLanguage(const std::string& code);

// Prints the translation coverage report of the resource folder; 0 when it passes.
int translationReport(const std::string& resources);

}  // namespace lamplight
