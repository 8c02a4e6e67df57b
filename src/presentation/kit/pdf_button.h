// PdfButton: the PDF button of a back-office document's app bar. It fetches the server's PDF of
// the document ("/print/<kind>/<id>") into the print preview; while it works it shows a small
// spinner and is disabled. Ctrl+P on the page does the same, and nothing while busy.
#pragma once

#include <QString>
#include <QWidget>
class QStackedWidget;
class QToolButton;

namespace kelu {

class DeskCommandScope;
class TaskLauncher;
class V2Api;

class PdfButton : public QWidget {
    Q_OBJECT
public:
    PdfButton(V2Api &api, QString kind, qint64 id, QString title, QWidget *parent = nullptr);

    void print();
    bool busy() const { return _busy; }
    QToolButton *button() const { return _button; }

private:
    void _setBusy(bool busy);

    V2Api &_api;
    QString _kind;
    qint64 _id;
    QString _title;
    bool _busy = false;
    QToolButton *_button;
    QStackedWidget *_face;
    DeskCommandScope *_scope;
    TaskLauncher *_launcher;
};

}  // namespace kelu
