/*
 * Asks the desktop for a file to open; no path, or an empty one, gives null.
 */
#include "opendialog.h"

#include "seams.h"

namespace fw {

std::shared_ptr<FolderItem> OpenDialog::ShowModal() {
  const auto path = CurrentDesktop().ChooseFileToOpen();
  if (!path || path->empty()) return nullptr;
  return std::make_shared<FolderItem>(*path);
}

} // namespace fw
