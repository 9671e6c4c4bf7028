// Orvo's own icon, and the small icons of the document kinds shown in the
// titles of their windows.
#pragma once

#include <QIcon>
#include <QString>

// The program's icon at every size it is drawn in.
QIcon OrvoIcon();

// A small icon for the kind of document a file extension names: a tile in
// the kind's colour with its letter (S script, P package, B background, R
// room, C catalogue, I sprite); the program's icon for other extensions.
QIcon DocumentKindIcon(const QString& extension);
