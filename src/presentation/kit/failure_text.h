// How a screen words a failed request, in the current language: the one place an ApiException
// becomes the words a person reads. A failure told in words (the server's own, where it answered)
// shows them; one without words shows the connection text of its code (ConnectionTexts::of).
#pragma once

#include <QString>

namespace kelu {

class ApiException;

QString failureText(const ApiException &error);
// A refusal of a form: the first message of the first field that has one, else failureText.
QString refusalText(const ApiException &error);

}  // namespace kelu
