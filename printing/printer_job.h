// A finished PDF of the cards handed to a CUPS printer queue, through libcups:
// the queue gets the document whole, or, stopped on the way, a job it is told to
// cancel before a sheet is printed. Qt's printer cannot do that: it hands each
// page to the queue as it is drawn, and a job it has begun cannot be taken back.
#pragma once

#include "printing/card_print_choices.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace suujimikke {

// Told as the document goes to the queue, with the bytes sent and the bytes of the
// document; sending goes on while it returns true.
using BytesSent = std::function<bool(qint64 sent, qint64 total)>;

struct PrinterJobResult
{
    QString failure; // empty when the queue has the whole job, or when it was stopped
    bool stopped = false; // stopped on the way: the queue cancelled what it had
    int job = 0; // the queue's number of the job it took
};

// Sends the PDF file `pdf` to the queue `printer` ("name" or "name/instance", as
// the print dialog names it) as one job called `title`. The queue is told to print
// each page once, one-sided, in the order sent, on the paper of the choices and in
// colour or grey as chosen, since the copies and their order are in the document.
PrinterJobResult sendToPrinter(const QString& printer, const QByteArray& pdf, const QString& title,
    const CardPrintChoices& choices, const BytesSent& sent = {});

} // namespace suujimikke
