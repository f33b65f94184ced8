// The program's own font list: it holds the gothic face and nothing of what else a
// machine installs; its cache goes where the user's caches go, and a cache that
// cannot be written costs a scan, never the list, and says nothing; the stand-in
// for IPA P Gothic is found through the system's list; the program prints with the
// same faces whatever the user's fontconfig settings or caches, passes over a
// cache file that is a pipe, and refuses to print without a face that writes
// Japanese.
#include "startup/font_list.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>

#include <fontconfig/fontconfig.h>

#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// What `work` writes on standard error, the descriptor itself, as fontconfig writes.
template<typename Work> QByteArray standardErrorOf(const Work& work)
{
    QTemporaryFile capture;
    if (!capture.open())
        return "(no capture)";
    std::fflush(stderr);
    const int saved = ::dup(STDERR_FILENO);
    ::dup2(capture.handle(), STDERR_FILENO);
    work();
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    capture.seek(0);
    return capture.readAll();
}

struct Printed
{
    bool ended = false;
    int status = -1;
    QString err;
};

// The program printing to `pdf`, with `variables` added to its environment and
// started by `shell` ("$0" the program, "$1" the file), if given.
Printed printCards(const QString& pdf, const QStringList& variables, const QString& shell = {})
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM" })
        environment.remove(QString::fromLatin1(name));
    for (const QString& variable : variables)
        environment.insert(variable.section(QLatin1Char('='), 0, 0), variable.section(QLatin1Char('='), 1));
    QProcess process;
    process.setProcessEnvironment(environment);
    if (shell.isEmpty()) {
        process.start(QStringLiteral(SUUJIMIKKE_PROGRAM), { QStringLiteral("--print-cards"), pdf });
    } else {
        process.start(QStringLiteral("/bin/sh"),
            { QStringLiteral("-c"), shell, QStringLiteral(SUUJIMIKKE_PROGRAM), pdf });
    }
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    return { process.exitStatus() == QProcess::NormalExit, process.exitCode(),
        QString::fromLocal8Bit(process.readAllStandardError()) };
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
    void cacheFileThatIsAPipeIsPassedOver();
    void refusesToPrintWithoutAJapaneseFace_data();
    void refusesToPrintWithoutAJapaneseFace();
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
    QTest::addRow("on a full disk") << QByteArray("/dev/full") << false;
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
    const QByteArray folder = cache.isEmpty() ? QByteArray()
        : cache.startsWith('/')               ? cache
                                              : QFile::encodeName(dir.path()) + '/' + cache;

    // The user's folder alone: the system's, which root could write, takes nothing
    // of a test's.
    bool made = false;
    QCOMPARE(
        standardErrorOf([&] { made = suujimikke::useFontList({ local(font) }, { folder.toStdString() }); }),
        QByteArray());
    QVERIFY(made);
    QCOMPARE(listedFiles(), QStringList { font });
    struct stat status {};
    const bool there = !folder.isEmpty() && ::stat(folder.constData(), &status) == 0;
    QCOMPARE(there && QDir(QFile::decodeName(folder)).entryList(QDir::Files).size() > 0, written);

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

// A pipe where the program's own cache of its font folder would be read: read, it
// would hold the program for ever; it is passed over, at the cost of a scan.
void TestFontList::cacheFileThatIsAPipeIsPassedOver()
{
    FcChar8* cacheFile = nullptr;
    FcCache* cache = FcDirCacheLoad(
        reinterpret_cast<const FcChar8*>("/usr/share/fonts/opentype/ipafont-gothic"), nullptr, &cacheFile);
    if (!cache)
        QSKIP("no cache of IPA P Gothic's folder to take the name of");
    const QString name = QFileInfo(QFile::decodeName(reinterpret_cast<const char*>(cacheFile))).fileName();
    FcDirCacheUnload(cache);
    FcStrFree(cacheFile);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("cache/suujimikke")));
    QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("cache/suujimikke/") + name)).constData(),
                 0600),
        0);
    const QString pdf = dir.filePath(QStringLiteral("cards.pdf"));
    const Printed printed
        = printCards(pdf, { QStringLiteral("XDG_CACHE_HOME=") + dir.filePath(QStringLiteral("cache")) });
    QVERIFY2(printed.ended, "the program waited on the pipe");
    QCOMPARE(printed.status, 0);
    QCOMPARE(printed.err, QString());
    QVERIFY(QFileInfo(pdf).size() > 0);
}

