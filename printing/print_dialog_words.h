// Our own Japanese words for the print dialog, where Qt's translation has none or
// says something else than the dialog does with our cards. Installed after Qt's own
// translation, on the first print.
#pragma once

#include <QTranslator>

namespace suujimikke {

class PrintDialogWords : public QTranslator
{
    Q_OBJECT
public:
    using QTranslator::QTranslator;

    QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
        int n = -1) const override;
    bool isEmpty() const override;
};

} // namespace suujimikke
