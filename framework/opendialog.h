#pragma once
// The platform's open-file dialog.

#include "files.h"

#include <memory>

namespace fw {

class OpenDialog {
public:
  void Constructor() {}
  // Shows the dialog and waits: the chosen file, or null when cancelled.
  std::shared_ptr<FolderItem> ShowModal();
};

} // namespace fw
