// The program's own font list: it holds the gothic face and nothing of what else a
// machine installs; its cache goes where the user's caches go, and a cache that
// cannot be written costs a scan, never the list; the stand-in for IPA P Gothic is
// found through the system's list; and the program prints with the same faces
// whatever the user's fontconfig settings or caches.
#include "startup/font_list.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <fontconfig/fontconfig.h>

#include <sys/stat.h>

namespace {

const QString kIpaPGothic = QStringLiteral("/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf");

// The files of every font in fontconfig's current list.
QStringList listedFiles()
{
    QStringList files;
    FcFontSet* set = FcConfigGetFonts(nullptr, FcSetSystem);
    for (int i = 0; set && i < set->nfont; ++i) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) == FcResultMatch)
            files << QString::fromUtf8(reinterpret_cast<const char*>(file));
    }
    files.removeDuplicates();
    files.sort();
    return files;
}

std::string local(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

} // namespace

class TestFontList : public QObject
{
    Q_OBJECT

private slots:
    void listsOnlyTheProgramsFaces();
    void cacheFolder_data();
    void cacheFolder();
    void cacheThatCannotBeWrittenCostsOnlyAScan_data();
    void cacheThatCannotBeWrittenCostsOnlyAScan();
    void fontFilesAreTakenByTheirRealPath();
    void standInIsFoundThroughTheSystemsList();
    void programPrintsWithTheSameFaces_data();
    void programPrintsWithTheSameFaces();

private:
    QStringList pdfFaces(const QString& pdf) const;
};

// This process made the list as the program does before its application existed
// (own_font_list.cpp): fontconfig lists the gothic face alone, and Qt knows it and
// nothing else but the built-in brush face, which Qt adds itself.
void TestFontList::listsOnlyTheProgramsFaces()
{
    QVERIFY2(QFileInfo(kIpaPGothic).isFile(), "the test needs fonts-ipafont-gothic");
    // Compared as text, so that a failure shows the files listed.
    QCOMPARE(listedFiles().join(QLatin1Char('\n')), kIpaPGothic);

    QStringList families = QFontDatabase::families();
    // Qt names fontconfig's three generic families itself, whatever the list holds.
    for (const char* generic : { "Serif", "Sans Serif", "Monospace" })
        families.removeAll(QString::fromLatin1(generic));
    QCOMPARE(families.join(QLatin1Char('\n')), QStringLiteral("IPAPGothic"));
}

void TestFontList::cacheFolder_data()
{
    QTest::addColumn<QString>("xdgCacheHome"); // "-" for unset
    QTest::addColumn<QString>("home");
    QTest::addColumn<QString>("folder");
    QTest::addRow("XDG_CACHE_HOME") << "/tmp/c" << "/home/u" << "/tmp/c/suujimikke";
    QTest::addRow("HOME alone") << "-" << "/home/u" << "/home/u/.cache/suujimikke";
    QTest::addRow("XDG_CACHE_HOME empty") << "" << "/home/u" << "/home/u/.cache/suujimikke";
    // A relative path is not a cache folder; the working folder is no place for one.
    QTest::addRow("XDG_CACHE_HOME relative") << "cache" << "/home/u" << "/home/u/.cache/suujimikke";
    QTest::addRow("neither") << "-" << "-" << "";
    QTest::addRow("HOME relative") << "-" << "home" << "";
}

void TestFontList::cacheFolder()
{
    QFETCH(QString, xdgCacheHome);
    QFETCH(QString, home);
    QFETCH(QString, folder);
    const QByteArray xdg = xdgCacheHome.toUtf8();
    const QByteArray homeBytes = home.toUtf8();
    const std::string result = suujimikke::fontCacheFolder(
        xdgCacheHome == "-" ? nullptr : xdg.constData(), home == "-" ? nullptr : homeBytes.constData());
    QCOMPARE(QString::fromStdString(result), folder);
}

// A font that no cache knows yet, in a folder of its own: the list holds it
// wherever its cache can or cannot go, and the cache is written where it can be.
void TestFontList::cacheThatCannotBeWrittenCostsOnlyAScan_data()
{
    QTest::addColumn<QByteArray>("cache"); // under the temporary folder
    QTest::addColumn<bool>("written");
    QTest::addRow("missing folder, made") << QByteArray("missing/deeper") << true;
    QTest::addRow("folder with markup in its name") << QByteArray("a&b<c>\"d\"") << true;
    QTest::addRow("under a file") << QByteArray("file/cache") << false;
    QTest::addRow("name that is not UTF-8") << QByteArray("\xff\xfe") << false;
    QTest::addRow("none") << QByteArray() << false;
}

void TestFontList::cacheThatCannotBeWrittenCostsOnlyAScan()
{
    QFETCH(QByteArray, cache);
    QFETCH(bool, written);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("fonts")));
    const QString font = dir.filePath(QStringLiteral("fonts/gothic.ttf"));
    QVERIFY(QFile::copy(kIpaPGothic, font));
    QFile file(dir.filePath(QStringLiteral("file")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    const QByteArray folder = cache.isEmpty() ? QByteArray() : QFile::encodeName(dir.path()) + '/' + cache;

    // The user's folder alone: the system's, which root could write, takes nothing
    // of a test's.
    QVERIFY(suujimikke::useFontList({ local(font) }, { folder.toStdString() }));
    QCOMPARE(listedFiles(), QStringList { font });
    struct stat status {};
    const bool made = !folder.isEmpty() && ::stat(folder.constData(), &status) == 0;
    QCOMPARE(made && QDir(QFile::decodeName(folder)).entryList(QDir::Files).size() > 0, written);

    // Back to the program's list for the tests after this one.
    QVERIFY(suujimikke::useOwnFontList());
}

void TestFontList::fontFilesAreTakenByTheirRealPath()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString link = dir.filePath(QStringLiteral("japanese-gothic.ttf"));
    QVERIFY(QFile::link(kIpaPGothic, link));
    const QString dangling = dir.filePath(QStringLiteral("dangling.ttf"));
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("nothing.ttf")), dangling));
    QCOMPARE(QString::fromStdString(
                 suujimikke::firstFontFile({ local(dangling), local(dir.path()), local(link) })),
        kIpaPGothic);
    QCOMPARE(
        QString::fromStdString(suujimikke::firstFontFile({ local(dangling), local(dir.path()) })), QString());
}

