/*
 * Loads libcups (version 2) on the first call and fills one static table of function pointers from
 * it. Static initialisation runs the loading lambda once, and its result is kept. After a failure,
 * every later call returns null with the same reason and does not try again.
 */
#include "printing/cups_library.h"

#include <QLibrary>

#include <type_traits>

namespace suujimikke {

const CupsFunctions* cupsFunctions(QString& reason)
{
    static QString failure;
    static const CupsFunctions* const loaded = []() -> const CupsFunctions* {
        static QLibrary library;
        library.setFileNameAndVersion(QStringLiteral("cups"), 2);
        if (!library.load()) {
            failure = library.errorString();
            return nullptr;
        }
        static CupsFunctions functions;
        bool whole = true;
        // A missing symbol does not stop the resolving. The rest are still looked up, `whole`
        // turns false, and `failure` keeps the error of the last one missing.
        const auto resolve = [&whole](auto& function, const char* name) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(library.resolve(name));
            if (!function) {
                whole = false;
                failure = library.errorString();
            }
        };
        resolve(functions.addOption, "cupsAddOption");
        resolve(functions.removeOption, "cupsRemoveOption");
        resolve(functions.freeOptions, "cupsFreeOptions");
        resolve(functions.getNamedDest, "cupsGetNamedDest");
        resolve(functions.freeDests, "cupsFreeDests");
        resolve(functions.mediaForSize, "pwgMediaForSize");
        resolve(functions.lastErrorString, "cupsLastErrorString");
        resolve(functions.server, "cupsServer");
        resolve(functions.port, "ippPort");
        resolve(functions.encryption, "cupsEncryption");
        resolve(functions.connect, "httpConnect2");
        resolve(functions.close, "httpClose");
        resolve(functions.createJob, "cupsCreateJob");
        resolve(functions.startDocument, "cupsStartDocument");
        resolve(functions.writeRequestData, "cupsWriteRequestData");
        resolve(functions.finishDocument, "cupsFinishDocument");
        resolve(functions.cancelJob, "cupsCancelJob2");
        // Any missing function makes the whole table unavailable, so callers never get a
        // part-filled one.
        return whole ? &functions : nullptr;
    }();
    if (!loaded)
        reason = failure;
    return loaded;
}

} // namespace suujimikke
