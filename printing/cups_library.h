// libcups, loaded at the first job sent to a printer rather than at start-up: linked,
// it would bring some seventeen libraries (GnuTLS, Kerberos, Avahi and theirs) into
// every start of a program that prints now and then. Qt's print support, which the
// package depends on, depends on libcups itself, so the library is there.
#pragma once

#include <QString>

#include <cups/cups.h>
#include <cups/pwg.h>

namespace suujimikke {

// The functions a job needs, by the signatures of the headers it was built with.
struct CupsFunctions
{
    decltype(&::cupsAddOption) addOption = nullptr;
    decltype(&::cupsRemoveOption) removeOption = nullptr;
    decltype(&::cupsFreeOptions) freeOptions = nullptr;
    decltype(&::cupsGetNamedDest) getNamedDest = nullptr;
    decltype(&::cupsFreeDests) freeDests = nullptr;
    decltype(&::pwgMediaForSize) mediaForSize = nullptr;
    decltype(&::cupsLastErrorString) lastErrorString = nullptr;
    decltype(&::cupsServer) server = nullptr;
    decltype(&::ippPort) port = nullptr;
    decltype(&::cupsEncryption) encryption = nullptr;
    decltype(&::httpConnect2) connect = nullptr;
    decltype(&::httpClose) close = nullptr;
    decltype(&::cupsCreateJob) createJob = nullptr;
    decltype(&::cupsStartDocument) startDocument = nullptr;
    decltype(&::cupsWriteRequestData) writeRequestData = nullptr;
    decltype(&::cupsFinishDocument) finishDocument = nullptr;
    decltype(&::cupsCancelJob2) cancelJob = nullptr;
};

// The library's functions, loaded at the first call and kept for the run; null
// when the library or one of them cannot be had, with the reason in `reason`.
const CupsFunctions* cupsFunctions(QString& reason);

} // namespace suujimikke
