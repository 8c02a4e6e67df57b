// LabelledField: one field of the catalog's forms: its label above, the control, and under it
// the error in the error colour or, without one, the helper text.
#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;

namespace kelu::features::catalog {

class LabelledField : public QWidget {
    Q_OBJECT
public:
    LabelledField(const QString &label, QWidget *editor, const QString &helper = {}, QWidget *parent = nullptr);
    // A one-line text field.
    static LabelledField *line(const QString &label, int maxLength, const QString &helper = {}, QWidget *parent = nullptr);

    QWidget *editor() const { return _editor; }
    QLineEdit *lineEdit() const;
    QString text() const;
    QString error() const { return _error; }
    void setError(const QString &error);
    void setHelper(const QString &helper);

private:
    void _showNote();

    QWidget *_editor;
    QLabel *_note;
    QString _helper;
    QString _error;
};

}  // namespace kelu::features::catalog
