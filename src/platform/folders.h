// Folders the program makes on a medium (the backup's year folder, the
// rescue folder): each new name is tried through the file layer first, so
// that a medium that refuses a name, a read-only folder or a full medium is
// told for what it is, as the register's saves tell it.
#pragma once
#include <QString>

#include "platform/files.h"

namespace folders {

// Makes the folder `path` and every missing folder above it. Before a
// folder is made, its name is tried where it is to go (files::tryName):
// a name the medium refuses (a stick mounted without a Unicode character
// set) fails as BadName, however the file system says it, and a read-only
// folder as ReadOnly, also where the permissions would let it be written.
// Returns None when the folder is there; otherwise why not, noted as the
// file layer's last failure, with *failedAt set to the folder that could
// not be made.
files::Failure make(const QString& path, QString* failedAt = nullptr);

}  // namespace folders
