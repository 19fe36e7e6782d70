#pragma once

#include <cups/cups.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// A CUPS scheduler of the test's own: cupsd in the foreground with its configuration, spool and
// logs in a temporary folder, listening only on a Unix socket there, with one PDF printer
// "filed" whose device is a file in that folder (the PDF as the printer would get it, after the
// scheduler's own pdftopdf filter), and its twin "refusing" that takes no jobs. While it runs, CUPS_SERVER points this process at it.
//
// start() says why when the scheduler cannot run here; the caller skips with that text.
class PrivateCupsScheduler {
public:
    static constexpr const char* kPrinter = "filed";
    // The same printer, set to refuse new jobs.
    static constexpr const char* kRefusingPrinter = "refusing";

    ~PrivateCupsScheduler() { stop(); }

    // Empty when the scheduler is up and the printer answers; otherwise why not.
    QString start() {
        const QString cupsd = QStandardPaths::findExecutable("cupsd", {"/usr/sbin", "/usr/local/sbin"});
        if (cupsd.isEmpty()) return "cupsd is not installed (Debian package cups-daemon)";
        if (!QFileInfo::exists("/usr/lib/cups/filter/pdftopdf"))
            return "the pdftopdf filter is not installed (Debian package cups-filters)";
        if (!dir_.isValid()) return "no temporary folder";
        // The scheduler runs filters as lp when started as root; they must reach the folder.
        QFile::setPermissions(dir_.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                               QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                               QFileDevice::ExeOther);
        for (const char* sub : {"conf/ppd", "spool", "cache", "state", "log"}) QDir(dir_.path()).mkpath(sub);
        write("conf/cupsd.conf", "Listen " + socketPath().toUtf8() +
                                     "\nLogLevel debug\nBrowsing No\nWebInterface No\n"
                                     "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n");
        QByteArray files = "FileDevice Yes\n";
        for (const auto& [key, sub] : {std::pair{"ServerRoot", "conf"},
                                       {"RequestRoot", "spool"},
                                       {"TempDir", "spool"},
                                       {"CacheDir", "cache"},
                                       {"StateDir", "state"}})
            files += QByteArray(key) + " " + path(sub).toUtf8() + "\n";
        files += "AccessLog " + path("log/access_log").toUtf8() + "\nErrorLog " + path("log/error_log").toUtf8() +
                 "\nPageLog " + path("log/page_log").toUtf8() + "\nPrintcap " + path("state/printcap").toUtf8() +
                 "\nDataDir /usr/share/cups\nServerBin /usr/lib/cups\n";
        if (geteuid() == 0) files += "User lp\nGroup lp\n";
        write("conf/cups-files.conf", files);
        const QByteArray device = "DeviceURI file://" + jobFilePath().toUtf8() + "\nState Idle\nShared No\n";
        write("conf/printers.conf", QByteArray("<DefaultPrinter ") + kPrinter + ">\n" + device +
                                        "Accepting Yes\n</DefaultPrinter>\n<Printer " + kRefusingPrinter + ">\n" +
                                        device + "Accepting No\n</Printer>\n");
        for (const char* printer : {kPrinter, kRefusingPrinter})
            write(QString("conf/ppd/%1.ppd").arg(printer), pdfPrinterPPD());
        // The scheduler opens the device file; it does not create it.
        write("job.out", {});
        QFile::setPermissions(jobFilePath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                                 QFileDevice::WriteGroup | QFileDevice::ReadOther |
                                                 QFileDevice::WriteOther);

        process_.setProcessChannelMode(QProcess::MergedChannels);
        // Should the test itself be killed, the scheduler goes with it.
        process_.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
        process_.start(cupsd, {"-f", "-c", path("conf/cupsd.conf"), "-s", path("conf/cups-files.conf")});
        if (!process_.waitForStarted(5000)) return "cupsd did not start: " + process_.errorString();
        // Threads that have not asked CUPS anything yet read the environment; this one may
        // have (the print dialog's printer list), so it is told directly.
        qputenv("CUPS_SERVER", socketPath().toUtf8());
        cupsSetServer(socketPath().toUtf8().constData());
        const QDeadlineTimer deadline(15000);
        while (!deadline.hasExpired()) {
            if (process_.state() != QProcess::Running)
                return "cupsd stopped at once: " + QString::fromLocal8Bit(process_.readAll()).trimmed() +
                       QString::fromLocal8Bit(read("log/error_log")).right(600);
            if (printerAnswers()) return {};
            QTest::qWait(100);
        }
        return "cupsd did not answer within 15 s";
    }

