#pragma once

#include <QFileDevice>
#include <QString>

// The program's own files hold a person's finances and session: only their owner may read
// them. (Windows keeps a user's profile private by its own access lists; there the calls
// below change nothing that matters.)
namespace private_files {

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions kOwnerOnlyDir =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

// Creates the folder (and missing parents) when it does not exist; a folder created here is
// open to its owner only. An existing folder keeps its permissions: it may be the user's
// own Documents folder. False when it cannot be created.
bool ensureFolder(const QString& dir);

// Creates an empty file open to its owner only when none exists, else narrows the existing
// one to its owner; its folder is made with ensureFolder. Best effort: a failure shows up
// when the file is written.
void ensurePrivateFile(const QString& path);

} // namespace private_files
