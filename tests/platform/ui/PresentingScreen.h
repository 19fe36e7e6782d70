#pragma once

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "platform/ui/UIViewController.h"

// A screen shown in a phone-sized window, to present alerts and sheets from.
struct PresentingScreen {
    UIViewController controller;
    PresentingScreen() {
        controller.view()->resize(390, 844);
        controller.view()->show();
    }
};

// Stand-ins for the xdg tools, first and only on PATH while the object lives.
class FakeXdgTools {
public:
    FakeXdgTools() : previousPath_(qgetenv("PATH")) { qputenv("PATH", dir_.path().toUtf8()); }
    ~FakeXdgTools() { qputenv("PATH", previousPath_); }
    FakeXdgTools(const FakeXdgTools&) = delete;
    FakeXdgTools& operator=(const FakeXdgTools&) = delete;

    void add(const QString& name, const QByteArray& script) {
        QFile file(dir_.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write("#!/bin/sh\n" + script);
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // An xdg-email that records its arguments, one per line, in one go.
    void addRecordingMailer() {
        add(QStringLiteral("xdg-email"),
            "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.part\" && /bin/mv \"$0.part\" \"" +
                record().toUtf8() + "\"\n");
    }
    bool mailerRan() const { return QFileInfo::exists(record()); }
    QStringList recordedArguments() const {
        QFile file(record());
        if (!file.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private:
    QString record() const { return dir_.filePath(QStringLiteral("xdg-email.args")); }

    QTemporaryDir dir_;
    QByteArray previousPath_;
};
