// Feeds arbitrary bytes to the result-picture decoder. Every input must end as a
// picture within the size limit or as a failure with a reason; anything else, and
// every crash, leak or undefined behaviour the sanitizers see, is a finding.
#include "pictures/picture_file.h"

#include <QGuiApplication>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void fail(const char* what)
{
    std::fprintf(stderr, "picture reader: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // The GIF decoder is a Qt plugin: it needs an application to be found.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication application(*argc, *argv);
    // Without the decoder every input would fail alike and the run would find nothing.
    static const char onePixel[] = "GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xFF\xFF\xFF"
                                   ",\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;";
    if (suujimikke::decodePicture(QByteArray(onePixel, sizeof onePixel - 1)).image.isNull())
        fail("the GIF decoder is missing");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const suujimikke::PictureFile picture = suujimikke::decodePicture(bytes);
    if (picture.image.isNull()) {
        if (picture.reason.isEmpty())
            fail("a failure without a reason");
        return 0;
    }
    if (!picture.reason.isEmpty())
        fail("a picture with a failure reason");
    if (picture.image.width() > suujimikke::kLargestPictureSide
        || picture.image.height() > suujimikke::kLargestPictureSide)
        fail("a picture past the size limit");
    return 0;
}
