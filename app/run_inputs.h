// The files a run reads, and the rule that no output of the run is one of them: a log, a dump or
// a screenshot written over the input script, the settings file or a file of the resource folder
// would destroy it before (or while) it is read.
#pragma once

#include <string>
#include <vector>

namespace lamplight {

class RunInputs {
 public:
  // A file the run reads; `what` names it in messages ("the input script").
  void file(std::string what, std::string path);
  // A folder whose every file the run may read ("the resource folder").
  void folder(std::string what, std::string path);

  // What writing `output` would overwrite, as "the input script \"run.script\"", or "" when it
  // is none of the inputs. The same file counts however it is named: another relative path, a
  // symbolic or a hard link.
  std::string clash(const std::string& output) const;

 private:
  struct Input {
    std::string what;
    std::string path;
    bool folder;
  };
  std::vector<Input> inputs_;
};

}  // namespace lamplight