    void stop() {
        if (process_.state() != QProcess::NotRunning) {
            process_.terminate();
            if (!process_.waitForFinished(5000)) process_.kill();
            process_.waitForFinished(2000);
        }
        qunsetenv("CUPS_SERVER");
        cupsSetServer(nullptr);
    }

    // The file the printer's device writes each job to (the last job's bytes).
    QString jobFilePath() const { return path("job.out"); }
    QByteArray jobBytes() const { return read("job.out"); }
    QString errorLog() const { return QString::fromUtf8(read("log/error_log")); }

    // Waits until the scheduler has no job left that is not finished.
    bool waitUntilIdle(int milliseconds = 30000) const {
        const QDeadlineTimer deadline(milliseconds);
        while (!deadline.hasExpired()) {
            cups_job_t* jobs = nullptr;
            const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, kPrinter, 0, CUPS_WHICHJOBS_ACTIVE);
            cupsFreeJobs(count, jobs);
            if (count == 0) return true;
            QTest::qWait(100);
        }
        return false;
    }

private:
    QString path(const QString& sub) const { return dir_.filePath(sub); }
    QString socketPath() const { return path("cups.sock"); }
    void write(const QString& sub, const QByteArray& bytes) const {
        QFile file(path(sub));
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(bytes);
    }
    QByteArray read(const QString& sub) const {
        QFile file(path(sub));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    bool printerAnswers() const {
        cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, kPrinter, nullptr);
        cupsFreeDests(dest ? 1 : 0, dest);
        return dest != nullptr;
    }

    // A printer that takes PDF itself: the scheduler hands it what pdftopdf makes.
    static QByteArray pdfPrinterPPD() {
        return "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n*LanguageVersion: English\n"
               "*LanguageEncoding: ISOLatin1\n*PCFileName: \"FILED.PPD\"\n*Manufacturer: \"Test\"\n"
               "*Product: \"(File)\"\n*ModelName: \"File PDF\"\n*ShortNickName: \"File PDF\"\n"
               "*NickName: \"File PDF\"\n*PSVersion: \"(3010.000) 0\"\n*LanguageLevel: \"3\"\n"
               "*ColorDevice: True\n*DefaultColorSpace: RGB\n*FileSystem: False\n*Throughput: \"1\"\n"
               // Copies are made by pdftopdf, so they show in the job file.
               "*cupsManualCopies: True\n"
               "*cupsFilter2: \"application/vnd.cups-pdf application/pdf 0 -\"\n"
               "*OpenUI *PageSize/Media Size: PickOne\n*DefaultPageSize: Letter\n"
               "*PageSize Letter/Letter: \"\"\n*PageSize A4/A4: \"\"\n*CloseUI: *PageSize\n"
               "*DefaultPageRegion: Letter\n*PageRegion Letter/Letter: \"\"\n*PageRegion A4/A4: \"\"\n"
               "*DefaultImageableArea: Letter\n*ImageableArea Letter/Letter: \"0 0 612 792\"\n"
               "*ImageableArea A4/A4: \"0 0 595 842\"\n*DefaultPaperDimension: Letter\n"
               "*PaperDimension Letter/Letter: \"612 792\"\n*PaperDimension A4/A4: \"595 842\"\n";
    }

    QTemporaryDir dir_{QDir::tempPath() + "/cupsd-XXXXXX"};
    QProcess process_;
};
