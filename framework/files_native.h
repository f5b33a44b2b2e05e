#pragma once
// Qt side of the files; only framework sources see this.

#include <QFile>

#include <string>

namespace fw {

// Opens path for reading only if it is a regular file (also through a
// link): opening a pipe would wait for a writer, and a device may never
// end. False, and nothing opened, for anything else.
bool OpenForReading(QFile &file, const std::string &path);

} // namespace fw