// Where neither IPA P Gothic nor Debian's alternative for a Japanese gothic face is,
// the system's list names the face that stands in: a face that writes Japanese.
void TestFontList::standInIsFoundThroughTheSystemsList()
{
    const std::string found = suujimikke::gothicFileFromSystemList();
    QVERIFY(!found.empty());
    int count = 0;
    FcPattern* face = FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(found.c_str()), 0, nullptr, &count);
    QVERIFY(face);
    FcLangSet* languages = nullptr;
    QCOMPARE(FcPatternGetLangSet(face, FC_LANG, 0, &languages), FcResultMatch);
    QCOMPARE(FcLangSetHasLang(languages, reinterpret_cast<const FcChar8*>("ja")), FcLangEqual);
    FcPatternDestroy(face);
}

// The faces a PDF embeds, without the subset's tag.
QStringList TestFontList::pdfFaces(const QString& pdf) const
{
    QProcess process;
    process.start(QStringLiteral("pdffonts"), { pdf });
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    QStringList faces;
    const QStringList lines = QString::fromUtf8(process.readAllStandardOutput()).split(u'\n');
    for (const QString& line : lines.mid(2)) {
        const QString name = line.section(u' ', 0, 0).section(u'+', -1);
        if (!name.isEmpty())
            faces << name;
    }
    faces.removeDuplicates();
    faces.sort();
    return faces;
}

void TestFontList::programPrintsWithTheSameFaces_data()
{
    QTest::addColumn<QString>("cache"); // XDG_CACHE_HOME under the temporary folder; "-" unset
    QTest::addColumn<QString>("fontsConf"); // the user's fonts.conf, if any
    QTest::addRow("cache folder missing") << "missing/deeper" << "";
    QTest::addRow("cache folder is a file") << "file" << "";
    QTest::addRow("cache folder named with a control character") << "cache\x01folder" << "";
    QTest::addRow("no cache folder known") << "-" << "";
    QTest::addRow("user's settings: no antialiasing, no hinting")
        << "cache"
        << "<match target=\"font\"><edit name=\"antialias\" mode=\"assign\"><bool>false</bool></edit>"
           "<edit name=\"hinting\" mode=\"assign\"><bool>false</bool></edit></match>";
    QTest::addRow("user's settings: IPA P Gothic left out")
        << "cache"
        << "<selectfont><rejectfont><pattern><patelt name=\"family\"><string>IPAPGothic</string></patelt>"
           "</pattern></rejectfont></selectfont>";
}

// The cards printed with the user's settings and caches as they are, against the
// cards printed with the user's home made empty.
void TestFontList::programPrintsWithTheSameFaces()
{
    QFETCH(QString, cache);
    QFETCH(QString, fontsConf);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile file(dir.filePath(QStringLiteral("file")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("home/config/fontconfig")));
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("runtime")));
    QVERIFY(QFile::setPermissions(
        dir.filePath(QStringLiteral("runtime")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    // The exit status and standard error of one print.
    const auto print = [&](const QString& pdf, const QString& cacheHome, const QString& conf) {
        const QPair<int, QByteArray> failed { -1, QByteArray() };
        QFile settings(dir.filePath(QStringLiteral("home/config/fontconfig/fonts.conf")));
        if (!settings.open(QIODevice::WriteOnly))
            return failed;
        settings.write("<?xml version=\"1.0\"?>\n<fontconfig>" + conf.toUtf8() + "</fontconfig>\n");
        settings.close();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_CACHE_HOME" })
            environment.remove(QString::fromLatin1(name));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.filePath(QStringLiteral("runtime")));
        environment.insert(QStringLiteral("HOME"), dir.filePath(QStringLiteral("home")));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("home/config")));
        if (cacheHome == "-")
            environment.remove(QStringLiteral("HOME"));
        else
            environment.insert(QStringLiteral("XDG_CACHE_HOME"), dir.filePath(cacheHome));
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(SUUJIMIKKE_PROGRAM), { QStringLiteral("--print-cards"), pdf });
        if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
            return failed;
        return qMakePair(process.exitCode(), process.readAllStandardError());
    };
    const QString plain = dir.filePath(QStringLiteral("plain.pdf"));
    const QString pdf = dir.filePath(QStringLiteral("cards.pdf"));
    using Result = QPair<int, QByteArray>;
    QCOMPARE(print(plain, QStringLiteral("cache"), QString()), Result(0, QByteArray()));
    // Nothing on standard error either: no complaint of fontconfig's about a cache.
    QCOMPARE(print(pdf, cache, fontsConf), Result(0, QByteArray()));
    const QStringList faces = pdfFaces(plain);
    QVERIFY2(faces.contains(QStringLiteral("IPAPGothic")), qPrintable(faces.join(u' ')));
    QCOMPARE(pdfFaces(pdf), faces);
}

QTEST_MAIN(TestFontList)
#include "tst_font_list.moc"
