// FieldNotes: the lines under a form's fields. Each shows its field's note (a hint, or nothing)
// until the form's check refuses the value or the server's 422 names the field; then the refusal
// or the server's message shows there in the error colour. A line with nothing to say is hidden.
#pragma once

#include <QString>

#include <map>
#include <string>

class QLabel;
class QVBoxLayout;

namespace kelu {

struct AppPalette;

class FieldNotes {
public:
    // The line under the field of the key, added to the column ("under_<key>").
    QLabel *add(QVBoxLayout *column, const std::string &key, const QString &note);
    void setNote(const std::string &key, const QString &note);
    void clear() { _lines.clear(); }

    // Shows on every line its refusal, else its server error, else its note.
    void show(const AppPalette &palette, const std::map<std::string, QString> &refusals,
              const std::map<std::string, QString> &serverErrors);
    // The line of the key, or null.
    QLabel *line(const std::string &key) const;

private:
    std::map<std::string, std::pair<QLabel *, QString>> _lines;
};

}  // namespace kelu
