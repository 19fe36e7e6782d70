#pragma once

#include <QString>
#include <QVariantMap>

// What a print job is: its name and the kind of output, which decides colour and quality.
class UIPrintInfo {
public:
    enum class OutputType { general, photo, grayscale, photoGrayscale };
    enum class Orientation { portrait, landscape };

    // A print info with the defaults, then the entries of dictionary that it knows
    // ("jobName", "outputType" as an int, "orientation" as an int).
    static UIPrintInfo printInfoWithDictionary(const QVariantMap& dictionary = {});

    QString jobName;
    OutputType outputType = OutputType::general;
    Orientation orientation = Orientation::portrait;
};

inline UIPrintInfo UIPrintInfo::printInfoWithDictionary(const QVariantMap& dictionary) {
    UIPrintInfo info;
    info.jobName = dictionary.value(QStringLiteral("jobName")).toString();
    info.outputType = OutputType(dictionary.value(QStringLiteral("outputType"), 0).toInt());
    info.orientation = Orientation(dictionary.value(QStringLiteral("orientation"), 0).toInt());
    return info;
}
