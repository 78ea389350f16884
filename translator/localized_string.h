// One dialog line as a small record, so that the translation pass can reach and overwrite its
// text in place through the member model ("LocalizedString", field "localized"). The dialog
// manager reads the text through a handle, which reads the field late: when the handle is first
// stepped or read, not when it is made.
#pragma once

#include <optional>
#include <string>

#include "translator/async_operation_handle.h"

namespace AdTranslator {

class LocalizedString {
 public:
  // The text of the line, as authored in the scene data; missing when the data sets none.
  std::optional<std::string> localized;

  // A new handle bound to this record. The record must outlive the handle: the dialog manager
  // keeps a handle only while it waits on this one line.
  AsyncOperationHandle<std::optional<std::string>> GetLocalizedStringAsync();
};

}  // namespace AdTranslator
