// The 32 x 32 pictures of the package editor's block list, one for each kind
// of block, drawn here rather than shipped as files.
#pragma once

#include <QIcon>

class TPRAYBlock;
class TCobBlock;

enum class TBlockIconKind { Tagged, File, CobAgent, CobAuthor, CobFile, Unknown };

TBlockIconKind BlockIconKindOf(const TPRAYBlock& block);
TBlockIconKind BlockIconKindOf(const TCobBlock& block);

// The same picture for a kind on every call.
const QIcon& BlockIcon(TBlockIconKind kind);
