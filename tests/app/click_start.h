#pragma once

#include "main_window.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QString>
#include <QTimer>

// Clicks "Start" and returns the text of the message box shown while the click is
// handled, if any, closing the box as a user would.
inline QString ClickStart(TForm1& form)
{
    QString message;
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&message] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            message = box->text();
            box->accept();
        }
    });
    watcher.start(1);
    form.Button1->click();
    return message;
}
