// One warning before text is stored in 8-bit form (a file, a package, the
// game) where some of its characters would become "?": the user is told
// where the first one stands and may stop.
#pragma once

#include "base/unitErrorHandler.h"

#include <QString>
#include <string>

class QTextDocument;

// True when every character of the text can be stored, or the user agreed to
// the "?". store names what takes the text ("this file", "the package"),
// action the command that goes on ("Save", "Compile"); of, when given, names
// the document the line is in, for a question asked over another window
// (Save All's).
bool AgreedToLoseCharacters(const QTextDocument& text, const std::string& store,
                            const std::string& action, TMessageSink& sink,
                            const std::string& of = {});
// The same for the text of one field of a dialog, named by its label.
bool AgreedToLoseFieldCharacters(const QString& text, const std::string& field,
                                 const std::string& store, const std::string& action,
                                 TMessageSink& sink);