void TestFontList::refusesToPrintWithoutAJapaneseFace_data()
{
    QTest::addColumn<QString>("kind"); // what IPA P Gothic's file is
    QTest::addColumn<bool>("printed");
    QTest::addRow("missing") << "missing" << false;
    QTest::addRow("empty") << "empty" << false;
    QTest::addRow("cut short") << "cut short" << false;
    QTest::addRow("random bytes") << "random bytes" << false;
    QTest::addRow("a Latin face") << "a Latin face" << false;
    QTest::addRow("a pipe") << "a pipe" << false;
    QTest::addRow("whole") << "whole" << true;
}

// IPA P Gothic and the alternative that stands in for it made unusable where the
// program looks for them, in a mount namespace of the program's own, and the
// system's list made empty: no face writes Japanese, and the cards are refused
// with the reason rather than printed as dots. A pipe is never opened.
void TestFontList::refusesToPrintWithoutAJapaneseFace()
{
    QFETCH(QString, kind);
    QFETCH(bool, printed);
    const QString ipa = QStringLiteral("/usr/share/fonts/opentype/ipafont-gothic");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("fonts")));
    const QString face = dir.filePath(QStringLiteral("fonts/ipagp.ttf"));
    QFile original(kIpaPGothic);
    QVERIFY(original.open(QIODevice::ReadOnly));
    const QByteArray whole = original.readAll();
    QByteArray bytes;
    if (kind == "empty")
        bytes = "";
    else if (kind == "cut short")
        bytes = whole.left(whole.size() / 2);
    else if (kind == "random bytes")
        bytes = QByteArray("\x00\x01\x00\x00\x00\x10", 6) + QByteArray(300000, '\x5a');
    else if (kind == "whole")
        bytes = whole;
    if (kind == "a Latin face") {
        QVERIFY(QFile::copy(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"), face));
    } else if (kind == "a pipe") {
        QCOMPARE(::mkfifo(QFile::encodeName(face).constData(), 0600), 0);
    } else if (kind != "missing") {
        QFile file(face);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
    }
    QFile empty(dir.filePath(QStringLiteral("fonts.conf")));
    QVERIFY(empty.open(QIODevice::WriteOnly));
    empty.write("<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n");
    empty.close();

    const QString hide
        = QStringLiteral("exec unshare -rm sh -c 'mount --bind \"$0\" %1 && exec \"$@\"' ").arg(ipa);
    QProcess probe;
    probe.start(QStringLiteral("/bin/sh"),
        { QStringLiteral("-c"), hide + dir.filePath(QStringLiteral("fonts")) + QStringLiteral(" true") });
    if (!probe.waitForFinished(60000) || probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0)
        QSKIP("no mount namespace may be made here to hide the fonts in");

    const QString pdf = dir.filePath(QStringLiteral("cards.pdf"));
    const Printed run = printCards(pdf,
        { QStringLiteral("FONTCONFIG_FILE=") + empty.fileName(),
            QStringLiteral("XDG_CACHE_HOME=") + dir.filePath(QStringLiteral("cache")),
            QStringLiteral("FONTS=") + dir.filePath(QStringLiteral("fonts")) },
        hide + QStringLiteral("\"$FONTS\" \"$0\" --print-cards \"$1\""));
    QVERIFY2(run.ended, "the program did not end");
    if (printed) {
        QCOMPARE(run.status, 0);
        QCOMPARE(run.err, QString());
        QVERIFY(QFileInfo(pdf).size() > 0);
    } else {
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains(QStringLiteral("no font that writes Japanese could be loaded")),
            qPrintable(run.err));
        QVERIFY2(run.err.contains(QStringLiteral("日本語を書けるフォントがありません")), qPrintable(run.err));
        QVERIFY(!QFileInfo::exists(pdf));
    }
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
